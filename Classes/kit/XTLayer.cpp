/*
 * Turns the first touch of each set into point notifications and gestures for a subclass.
 * Touch-down records the start place and time and clears the moved flag; touch-up measures against
 * them, trying a swipe first, then a long tap, and otherwise counting a short touch. Short touches
 * are not reported at once: the first one schedules tapHandler, which reads the count when the
 * double-tap window closes. A subclass that overrides the engine's touch methods has to call these
 * versions too, or gestures are measured from an old start.
 */
#include "kit/XTLayer.h"

#include <cmath>
#include <limits>

#include "engine/core/Director.h"

namespace {
constexpr double kPercent = 100.0;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int64_t kMicrosecondsPerMillisecond = 1000;
constexpr float kMillisecondsToSeconds = 0.001f;

// Difference of two wrapping clock readings, taken modulo 2^32 so a wrap never overflows.
int32_t millisecondsBetween(int32_t earlier, int32_t later) {
    // A reading of 2147483647 followed by one of -2147483648 gives 1: the clock went on by one
    // millisecond across the wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

// Travel as a share of the window edge beyond the minimum percentage. Compared as
// products so that exactly the minimum (96 of 320 points) is never rounded past it.
bool longEnough(float travel, float window, float minPercent) {
    // With 30 percent of a 320 point window, a travel of 96 compares 9600 with 9600 and fails,
    // while 97 compares 9700 with 9600 and passes.
    return static_cast<double>(travel) * kPercent >
           static_cast<double>(minPercent) * static_cast<double>(window);
}

float speedOf(float distance, int32_t elapsed) {
    // Both ends in one frame: the finger was infinitely fast, said without dividing by zero.
    if (elapsed == 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(static_cast<double>(distance) / static_cast<double>(elapsed));
}
}  // namespace

void XTLayer::xtTouchesBegan(const engine::TouchSet&, engine::Event*) {}
void XTLayer::xtTouchesMoved(const engine::TouchSet&, engine::Event*) {}
void XTLayer::xtTouchesEnded(const engine::TouchSet&, engine::Event*) {}
void XTLayer::xtTouchesBegan(engine::Point) {}
void XTLayer::xtTouchesMoved(engine::Point) {}
void XTLayer::xtTouchesEnded(engine::Point) {}
void XTLayer::xtTapGesture(engine::Point) {}
void XTLayer::xtDoubleTapGesture(engine::Point) {}
void XTLayer::xtLongTapGesture(engine::Point) {}
void XTLayer::xtSwipeGesture(XTTouchDirection, float, float) {}

int32_t XTLayer::millisecondNow() {
    const engine::TimeOfDay now = engine::Director::instance().timeOfDay();
    // Unsigned arithmetic wraps by definition; the reading is only ever subtracted.
    const uint32_t ms = static_cast<uint32_t>(now.seconds * kMillisecondsPerSecond) +
                        static_cast<uint32_t>(now.microseconds / kMicrosecondsPerMillisecond);
    return static_cast<int32_t>(ms);
}

std::vector<engine::RefPtr<engine::Touch>> XTLayer::xtAllTouchextromSet(
    const engine::TouchSet& touches) {
    return {touches.begin(), touches.end()};
}

engine::Point XTLayer::locationOf(const engine::Touch* touch) const {
    return convertToNodeSpace(touch->location());
}

void XTLayer::touchesBegan(const engine::TouchSet& touches, engine::Event* event) {
    if (touches.empty()) return;
    xtMoved = false;
    xtTouchStartTime = millisecondNow();
    xtTouchStart = locationOf(touches.first());
    xtTouchesBegan(xtTouchStart);
    xtTouchesBegan(touches, event);
}

void XTLayer::touchesMoved(const engine::TouchSet& touches, engine::Event* event) {
    if (touches.empty()) return;
    xtMoved = true;
    xtTouchLast = locationOf(touches.first());
    xtTouchesMoved(xtTouchLast);
    xtTouchesMoved(touches, event);
}

bool XTLayer::reportSwipe(int32_t elapsed) {
    // Start minus end, so the signs are reversed: a finger going from x 100 to x 300 gives dx
    // -200, a swipe to the right.
    const float dx = xtTouchStart.x - xtTouchEnd.x;
    const float dy = xtTouchStart.y - xtTouchEnd.y;
    const engine::Size window = engine::Director::instance().winSize();
    const bool quick = static_cast<float>(elapsed) < xtSwipeMaxTime;
    if (std::abs(dx) > std::abs(dy)) {
        if (!quick || !longEnough(std::abs(dx), window.width, xtSwipeMinPercent)) return false;
        xtDirection = dx < 0 ? XTTouchDirectionRight : XTTouchDirectionLeft;
        xtSwipeGesture(xtDirection, std::abs(dx), speedOf(std::abs(dx), elapsed));
        return true;
    }
    if (std::abs(dx) < std::abs(dy)) {
        if (!quick || !longEnough(std::abs(dy), window.height, xtSwipeMinPercent)) return false;
        xtDirection = dy < 0 ? XTTouchDirectionUp : XTTouchDirectionDown;
        xtSwipeGesture(xtDirection, std::abs(dy), speedOf(std::abs(dy), elapsed));
        return true;
    }
    // Equal travel on both axes has no dominant direction. A finger that stayed in place ends here
    // too, with both at zero.
    return false;
}

void XTLayer::touchesEnded(const engine::TouchSet& touches, engine::Event* event) {
    if (touches.empty()) return;
    const int32_t elapsed = millisecondsBetween(xtTouchStartTime, millisecondNow());
    const engine::Point location = locationOf(touches.first());
    xtTouchEnd = location;
    if (!reportSwipe(elapsed)) {
        if (static_cast<float>(elapsed) >= xtLongTapMinTime) {
            xtLongTapGesture(location);
        } else {
            if (xtTapCount == 0) {
                xtTouchStartTime = millisecondNow();
                // The window runs from the release of the first short touch, and later touches do
                // not restart it: 250 ms times 0.001 is 0.25 s.
                schedule(&XTLayer::tapHandler, xtDoubleTapWindow * kMillisecondsToSeconds);
            }
            ++xtTapCount;
        }
    }
    xtTouchesEnded(location);
    xtTouchesEnded(touches, event);
}

void XTLayer::tapHandler(float) {
    unschedule(&XTLayer::tapHandler);
    // Copied and cleared before the gesture is reported, so a handler already sees a tap count of
    // zero and the next short touch starts a new series.
    const int32_t count = xtTapCount;
    xtTapCount = 0;
    // The moved flag belongs to the latest touch. A short touch that slid 10 points without being
    // a swipe is counted, yet ends here as nothing; a pair is a double tap whether it moved or
    // not.
    if (count == 1 && !xtMoved) {
        xtTapGesture(xtTouchEnd);
    } else if (count == 2) {
        xtDoubleTapGesture(xtTouchEnd);
    }
}
