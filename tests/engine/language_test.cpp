// The current language: from the command line, else from the locale; its engine number.

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Language.h"

namespace engine {
namespace {

// Checks how the current language is picked and turned into an engine number. An override wins;
// without one the locale variables decide, and with nothing set the answer is English. The table
// tests call the conversions directly, while the fixture's tests change the process environment
// and the override, which outlive a single test and so are reset around each one.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Each test starts with no override and no locale variable, and gets them back after.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            // A null from getenv is kept as nullopt, so unset stays distinct from set but empty.
            // The text is copied before unsetenv, which may invalidate the pointer.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        Language::setOverride("");
    }
    void TearDown() override {
        Language::setOverride("");
        for (const auto& [name, value] : saved_) {
            // The 1 makes setenv overwrite whatever value the test left behind.
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(LanguageFromLocale, TakesTheLanguagePartOfALocaleName) {
    // The name is cut at the first underscore, hyphen, dot or at sign and lower-cased. A part with
    // digits or of excessive length gives "en", yet an unfamiliar one such as "tlh" is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "ru"},
        {"ja_JP", "ja"},
        {"es", "es"},
        {"pt_BR.UTF-8@x", "pt"},
        {"de_DE@euro", "de"},
        {"en-US", "en"},
        {"EN_us", "en"},
        {"zh_CN.GB18030", "zh"},
        {"tlh", "tlh"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", "en"},
        {"123", "en"},
        {"r2_D2", "en"},
        {"../../etc", "en"},
        {"verylonglanguage", "en"},
    };
    for (const auto& [locale, code] : cases) {
        EXPECT_EQ(Language::fromLocale(locale), code) << locale;
    }
}

TEST(LanguageCodeFor, GivesTheEngineNumbers) {
    // Codes match exactly: "RU" gives 0, English's number, as unknown and empty codes do.
    const std::pair<const char*, int> cases[] = {
        {"en", 0}, {"zh", 1}, {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},  {"nl", 6}, {"ru", 7},
        {"ko", 8}, {"ja", 9}, {"hu", 10}, {"pt", 11}, {"ar", 12}, {"tlh", 0}, {"", 0},   {"RU", 0},
    };
    for (const auto& [code, number] : cases)
        EXPECT_EQ(Language::codeFor(code), number) << code;
}

TEST_F(LanguageTest, WithNothingSetItIsEnglish) {
    EXPECT_EQ(Language::current(), "en");
    EXPECT_EQ(Language::currentCode(), Language::kEnglish);
}

// Lower-ranked variables stay set as stronger ones are added, so blanking LC_ALL must uncover "ja"
// and not "es".
TEST_F(LanguageTest, LocaleVariablesCountInPosixOrder) {
    ::setenv("LANG", "es_ES.UTF-8", 1);
    EXPECT_EQ(Language::current(), "es");
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Language::current(), "ja");
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Language::current(), "ru");
    EXPECT_EQ(Language::currentCode(), Language::kRussian);
    ::setenv("LC_ALL", "", 1);  // empty counts as unset
    EXPECT_EQ(Language::current(), "ja");
}

TEST_F(LanguageTest, TheCommandLineOverridesTheLocaleUntilCleared) {
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    Language::setOverride("ja");
    EXPECT_EQ(Language::current(), "ja");
    EXPECT_EQ(Language::currentCode(), Language::kJapanese);
    // An override is cut down like a locale name, so the region goes.
    Language::setOverride("pt_BR");
    EXPECT_EQ(Language::current(), "pt");
    EXPECT_EQ(Language::currentCode(), Language::kPortuguese);
    Language::setOverride("tlh");
    EXPECT_EQ(Language::current(), "tlh");
    EXPECT_EQ(Language::currentCode(), Language::kEnglish);
    Language::setOverride("");
    EXPECT_EQ(Language::current(), "ru");
}

}  // namespace
}  // namespace engine
