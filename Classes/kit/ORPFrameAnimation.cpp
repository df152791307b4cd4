/*
 * Loads one texture per name and hands the frames, in list order, to a single animation action.
 * One entry of the wrong type ends the whole build, since the frames gathered so far are dropped
 * with the vector.
 */
#include "kit/ORPFrameAnimation.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPArray.h"
#include "kit/ORPString.h"

engine::FrameAnimation* ORPFrameAnimation::applyFrame(float delay, const ORPArray* names) {
    if (!names) {
        engine::log("ORPFrameAnimation: no list of frame names");
        return nullptr;
    }
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    frames.reserve(names->fetchObjectCount());
    for (std::size_t i = 0; i < names->fetchObjectCount(); ++i) {
        const auto* name = dynamic_cast<const ORPString*>(names->fetchObject(i));
        if (!name) {
            engine::log("ORPFrameAnimation: frame %zu is not a file name", i);
            return nullptr;
        }
        // The whole picture of the file, whatever the sprite-frame cache holds under that name.
        engine::Texture* texture = engine::TextureCache::instance().addImage(name->fetchstring());
        frames.emplace_back(engine::SpriteFrame::create(texture));
    }
    // Neither an empty list nor delay is checked above, so the null result for those rests on this
    // call.
    return engine::FrameAnimation::create(std::move(frames), delay);
}
