#pragma once
// The autorelease pool keeps the creation reference of objects handed to it by
// autorelease() and drops them all when drained (the director drains it after every frame).
// It belongs to the engine thread.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();  // the engine thread's pool

    void add(Ref* object);  // take over one reference of object
    void drain();           // release every object added so far
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
