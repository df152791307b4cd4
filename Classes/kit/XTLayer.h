#pragma once
// XTLayer is the base of the screens that read gestures (the level screen, the play area).
// It takes the engine's set-based touches and turns the first touch of each set into
// notifications for its subclass: the touch location in the layer's own space, the
// engine's touches passed through untouched, and the recognised gestures (tap, double tap,
// long tap and swipe). Gestures of a touch are reported before its ended notifications.
// A tap is decided 0.25 s after the first short touch of a series: one still touch is a
// tap, two touches are a double tap, anything else is nothing.
// Subclasses override what they need; the notifications come in overloaded pairs, so a
// subclass that overrides one of a pair writes `using XTLayer::xtTouchesBegan;` (and so on).

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"

// Direction of the finger's travel from touch-down to touch-up (y grows upwards).
enum XTTouchDirection : int32_t {
    XTTouchDirectionRight = 0,  // towards larger x
    XTTouchDirectionLeft = 1,   // towards smaller x
    XTTouchDirectionDown = 2,   // towards smaller y
    XTTouchDirectionUp = 3,     // towards larger y
};

class XTLayer : public engine::Layer {
public:
    static constexpr float kSwipeMinPercent = 30.0f;   // of the window width or height
    static constexpr float kSwipeMaxTime = 500.0f;     // ms, exclusive
    static constexpr float kLongTapMinTime = 2000.0f;  // ms, inclusive
    static constexpr float kDoubleTapWindow = 250.0f;  // ms after the first short touch

    XTLayer() = default;

    // Pass-through notifications: the engine's touches and event, unchanged.
    virtual void xtTouchesBegan(const engine::TouchSet& touches, engine::Event* event);
    virtual void xtTouchesMoved(const engine::TouchSet& touches, engine::Event* event);
    virtual void xtTouchesEnded(const engine::TouchSet& touches, engine::Event* event);
    // Point notifications: the first touch's location in the layer's space.
    virtual void xtTouchesBegan(engine::Point position);
    virtual void xtTouchesMoved(engine::Point position);
    virtual void xtTouchesEnded(engine::Point position);
    // Gestures.
    virtual void xtTapGesture(engine::Point position);        // one short still touch
    virtual void xtDoubleTapGesture(engine::Point position);  // two short touches
    virtual void xtLongTapGesture(engine::Point position);    // held 2 s or more, at touch-up
    // distance: travel along the dominant axis (points); speed: points per millisecond.
    virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed);

    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;

    // The time-of-day clock in milliseconds, wrapping at 32 bits: only differences count.
    static int32_t millisecondNow();
    // The touches of the set, in its order, each held.
    static std::vector<engine::RefPtr<engine::Touch>> xtAllTouchextromSet(
        const engine::TouchSet& touches);
    void tapHandler(float dt);  // the tap decision, once per series of short touches

    XTTouchDirection direction() const { return xtDirection; }
    int32_t tapCount() const { return xtTapCount; }

protected:
    XTTouchDirection xtDirection = XTTouchDirectionRight;
    float xtSwipeMinPercent = kSwipeMinPercent;
    float xtSwipeMaxTime = kSwipeMaxTime;
    float xtLongTapMinTime = kLongTapMinTime;
    float xtDoubleTapWindow = kDoubleTapWindow;
    engine::Point xtTouchStart;
    engine::Point xtTouchLast;
    engine::Point xtTouchEnd;
    bool xtMoved = false;
    int32_t xtTouchStartTime = 0;
    int32_t xtTapCount = 0;

private:
    engine::Point locationOf(const engine::Touch* touch) const;
    bool reportSwipe(int32_t elapsed);
};
