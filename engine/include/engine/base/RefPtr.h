/*
 * Copying a handle or giving it a raw pointer retains the object, moving hands the reference over,
 * and destruction releases it, so each non-null handle accounts for one count.
 */
#pragma once
// RefPtr holds one retained reference to a Ref-derived object: the handle for members
// that must outlive a frame without being children of the holder.

#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference of its own and leaves the creator's alone: a new object goes from 1 to 2,
    // so the creator must still release or autorelease it.
    RefPtr(T* object) : object_(object) { retainObject(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    // The count stays the same; the emptied source releases nothing when destroyed.
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == object_) return;
        // The old object is released last, since its destruction may drop the only other reference
        // to the new one.
        T* old = object_;
        object_ = object;
        retainObject();
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    void retainObject() {
        if (object_) object_->retain();
    }
    void releaseObject() {
        if (object_) object_->release();
    }

    T* object_ = nullptr;
};

}  // namespace engine
