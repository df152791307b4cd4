#pragma once
// Changes a node's opacity (0..255) over time: FadeTo a level, FadeIn to 255, FadeOut to 0.
// Values are rounded to the nearest level and kept in range; the end is set exactly.

#include <cstdint>

#include "engine/action/Action.h"

namespace engine {

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);  // to opacity
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    FadeTo() = default;  // for create(); use create()

private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);  // to fully opaque
    bool init(float duration) { return FadeTo::init(duration, 255); }

    FadeIn() = default;  // for create(); use create()
};

class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);  // to fully transparent
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut() = default;  // for create(); use create()
};

}  // namespace engine
