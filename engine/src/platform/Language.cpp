/*
 * Finds the current language as a lower-case code and maps it to the engine's number. An override
 * wins, then the first non-empty environment variable of three, then English. Overrides and
 * variables both pass through fromLocale(), so codeFor() can compare exactly.
 */
#include "engine/platform/Language.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

constexpr const char* kDefaultLanguage = "en";
constexpr size_t kMaxCodeLength = 8;

constexpr std::array<std::pair<std::string_view, int>, 13> kLanguageNumbers{{
    {"en", Language::kEnglish},
    {"zh", Language::kChinese},
    {"fr", Language::kFrench},
    {"it", Language::kItalian},
    {"de", Language::kGerman},
    {"es", Language::kSpanish},
    {"nl", Language::kDutch},
    {"ru", Language::kRussian},
    {"ko", Language::kKorean},
    {"ja", Language::kJapanese},
    {"hu", Language::kHungarian},
    {"pt", Language::kPortuguese},
    {"ar", Language::kArabic},
}};

std::mutex overrideMutex;
std::string overrideCode;  // guarded by overrideMutex

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// "pt-BR" stops at the hyphen and gives "pt"; "en1" stops at a character that is no separator and
// gives the default.
std::string Language::fromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; "pt-BR" style tags too.
    std::string code;
    for (const char c : locale) {
        if (!isAsciiLetter(c)) break;
        code += static_cast<char>(c | 0x20);  // ASCII lower case
    }
    const size_t end = code.size();
    // The size test comes first, so locale[end] is not read past the view.
    const bool separatorNext = end == locale.size() || locale[end] == '_' || locale[end] == '.' ||
                               locale[end] == '@' || locale[end] == '-';
    if (code.empty() || code.size() > kMaxCodeLength || !separatorNext) return kDefaultLanguage;
    if (code == "c" || code == "posix") return kDefaultLanguage;
    return code;
}

// An empty code removes the override; a malformed one becomes "en" and still hides the
// environment.
void Language::setOverride(std::string_view code) {
    std::lock_guard lock(overrideMutex);
    overrideCode = code.empty() ? std::string() : fromLocale(code);
}

std::string Language::current() {
    {
        std::lock_guard lock(overrideMutex);
        if (!overrideCode.empty()) return overrideCode;
    }
    // An empty variable counts as unset, but LC_ALL=C settles on English without looking at LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return fromLocale(value);
    }
    return kDefaultLanguage;
}

int Language::currentCode() {
    return codeFor(current());
}

int Language::codeFor(std::string_view language) {
    for (const auto& [code, number] : kLanguageNumbers) {
        if (code == language) return number;
    }
    // A code outside the table, such as "sv", still comes back from current() but is numbered as
    // English.
    return kEnglish;
}

}  // namespace engine
