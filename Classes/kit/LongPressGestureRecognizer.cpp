/*
 * Times one touch with a scheduled callback: touchBegan stores the touch and starts the timer. A
 * move, a lift, a second finger or the timer itself then ends the press through
 * stopGestureRecognition, which clears the shared state. If the timer comes first, timerDidEnd
 * reports to the target before that cleanup.
 */
#include "kit/LongPressGestureRecognizer.h"

LongPress* LongPress::create(engine::Point location) {
    return engine::makeAutoreleased<LongPress>(location);
}

bool LongPress::init(engine::Point pressLocation) {
    location_ = pressLocation;
    return true;
}

LongPressGestureRecognizer* LongPressGestureRecognizer::create() {
    return engine::makeAutoreleased<LongPressGestureRecognizer>();
}

bool LongPressGestureRecognizer::init() {
    if (!GestureRecognizer::init()) return false;
    isRecognizing = false;
    currentTouch.reset();
    currentEvent = nullptr;
    setMinimumPressDuration(kDefaultMinimumPressDuration);
    return true;
}

bool LongPressGestureRecognizer::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (isRecognizing) {
        // A second finger: this is no long press any more.
        stopGestureRecognition();
        return false;
    }
    location = touch->location();
    if (!isPositionBetweenBounds(location)) return false;
    currentTouch = touch;
    currentEvent = event;
    schedule(&LongPressGestureRecognizer::timerDidEnd, minimumPressDuration);
    isRecognizing = true;
    return true;
}

void LongPressGestureRecognizer::touchMoved(engine::Touch*, engine::Event*) {
    stopGestureRecognition();
}

void LongPressGestureRecognizer::touchEnded(engine::Touch*, engine::Event*) {
    stopGestureRecognition();
}

void LongPressGestureRecognizer::stopGestureRecognition() {
    // Once the timer has fired, the same finger's later move or lift arrives here with nothing
    // left to stop.
    if (!isRecognizing) return;
    currentTouch.reset();
    currentEvent = nullptr;
    unschedule(&LongPressGestureRecognizer::timerDidEnd);
    isRecognizing = false;
}

void LongPressGestureRecognizer::timerDidEnd(float) {
    gestureRecognized(LongPress::create(location));
    // The touch is tested only after the callback, because the target may have called
    // stopGestureRecognition from it and so released the touch.
    if (cancelsTouchesInView && currentTouch) {
        stopTouchesPropagation(createSetWithTouch(currentTouch.get()), currentEvent);
    }
    // Unscheduling here keeps one press to one report.
    stopGestureRecognition();
}
