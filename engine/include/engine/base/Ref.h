#pragma once
// Ref is the intrusive reference count every engine object carries. A new object starts
// with one reference owned by its creator; factories hand that reference to the
// autorelease pool, which drops it after the frame unless someone retained the object.

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();       // add one reference
    void release();      // drop one reference; deletes the object at zero
    Ref* autorelease();  // hand one reference to the current autorelease pool
    uint32_t referenceCount() const { return references_; }

protected:
    Ref() = default;

private:
    uint32_t references_ = 1;
};

// Makes a T the way every factory does: construct, init with the given arguments, then
// autorelease; when init returns false the object is deleted and null returned.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
