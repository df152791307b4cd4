// The stored settings: every type round-trips through the file exactly, a missing file
// gives defaults, a corrupt one is moved aside, failed writes keep the old file, and
// writers on several threads never lose or tear anything.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsFile.h"
#include "support/SettingsFolderTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using enginetest::readWhole;
using enginetest::writeWhole;

// Settings in a fresh folder of their own, with a look at what is in it.
class SettingsTest : public enginetest::SettingsFolderTest {
protected:
    // Sorted because directory_iterator gives entries in no fixed order. Tests compare the whole
    // list with one expected name, so a leftover temporary beside the settings file makes them
    // fail.
    std::vector<std::string> filesInDirectory() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Values are written, flushed and then loaded back from the same path, so the checks cover both
// the writer and the reader. Floating point values are compared with EXPECT_EQ, without tolerance:
// losing even the last bit in the text form fails.
TEST_F(SettingsTest, EveryTypeRoundTripsThroughTheFileExactly) {
    // Each string is awkward for an XML file: nothing at all, quotes and markup that need
    // escaping, line breaks, tabs and outer blanks that a parser may normalise, control characters
    // that XML 1.0 does not allow, text outside ASCII, and the ends of CDATA and comment sections.
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "quotes \" and ' apostrophes",
                                              "<tags> & &amp; entities",
                                              "line\nbreak\r\nand\ttab",
                                              "  leading and trailing spaces  ",
                                              "\x01\x1f control",
                                              "Здравствуйте, こんにちは",
                                              "]]> <!-- -->"};
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    settings().setBool("yes", true);
    settings().setBool("no", false);
    settings().setInt("min", std::numeric_limits<int>::min());
    settings().setInt("max", std::numeric_limits<int>::max());
    settings().setFloat("float", 0.1f);
    // The smallest positive float has very few significant bits and a tiny exponent, so a
    // conversion that flushes denormals or prints fixed decimals would return 0.
    settings().setFloat("tinyFloat", std::numeric_limits<float>::denorm_min());
    settings().setDouble("double", 0.1 + 0.2);
    settings().setDouble("hugeDouble", -1.7976931348623157e308);
    for (size_t i = 0; i < strings.size(); ++i) {
        settings().setString("string " + std::to_string(i), strings[i]);
        // Keys go through the same escaping as values, so every string serves as part of a key
        // too. The suffix keeps the key from being empty: the first one is " as a key", with its
        // leading blank.
        settings().setString(strings[i] + " as a key", "value");
    }
    ASSERT_TRUE(settings().flush());

    // Switches away from the file before opening it again, so what is checked below is what open
    // read and not values still held from the writes above.
    settings().openInMemory();
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Loaded);
    EXPECT_TRUE(settings().getBool("yes"));
    // The fallback is true, the opposite of the stored value. A lost entry would therefore come
    // back as true and be noticed.
    EXPECT_FALSE(settings().getBool("no", true));
    EXPECT_EQ(settings().getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(settings().getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(settings().getFloat("float"), 0.1f);
    EXPECT_EQ(settings().getFloat("tinyFloat"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(settings().getDouble("double"), 0.1 + 0.2);
    EXPECT_EQ(settings().getDouble("hugeDouble"), -1.7976931348623157e308);
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(settings().getString("string " + std::to_string(i)), strings[i]) << i;
        EXPECT_EQ(settings().getString(strings[i] + " as a key"), "value") << i;
    }
}

TEST_F(SettingsTest, GettersGiveTheFallbackForMissingKeysAndTextOfAnotherType) {
    // One stored text and what each getter makes of it. Where the text is not wholly of the asked
    // type, the expected value is the fallback.
    struct Case {
        const char* stored;
        bool asBool;
        int asInt;
        double asDouble;
    };
    // Fallbacks: bool true, int -1, double -1.
    const Case cases[] = {
        {"true", true, -1, -1},  {"false", false, -1, -1},
        {"42", true, 42, 42},    {"2.5", true, -1, 2.5},
        {"12abc", true, -1, -1}, {"", true, -1, -1},
        {" 7", true, -1, -1},    {"99999999999", true, -1, 99999999999.0},
        {"True", true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().setString("k", c.stored);
        EXPECT_EQ(settings().getBool("k", true), c.asBool);
        EXPECT_EQ(settings().getInt("k", -1), c.asInt);
        EXPECT_EQ(settings().getDouble("k", -1), c.asDouble);
    }
    EXPECT_EQ(settings().getString("absent", "fallback"), "fallback");
    EXPECT_EQ(settings().getFloat("absent", 1.5f), 1.5f);
    EXPECT_FALSE(settings().contains("absent"));
}

// Lines come in call order, one for each set and one for the flush. Traced numbers are shorter
// than stored ones: 2.0 / 3.0 appears as 0.666667, six significant digits. Strings are traced as
// they are, without quotes or escapes, so "a b=c" keeps its own equals sign.
TEST_F(SettingsTest, WritesAndFlushesAreTraced) {
    settings().setBool("isMainScreen", true);
    settings().setInt("count", -3);
    settings().setFloat("scale", 0.1f);
    settings().setDouble("ratio", 2.0 / 3.0);
    settings().setString("name", "a b=c");
    EXPECT_TRUE(settings().flush()) << "in memory a flush only traces";
    const std::vector<std::string> expected = {
        "setting isMainScreen=true", "setting count=-3",   "setting scale=0.1",
        "setting ratio=0.666667",    "setting name=a b=c", "setting flush"};
    EXPECT_EQ(tracedLines(), expected);
}

TEST_F(SettingsTest, AMissingFileGivesDefaultsAndTheFirstFlushCreatesIt) {
    // The fixture's folder is fresh, so neither parent folder exists yet and the first flush has
    // to create both before it can write.
    const fs::path nested = directory_ / "config" / "zuvinoparlet" / "settings.xml";
    ASSERT_EQ(settings().open(nested), Settings::OpenResult::Missing);
    EXPECT_EQ(settings().getInt("anything", 5), 5);
    settings().setInt("anything", 6);
    ASSERT_TRUE(settings().flush());
    // Reads the file directly instead of asking the store, which proves the value reached the
    // disk. Values are kept as text, hence "6".
    EXPECT_EQ(SettingsFile::read(nested).values.at("anything"), "6");
    EXPECT_EQ(fs::directory_iterator(nested.parent_path())->path(), nested) << "no temporary left";
}

TEST_F(SettingsTest, ACorruptFileIsKeptAsideAndNeverOverwritten) {
    const std::vector<std::string> corrupt = {
        "<settings><setting key=\"a\" value=\"1\"/>",       // cut short
        "not xml at all",                                   // no document
        "<other><setting key=\"a\" value=\"1\"/></other>",  // another root
        "<settings><setting key=\"a\"/></settings>",        // entry without value
        "",                                                 // emptied
    };
    // All passes use the same path. Earlier copies stay in the folder, so pass 0 must produce
    // .corrupt-1, pass 1 .corrupt-2 and so on up to .corrupt-5. Each pass ends with a good file at
    // the path, which the next writeWhole replaces with corrupt text.
    for (size_t i = 0; i < corrupt.size(); ++i) {
        SCOPED_TRACE(corrupt[i]);
        writeWhole(file_, corrupt[i]);
        // Capturing anew keeps the setting and flush lines of the previous pass out of the count
        // of one below.
        Trace::instance().startCapture();
        ASSERT_EQ(settings().open(file_), Settings::OpenResult::Corrupt);
        const fs::path aside = file_.string() + ".corrupt-" + std::to_string(i + 1);
        EXPECT_EQ(readWhole(aside), corrupt[i]) << "kept byte for byte, numbered after the others";
        EXPECT_FALSE(fs::exists(file_));
        // The first text has a complete entry for "a" before it is cut off. Nothing from a corrupt
        // file may be taken over, not even the entries read before the error.
        EXPECT_FALSE(settings().contains("a"));
        const auto lines = tracedLines();
        ASSERT_EQ(lines.size(), 1u);
        // The reason is taken from parse on the same text, so this pins the log line's form
        // without repeating the parser's wording.
        EXPECT_EQ(lines[0], "log SETTINGS: \"" + file_.string() + "\" is unreadable (" +
                                SettingsFile::parse(corrupt[i]).error + "); kept as \"" +
                                aside.string() + "\"");
        settings().setBool("fresh", true);
        ASSERT_TRUE(settings().flush());
        EXPECT_EQ(readWhole(aside), corrupt[i]);
    }
}

TEST_F(SettingsTest, AFileThatCannotBeMovedAsideIsLeftAloneAndNotWritten) {
    writeWhole(file_, "garbage");
    // Takes every name from .corrupt-1 to .corrupt-1000, which leaves no free number for another
    // copy.
    for (int n = 1; n <= 1000; ++n)
        writeWhole(file_.string() + ".corrupt-" + std::to_string(n), "");
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Corrupt);
    const auto lines = tracedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot be moved aside (too many corrupt copies already)"),
              std::string::npos)
        << lines[0];
    // The value is accepted, but the flush must report failure: writing would destroy the only
    // copy of the unreadable file.
    settings().setBool("fresh", true);
    EXPECT_FALSE(settings().flush());
    EXPECT_EQ(readWhole(file_), "garbage");
}

// A file size limit makes the write itself fail, root or not.
TEST_F(SettingsTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    settings().setString("k", "old");
    ASSERT_TRUE(settings().flush());
    const std::string before = readWhole(file_);

    // The value alone is 4096 bytes, well over the 1024 byte limit set below, so the file cannot
    // fit however little markup surrounds it.
    settings().setString("k", std::string(4096, 'n'));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without privileges can raise it again up to the
    // hard limit, but could not undo a lowered hard limit.
    small.rlim_cur = 1024;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns the error EFBIG instead, and that is the "File too large" in the
    // message below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Trace::instance().startCapture();
    // The result is kept and checked later, because the limit and the handler apply to the whole
    // process. A failed assertion here would return with both still changed.
    const bool flushed = settings().flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    const auto lines = tracedLines();
    // The flush traces itself first, so the failure is the second line. The long setString is
    // absent because the capture started after it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "log SETTINGS: cannot save \"" + file_.string() + "\": cannot write: File too large");
    EXPECT_EQ(readWhole(file_), before);
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"settings.xml"}) << "temporary removed";
}

TEST_F(SettingsTest, ANulByteIsRefusedRatherThanCutShort) {
    // The lengths are given because a std::string built from a plain literal would stop at the
    // NUL: 3 + 1 + 4 = 8 here and 5 + 1 + 4 = 10 below. The checks ask for the names a shortened
    // write would have left behind.
    settings().setString(std::string("key\0tail", 8), "v");
    settings().setString("k", std::string("value\0tail", 10));
    EXPECT_FALSE(settings().contains("key"));
    EXPECT_FALSE(settings().contains("k"));
}

TEST(SettingsDefaultPath, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // XDG_CONFIG_HOME counts only if it is an absolute path; unset, empty and relative values all
    // fall back to .config under HOME. With neither variable the path is empty.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/zuvinoparlet/settings.xml"},
        {nullptr, "/home/u", "/home/u/.config/zuvinoparlet/settings.xml"},
        {"", "/home/u", "/home/u/.config/zuvinoparlet/settings.xml"},
        {"relative/xdg", "/home/u", "/home/u/.config/zuvinoparlet/settings.xml"},
        {nullptr, nullptr, ""},
    };
    // Copies the text, since the pointer from getenv may go stale once setenv or unsetenv runs. An
    // empty optional means unset, which must be restored differently from an empty value.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto xdg = saved("XDG_CONFIG_HOME");
    const auto home = saved("HOME");
    const auto set = [](const char* name, const char* value) {
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    // EXPECT, unlike ASSERT, carries on after a failure, so the two restoring calls below are
    // reached and later tests see the old environment.
    for (const Case& c : cases) {
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(Settings::defaultPath(), fs::path(c.expected));
    }
    set("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

// The game's natives write from Java threads while the engine thread writes too.
class ThreadsSettings : public SettingsTest {};

TEST_F(ThreadsSettings, WritingAndFlushingTogetherLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kWrites = 50;
    ASSERT_EQ(settings().open(file_), Settings::OpenResult::Missing);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the thread runs. Capturing this
        // is fine as long as the threads are joined before the test body ends.
        writers.emplace_back([this, t] {
            for (int i = 0; i < kWrites; ++i) {
                // One key per write shows whether any write was lost; the second key is
                // overwritten on every pass and shows whether the last write won.
                settings().setInt("thread " + std::to_string(t) + " write " + std::to_string(i), i);
                settings().setInt("thread " + std::to_string(t), i);
                // Flushes at i = 0, 10, 20, 30 and 40, so saving overlaps with the other threads'
                // writes.
                if (i % 10 == 0) {
                    EXPECT_TRUE(settings().flush());
                }
                EXPECT_GE(settings().getInt("thread " + std::to_string(t), -1), 0);
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    ASSERT_TRUE(settings().flush());

    const SettingsFile::ReadResult read = SettingsFile::read(file_);
    ASSERT_EQ(read.status, SettingsFile::Status::Loaded);
    // Each thread leaves 50 keys of its own and one running key: 4 * (50 + 1) = 204.
    EXPECT_EQ(read.values.size(), size_t{kThreads * (kWrites + 1)});
    for (int t = 0; t < kThreads; ++t) {
        // Only one thread writes this key, in rising order, so the final value must be 49.
        EXPECT_EQ(read.values.at("thread " + std::to_string(t)), std::to_string(kWrites - 1));
    }
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"settings.xml"});
}

}  // namespace
}  // namespace engine
