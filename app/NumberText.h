#pragma once
// Strict number reading for the command line and scripts: the whole text must be the
// number (no spaces, signs other than a leading '-', or trailing junk), and nan and
// infinity are refused, so a typo never turns into a plausible value.

#include <cstdint>
#include <optional>
#include <string_view>

[[nodiscard]] std::optional<double> parseFiniteNumber(std::string_view text);
[[nodiscard]] std::optional<int64_t> parseWholeNumber(std::string_view text);
