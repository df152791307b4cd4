#pragma once
// Splitting the sound table's text: by a separator, or into whitespace-separated words.

#include <string_view>
#include <vector>

namespace sounds {

std::vector<std::string_view> splitOn(std::string_view text, char separator);  // pieces trimmed
std::vector<std::string_view> splitWords(std::string_view text);
std::string_view trimmed(std::string_view text);

}  // namespace sounds
