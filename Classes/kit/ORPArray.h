#pragma once
// ORPArray is the kit's object list: engine objects kept in order, each retained while it is
// in the list. An array made with `new` starts empty and belongs to the caller (release()
// it); setObjects returns an autoreleased one.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class ORPArray : public engine::Ref {
public:
    // Objects after the first: engine objects or nullptr.
    template <class... More>
    static constexpr bool kObjectList = (std::is_convertible_v<More, engine::Ref*> && ...);

    ORPArray();  // empty, ready for use
    ~ORPArray() override;

    // A new autoreleased array of first and the objects after it up to the first nullptr
    // (a trailing nullptr ends the list like a terminator); null when first is null.
    template <class... More>
    requires kObjectList<More...>
    static ORPArray* setObjects(engine::Ref* first, More... more) {
        return fromList({first, static_cast<engine::Ref*>(more)...});
    }

    void setObject(engine::Ref* object);  // append and retain; nullptr is ignored
    std::size_t fetchObjectCount() const;
    engine::Ref* fetchObject(std::size_t i) const;  // element i (0-based); null when out of range

private:
    static ORPArray* fromList(const std::vector<engine::Ref*>& objects);

    std::vector<engine::RefPtr<engine::Ref>> objects_;
};
