/*
 * Fills the list through setObject alone, so no null is ever stored and a null from fetchObject
 * means an index out of range.
 */
#include "kit/ORPArray.h"

ORPArray::ORPArray() {
    objects_.reserve(1);
}

ORPArray::~ORPArray() = default;

ORPArray* ORPArray::fromList(const std::vector<engine::Ref*>& objects) {
    if (objects.empty() || !objects.front()) return nullptr;
    auto* array = new ORPArray();
    for (engine::Ref* object : objects) {
        // Given {a, nullptr, b}, the array holds one object, a.
        if (!object) break;  // the terminator: anything after it was never part of the list
        array->setObject(object);
    }
    array->autorelease();
    return array;
}

void ORPArray::setObject(engine::Ref* object) {
    if (object) objects_.emplace_back(object);
}

std::size_t ORPArray::fetchObjectCount() const {
    return objects_.size();
}

engine::Ref* ORPArray::fetchObject(std::size_t i) const {
    return i < objects_.size() ? objects_[i].get() : nullptr;
}
