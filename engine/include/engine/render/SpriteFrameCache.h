#pragma once
// The sprite-frame cache keeps frames under names, so sprites and frame animations can ask
// for "scissor_Knife1.png" wherever the frame came from. Engine thread only.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    void addSpriteFrame(SpriteFrame* frame, std::string_view name);  // replaces that name's
    SpriteFrame* spriteFrameByName(std::string_view name) const;     // null when unknown
    void removeSpriteFrameByName(std::string_view name);
    void removeUnusedSpriteFrames();  // those only the cache holds
    void removeAllSpriteFrames();
    std::size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
};

}  // namespace engine
