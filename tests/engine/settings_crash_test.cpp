// A writer killed at any moment of a flush leaves a readable settings file holding one
// complete set of values, the one before the flush or the one after it, and the next start
// leaves no temporary file behind. ZUV_SETTINGS_KILLS sets the number of kills (the
// campaign script runs a thousand); the figures go to standard output.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kDefaultKills = 200;
constexpr auto kTimeBudgetPerKill = 300ms;
constexpr int kKeys = 300;  // tens of kilobytes, so a flush takes long enough to be hit
constexpr int kCalibrationFlushes = 5;
constexpr int kFlushesPerDelay = 4;  // kills land anywhere over a few flushes

SettingsFile::Values valueSet(char name) {
    SettingsFile::Values values;
    for (int i = 0; i < kKeys; ++i) {
        values["key " + std::to_string(i)] =
            std::string(1, name) + "-" + std::to_string(i) + "-" + std::string(80, name);
    }
    return values;
}

void setAll(const SettingsFile::Values& values) {
    for (const auto& [key, value] : values)
        Settings::instance().setString(key, value);
}

// How long one flush of a whole set takes here, once warm.
std::chrono::microseconds flushDuration(const fs::path& file, const SettingsFile::Values& values) {
    EXPECT_EQ(Settings::instance().open(file), Settings::OpenResult::Loaded);
    setAll(values);
    EXPECT_TRUE(Settings::instance().flush());
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalibrationFlushes; ++i)
        EXPECT_TRUE(Settings::instance().flush());
    Settings::instance().openInMemory();
    return std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - started) / kCalibrationFlushes);
}

int killsAsked() {
    const char* asked = std::getenv("ZUV_SETTINGS_KILLS");
    const int kills = asked ? std::atoi(asked) : 0;
    return kills > 0 ? kills : kDefaultKills;
}

struct Figures {
    int kills = 0;
    int filesChecked = 0;
    int killedInsideAFlush = 0;  // a temporary was left for the next start to clear
    int sawA = 0;
    int sawB = 0;
    int torn = 0;
    int lostKeys = 0;
    int staleTemporaries = 0;
    int failures() const { return torn + lostKeys + staleTemporaries; }
};

int temporariesIn(const fs::path& directory) {
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(directory))
        temporaries += entry.path().filename().string().starts_with("settings.xml.tmp-");
    return temporaries;
}

// Starts as the game would after the kill and judges what it finds.
void checkRestart(const fs::path& file, const SettingsFile::Values& setA,
                  const SettingsFile::Values& setB, Figures& figures) {
    const int kill = figures.kills;
    const fs::path directory = file.parent_path();
    figures.killedInsideAFlush += temporariesIn(directory) > 0;
    const Settings::OpenResult opened = Settings::instance().open(file);
    Settings::instance().openInMemory();
    const SettingsFile::ReadResult read = SettingsFile::read(file);
    ++figures.filesChecked;
    bool whole = false;
    if (opened != Settings::OpenResult::Loaded || read.status != SettingsFile::Status::Loaded) {
        ++figures.torn;
        ADD_FAILURE() << "after kill " << kill << " the file does not read: " << read.error;
    } else if (read.values == setA || read.values == setB) {
        figures.sawA += read.values == setA;
        figures.sawB += read.values == setB;
        whole = true;
    } else if (read.values.size() < setA.size()) {
        ++figures.lostKeys;
        ADD_FAILURE() << "after kill " << kill << " the file lost keys";
    } else {
        ++figures.torn;
        ADD_FAILURE() << "after kill " << kill << " the file mixes the two sets";
    }
    const bool stale = temporariesIn(directory) > 0;
    if (stale) {
        ++figures.staleTemporaries;
        ADD_FAILURE() << "after kill " << kill << " a temporary is left after the restart";
    }
    if (whole && !stale) return;
    // Back to one whole file, so the kills after this one still prove something.
    for (const auto& entry : fs::directory_iterator(directory))
        fs::remove_all(entry.path());
    ASSERT_EQ(SettingsFile::write(file, SettingsFile::serialize(setA)), "");
}

// The child: open the file, flush once to warm up (the same values the file holds), say
// so through the pipe, then flush the other set and this one in turn until killed.
[[noreturn]] void flushForever(const fs::path& file, int ready) {
    Settings& settings = Settings::instance();
    if (settings.open(file) != Settings::OpenResult::Loaded) _exit(3);
    const SettingsFile::Values sets[] = {valueSet('B'), valueSet('A')};
    setAll(sets[1]);
    if (!settings.flush()) _exit(5);
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) _exit(4);
    for (unsigned round = 0;; ++round) {
        for (const auto& [key, value] : sets[round % 2])
            settings.setString(key, value);
        if (!settings.flush()) _exit(5);
    }
}

TEST(SettingsCrash, AWriterKilledAtAnyMomentLeavesOneWholeSetOfValues) {
    setLogToStderr(false);
    const fs::path directory =
        fs::temp_directory_path() / ("zuv-settings-crash-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const fs::path file = directory / "settings.xml";
    const SettingsFile::Values setA = valueSet('A');
    const SettingsFile::Values setB = valueSet('B');
    ASSERT_EQ(SettingsFile::write(file, SettingsFile::serialize(setA)), "");

    const auto oneFlush = flushDuration(file, setA);
    std::mt19937 random(20261223);
    std::uniform_int_distribution<long> delay(0, kFlushesPerDelay * oneFlush.count());
    const int kills = killsAsked();
    Figures figures;
    const auto deadline = std::chrono::steady_clock::now() + kills * kTimeBudgetPerKill;
    while (figures.kills < kills && std::chrono::steady_clock::now() < deadline) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            flushForever(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        const bool ready = ::read(pipeEnds[0], &byte, 1) == 1;
        ::close(pipeEnds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(ready && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit status " << WEXITSTATUS(status);
        ++figures.kills;
        checkRestart(file, setA, setB, figures);
    }
    std::cout << "settings kills: " << figures.kills << " kills, " << figures.filesChecked
              << " files checked, " << figures.killedInsideAFlush << " killed inside a flush, "
              << figures.failures() << " failures (" << figures.torn << " torn, "
              << figures.lostKeys << " lost keys, " << figures.staleTemporaries
              << " stale temporaries); one flush " << oneFlush.count() << " us" << std::endl;
    RecordProperty("flushMicroseconds", static_cast<int>(oneFlush.count()));
    RecordProperty("kills", figures.kills);
    RecordProperty("foundA", figures.sawA);
    RecordProperty("foundB", figures.sawB);
    RecordProperty("killedInsideAFlush", figures.killedInsideAFlush);
    EXPECT_EQ(figures.failures(), 0);
    EXPECT_GE(figures.kills, kills / 4) << "too few kills within the time budget";
    EXPECT_GT(figures.sawA, 0);
    EXPECT_GT(figures.sawB, 0) << "no flush ever completed before a kill: the test proves nothing";
    fs::remove_all(directory);
    setLogToStderr(true);
}

}  // namespace
}  // namespace engine
