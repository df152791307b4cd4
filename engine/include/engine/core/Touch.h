#pragma once
// A finger on the screen. Locations are kept in view coordinates (window points, y down,
// as the platform reports them) and converted to engine coordinates (y up) on request.
// TouchSet is the ordered set of touches handed to set-based handlers; Event is the
// opaque event object handed along with every touch callback.

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, Point viewLocation);  // autoreleased; all three locations set

    int id() const { return id_; }
    Point locationInView() const { return location_; }          // y down
    Point previousLocationInView() const { return previous_; }  // before the latest move
    Point startLocationInView() const { return start_; }        // where the finger went down
    Point location() const;                                     // engine coordinates, y up
    Point previousLocation() const;                             // engine coordinates, y up
    Point startLocation() const;                                // engine coordinates, y up
    void moveTo(Point viewLocation);  // the previous location becomes the current one

private:
    Touch() = default;
    int id_ = 0;
    Point location_, previous_, start_;
};

// Insertion-ordered set of touches; holds a reference to each.
class TouchSet {
public:
    TouchSet() = default;
    explicit TouchSet(Touch* touch) { add(touch); }

    void add(Touch* touch);           // appended; no effect when already present or null
    void remove(const Touch* touch);  // no effect when absent
    bool contains(const Touch* touch) const;
    bool empty() const { return touches_.empty(); }
    std::size_t size() const { return touches_.size(); }
    Touch* first() const { return touches_.empty() ? nullptr : touches_.front().get(); }

    auto begin() const { return touches_.begin(); }
    auto end() const { return touches_.end(); }

private:
    std::vector<RefPtr<Touch>> touches_;
};

class Event {};

}  // namespace engine
