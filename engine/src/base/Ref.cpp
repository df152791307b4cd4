/*
 * Counts references by hand: the release that brings the count to zero deletes the object, while
 * autorelease registers it with the pool.
 */
#include "engine/base/Ref.h"

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++references_;
}

void Ref::release() {
    if (references_ == 0) {
        log("BASE: release of an object with no references left");
        std::abort();
    }
    // No member may be touched after this delete.
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

}  // namespace engine
