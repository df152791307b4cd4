#pragma once
// LongPressGestureRecognizer reports a touch that goes down inside the watched area and
// stays down, without the slightest move, for the minimum duration (0.5 s unless set; the
// tool icons use 0, which fires on the next frame). Any move, lifting the finger or a
// second finger going down cancels the press. The target gets a LongPress with the place
// of the touch-down, once per press.

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "kit/GestureRecognizer.h"

// A recognised long press: where the finger went down (window points, y up).
class LongPress : public engine::Ref {
public:
    static LongPress* create(engine::Point location);  // autoreleased
    bool init(engine::Point pressLocation);

    engine::Point location() const { return location_; }
    void setLocation(engine::Point pressLocation) { location_ = pressLocation; }

    LongPress() = default;  // for create(); use create()

private:
    engine::Point location_;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kDefaultMinimumPressDuration = 0.5f;

    static LongPressGestureRecognizer* create();
    bool init() override;

    virtual float getMinimumPressDuration() const { return minimumPressDuration; }
    virtual void setMinimumPressDuration(float seconds) { minimumPressDuration = seconds; }

    void stopGestureRecognition();  // forget the press being timed, if any
    void timerDidEnd(float dt);     // the press lasted: report it once

    engine::Point pressLocation() const { return location; }

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    LongPressGestureRecognizer() = default;  // for create(); use create()

protected:
    float minimumPressDuration = 0;
    engine::Point location;
    engine::RefPtr<engine::Touch> currentTouch;  // held while the press is timed
    engine::Event* currentEvent = nullptr;
};
