/*
 * Keeps sprite frames by name in one shared map, whose counted references hold each frame until
 * its entry is replaced or removed.
 */
#include "engine/render/SpriteFrameCache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string_view name) {
    if (!frame) return;
    frames_.insert_or_assign(std::string(name), RefPtr<SpriteFrame>(frame));
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    auto found = frames_.find(name);
    // The pointer is borrowed: the caller gets no reference of its own.
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    if (auto found = frames_.find(name); found != frames_.end()) frames_.erase(found);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 means the map's own reference is the last one.
    std::erase_if(frames_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
