#pragma once
// The current language: the one named on the command line (--language), else the one of
// the environment's locale (LC_ALL, then LC_MESSAGES, then LANG; "C", "POSIX" or none is
// English). Reported as a lower-case language code ("ru") and as the engine's number for
// it. Safe from any thread.

#include <string>
#include <string_view>

namespace engine {

class Language {
public:
    // The engine's language numbers; a language not listed is English.
    static constexpr int kEnglish = 0;
    static constexpr int kChinese = 1;
    static constexpr int kFrench = 2;
    static constexpr int kItalian = 3;
    static constexpr int kGerman = 4;
    static constexpr int kSpanish = 5;
    static constexpr int kDutch = 6;
    static constexpr int kRussian = 7;
    static constexpr int kKorean = 8;
    static constexpr int kJapanese = 9;
    static constexpr int kHungarian = 10;
    static constexpr int kPortuguese = 11;
    static constexpr int kArabic = 12;

    static void setOverride(std::string_view code);  // "ru", "pt_BR", ...; empty: none
    static std::string current();                    // "en", "ru", "ja", "es", ...
    static int currentCode();                        // the engine's number of current()
    static int codeFor(std::string_view language);   // the engine's number of a code
    // The language code of a locale name: "ru_RU.UTF-8" gives "ru", "C" gives "en".
    static std::string fromLocale(std::string_view locale);
};

}  // namespace engine
