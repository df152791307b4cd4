#pragma once
// ORPString is the kit's string object: a piece of text held by a reference-counted object,
// so it can travel in an ORPArray (frame animations take their file names that way).

#include <string>
#include <string_view>

#include "engine/base/Ref.h"

class ORPString : public engine::Ref {
public:
    // Autoreleased string of the printf-style formatted text.
    static ORPString* stringWithFormat(const char* format, ...)
        __attribute__((format(printf, 1, 2)));
    static ORPString* string(std::string_view text);  // new, owned by the caller: release() it

    const std::string& fetchstring() const;
    void applystring(std::string_view text);

    ORPString() = default;  // for the factories; use them
    bool init(std::string_view text);

private:
    std::string text_;
};
