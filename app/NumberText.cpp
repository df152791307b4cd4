/*
 * Both readers let from_chars do the reading, then accept its result only if it used up the whole
 * text.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

std::optional<double> parseFiniteNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes "inf" and "nan" as numbers, hence the isfinite test; "1e999" is already
    // refused as out of range.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int64_t> parseWholeNumber(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}
