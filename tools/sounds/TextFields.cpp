/*
 * Cuts text into views without copying it, so the results point into the caller's text and must
 * not outlive it. Splitting on a separator keeps the empty pieces between separators, while
 * splitting into words treats a run of blanks as one gap.
 */
#include "TextFields.h"

namespace sounds {
namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t at = text.find(separator);
        pieces.push_back(trimmed(text.substr(0, at)));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    // Blank text gives one empty piece, dropped here so that callers see no pieces; "a;;b" still
    // gives three, the middle one empty.
    if (pieces.size() == 1 && pieces[0].empty()) pieces.clear();
    return pieces;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
        const std::size_t end = text.find_first_of(kBlanks, at);
        words.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        at = end;
    }
    return words;
}

}  // namespace sounds
