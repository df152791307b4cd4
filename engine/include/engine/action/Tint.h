#pragma once
// Changes a node's colour over time: TintTo a colour, TintBy signed amounts per channel from
// the colour the node has when the action starts. Channels are rounded and kept in 0..255;
// the end is set exactly.

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Color.h"

namespace engine {

// The tween both tints share; the subclass picks the end colour when it starts.
class TintAction : public IntervalAction {
public:
    void update(float t) override;

protected:
    Color3B start_;
    Color3B end_;
};

class TintTo final : public TintAction {
public:
    static TintTo* create(float duration, Color3B color);  // to color
    bool init(float duration, Color3B color);
    void startWithTarget(Node* target) override;

    TintTo() = default;  // for create(); use create()

private:
    Color3B color_;
};

class TintBy final : public TintAction {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);  // by amounts
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;

    TintBy() = default;  // for create(); use create()

private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
};

}  // namespace engine
