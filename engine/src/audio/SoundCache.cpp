#include "engine/audio/SoundCache.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"

namespace engine {

std::shared_ptr<const PcmData> SoundCache::load(std::string_view name) {
    if (auto known = entries_.find(name); known != entries_.end()) return known->second;
    std::shared_ptr<const PcmData> data;
    const int nameLength = static_cast<int>(name.size());
    if (std::optional<std::filesystem::path> path = Assets::instance().find(name); !path) {
        log("AUDIO: cannot find \"%.*s\"", nameLength, name.data());
    } else if (DecodedAudio decoded = decodeAudioFile(*path); !decoded) {
        log("AUDIO: cannot decode \"%.*s\": %s", nameLength, name.data(), decoded.error.c_str());
    } else {
        data = std::move(decoded.data);
    }
    entries_.emplace(std::string(name), data);
    return data;
}

void SoundCache::drop(std::string_view name) {
    if (auto known = entries_.find(name); known != entries_.end()) entries_.erase(known);
}

void SoundCache::clear() {
    entries_.clear();
}

bool SoundCache::contains(std::string_view name) const {
    auto known = entries_.find(name);
    return known != entries_.end() && known->second != nullptr;
}

}  // namespace engine
