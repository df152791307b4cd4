/*
 * Moves a node's opacity in a straight line from its level at the start of the run to a given end
 * level.
 */
#include "engine/action/Fade.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return IntervalAction::init(duration);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at each start, not at creation, so a repeated run begins from the opacity of that
    // moment.
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setOpacity(end_);
        return;
    }
    // Overshooting eases may push past either end of the range.
    const float level = std::round(start_ + (static_cast<float>(end_) - start_) * t);
    target_->setOpacity(static_cast<uint8_t>(std::clamp(level, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

}  // namespace engine
