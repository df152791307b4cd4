// The asset manifest reader on arbitrary bytes: it must never crash, and every entry it
// keeps must obey the rules the reader promises. Small pictures are drawn as well, so that
// any shape, size and label a line can carry goes through the stand-in drawing too.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/AssetManifest.h"
#include "engine/render/StandInArt.h"

namespace {
// Larger or more pictures only slow the search down.
constexpr int kMaxDrawnPixels = 64 * 64;
constexpr int kMaxDrawnPictures = 2;

// A drawing stays inside the art folder and its values cannot carry markup.
bool drawingObeysTheRules(const engine::ManifestDrawing& drawing) {
    if (drawing.empty()) return drawing.values.empty();
    const std::string_view file = drawing.file;
    if (file.front() == '/' || file.starts_with("../") || file.find("/../") != file.npos) {
        return false;
    }
    if (!file.ends_with(".svg")) return false;
    for (const auto& [key, value] : drawing.values) {
        if (key.empty()) return false;
        for (char c : value) {
            if (c == '<' || c == '>' || c == '"' || c == '\'' || c == '&' || c < 0x20) return false;
        }
    }
    return true;
}

bool obeysTheRules(const engine::ManifestEntry& entry) {
    using engine::AssetManifest;
    if (entry.name.empty() || entry.label.size() > AssetManifest::kMaxLabelLength) return false;
    for (char c : entry.label) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    if (!drawingObeysTheRules(entry.drawing)) return false;
    if (!entry.isPicture()) return entry.width == 0 && entry.height == 0 && entry.drawing.empty();
    return entry.width >= 1 && entry.width <= AssetManifest::kMaxSide && entry.height >= 1 &&
           entry.height <= AssetManifest::kMaxSide;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);  // every broken line logs; the search needs no echo
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::AssetManifest manifest = engine::AssetManifest::parse(text);
    int drawn = 0;
    for (const auto& [name, entry] : manifest.entries()) {
        if (name != entry.name || !obeysTheRules(entry)) __builtin_trap();
        if (manifest.find(name) != &entry) __builtin_trap();
        if (!entry.isPicture() || entry.width * entry.height > kMaxDrawnPixels) continue;
        if (++drawn > kMaxDrawnPictures) continue;
        const engine::Image picture = engine::drawStandIn(entry);
        if (picture.width() != entry.width || picture.height() != entry.height) __builtin_trap();
    }
    return 0;
}
