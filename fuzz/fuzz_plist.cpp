// The property list reader and the particle description built on it, on arbitrary bytes:
// neither may crash, and whatever reads must give a description inside its limits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/Inflate.h"
#include "engine/render/ParticleDescription.h"
#include "engine/render/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::PlistValue> plist =
        engine::PropertyList::parse(bytes, "fuzz.plist");
    if (!plist) return 0;
    if (!(*plist == *plist)) __builtin_trap();
    const auto description = engine::ParticleDescription::fromPropertyList(*plist, "fuzz.plist");
    if (!description) return 0;
    const auto& d = *description;
    if (d.maxParticles < 0 || d.maxParticles > engine::ParticleDescription::kMaxParticles) {
        __builtin_trap();
    }
    if (!std::isfinite(d.emissionRate) || d.emissionRate < 0 || d.lifespan < 0) __builtin_trap();
    if (d.textureImageData.size() > engine::kMaxInflatedBytes) __builtin_trap();
    return 0;
}
