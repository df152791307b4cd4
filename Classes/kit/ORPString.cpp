/*
 * Builds the text objects in two ways that differ in ownership: stringWithFormat returns an
 * autoreleased one, string a new one the caller must release.
 */
#include "kit/ORPString.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

ORPString* ORPString::stringWithFormat(const char* format, ...) {
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        // The measuring pass uses up its argument list, so it works on a copy and leaves args for
        // the real pass.
        va_list measure;
        va_copy(measure, args);
        const int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        // Zero or a negative error result leaves the text empty.
        if (length > 0) {
            // One extra byte for the terminator: "ab7" measures 3 and needs 4.
            std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(buffer.data(), buffer.size(), format, args);
            text.assign(buffer.data(), static_cast<std::size_t>(length));
        }
        va_end(args);
    }
    return engine::makeAutoreleased<ORPString>(std::string_view(text));
}

ORPString* ORPString::string(std::string_view text) {
    auto* result = new ORPString();
    result->init(text);
    return result;
}

bool ORPString::init(std::string_view text) {
    text_.assign(text);
    return true;
}

const std::string& ORPString::fetchstring() const {
    return text_;
}

void ORPString::applystring(std::string_view text) {
    text_.assign(text);
}
