#include "kit/GestureRecognizer.h"

#include <cmath>

#include "engine/core/Director.h"

GestureRecognizer::GestureRecognizer()
    : dispatcher(&engine::Director::instance().touchDispatcher()) {}

bool GestureRecognizer::init() {
    if (!engine::Layer::init()) return false;
    frame = engine::Rect();
    isRecognizing = false;
    cancelsTouchesInView = false;
    setTouchEnabled(true);
    return true;
}

void GestureRecognizer::registerTouches() {
    dispatcher->addTargetedDelegate(this, kTouchPriority, false);
}

void GestureRecognizer::setParent(engine::Node* parent) {
    engine::Layer::setParent(parent);
    if (!parent) return;
    setContentSize(parent->contentSize());
    setPosition(parent->position());
    frame = parent->boundingBox();
}

void GestureRecognizer::setTargetCallback(engine::Ref* receiver, Callback callback) {
    target = receiver;
    selector = callback;
}

void GestureRecognizer::gestureRecognized(engine::Ref* gesture) {
    if (target && selector) (target->*selector)(gesture);
}

// The watched area lies in the watched node's parent's space, so the touch is taken there:
// an icon on a page that has slid off the screen takes no touch meant for the page shown.
bool GestureRecognizer::isPositionBetweenBounds(engine::Point point) const {
    const engine::Node* watched = parent();
    if (watched && watched->parent()) point = watched->parent()->convertToNodeSpace(point);
    return frame.contains(point);
}

float GestureRecognizer::distanceBetweenPoints(engine::Point p1, engine::Point p2) {
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

engine::TouchSet GestureRecognizer::createSetWithTouch(engine::Touch* touch) {
    return engine::TouchSet(touch);
}

void GestureRecognizer::stopTouchesPropagation(const engine::TouchSet& touches,
                                               engine::Event* event) {
    dispatcher->cancelTouches(touches, event);
}
