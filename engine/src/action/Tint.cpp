/*
 * Fades a node's colour over time, either to a fixed colour or by a signed offset per channel.
 * Starting an action reads the node's current colour into start_ and works out end_; each update
 * then blends between those two, so startWithTarget has to run before update.
 */
#include "engine/action/Tint.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {
uint8_t channelBetween(uint8_t from, uint8_t to, float t) {
    // Rounds to nearest, where a bare cast would cut down: 10 to 20 at t 0.25 gives 12.5, stored
    // as 13. The clamp keeps a t outside 0 to 1 from wrapping the byte.
    const float value = std::round(from + (static_cast<float>(to) - from) * t);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

uint8_t shifted(uint8_t channel, int16_t by) {
    // The sum is made in int, so 200 + 100 stops at 255 and 20 - 50 at 0 instead of wrapping.
    return static_cast<uint8_t>(std::clamp(channel + by, 0, 255));
}
}  // namespace

void TintAction::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setColor(end_);
        return;
    }
    target_->setColor({channelBetween(start_.r, end_.r, t), channelBetween(start_.g, end_.g, t),
                       channelBetween(start_.b, end_.b, t)});
}

TintTo* TintTo::create(float duration, Color3B color) {
    return makeAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, Color3B color) {
    color_ = color;
    return IntervalAction::init(duration);
}

void TintTo::startWithTarget(Node* target) {
    TintAction::startWithTarget(target);
    start_ = target->color();
    end_ = color_;
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return makeAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return IntervalAction::init(duration);
}

void TintBy::startWithTarget(Node* target) {
    TintAction::startWithTarget(target);
    start_ = target->color();
    // Clamped once here, so the blend runs to the colour actually reachable.
    end_ = {shifted(start_.r, dr_), shifted(start_.g, dg_), shifted(start_.b, db_)};
}

}  // namespace engine
