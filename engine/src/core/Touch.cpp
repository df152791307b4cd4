/*
 * Keeps a touch's start, previous and current points as given in view coordinates, converting them
 * through the director on each read, and holds touches in sets without duplicates.
 */
#include "engine/core/Touch.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

Touch* Touch::create(int id, Point viewLocation) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = viewLocation;
    touch->autorelease();
    return touch;
}

Point Touch::location() const {
    return Director::instance().convertToEngine(location_);
}

Point Touch::previousLocation() const {
    return Director::instance().convertToEngine(previous_);
}

Point Touch::startLocation() const {
    return Director::instance().convertToEngine(start_);
}

void Touch::moveTo(Point viewLocation) {
    // The old location is saved before it is overwritten: after moves to (3,4) and (5,4), previous
    // is (3,4).
    previous_ = location_;
    location_ = viewLocation;
}

void TouchSet::add(Touch* touch) {
    // With null and duplicates turned away here, one remove() takes a touch out completely.
    if (!touch || contains(touch)) return;
    touches_.emplace_back(touch);
}

void TouchSet::remove(const Touch* touch) {
    auto found = std::find(touches_.begin(), touches_.end(), touch);
    if (found != touches_.end()) touches_.erase(found);
}

bool TouchSet::contains(const Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

}  // namespace engine
