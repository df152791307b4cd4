/*
 * Shows a list of sprite frames in turn, each for the same delay. The duration is the delay times
 * the frame count, so update can find the frame from the fraction alone. The sprite is touched
 * just when the frame changes.
 */
#include "engine/action/FrameAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

FrameAnimation* FrameAnimation::create(std::vector<RefPtr<SpriteFrame>> frames, float delay) {
    return makeAutoreleased<FrameAnimation>(std::move(frames), delay);
}

bool FrameAnimation::init(std::vector<RefPtr<SpriteFrame>> frames, float delay) {
    const bool framesOk = !frames.empty() && std::all_of(frames.begin(), frames.end(),
                                                         [](const auto& f) { return f.get(); });
    if (!framesOk || !(delay > 0)) {
        log("ACTION: a frame animation needs frames and a delay above 0");
        return false;
    }
    frames_ = std::move(frames);
    return IntervalAction::init(delay * static_cast<float>(frames_.size()));
}

void FrameAnimation::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Makes the first update set its frame even if the last run ended on the same index.
    started_ = false;
}

void FrameAnimation::update(float t) {
    // Gives null for a node that is not a sprite and for no target at all.
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    // The small bias keeps a frame boundary reached by float time from showing one early
    // or late: frame i belongs to [i/n, (i+1)/n).
    const double position =
        std::clamp(static_cast<double>(t), 0.0, 1.0) * static_cast<double>(frames_.size());
    // With 4 frames, t = 0.5 gives position 2 and frame 2; t = 1 gives position 4, which is capped
    // to frame 3.
    const auto index =
        std::min(frames_.size() - 1, static_cast<std::size_t>(std::floor(position + 1e-6)));
    if (started_ && index == shown_) return;
    started_ = true;
    shown_ = index;
    sprite->setDisplayFrame(frames_[index].get());
}

}  // namespace engine
