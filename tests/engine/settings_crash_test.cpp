// A writer killed at any moment of a flush leaves a readable settings file holding one
// complete set of values: the one before the flush or the one after it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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

constexpr int kKills = 200;
constexpr auto kTimeBudget = 60s;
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
    int kills = 0;
    int sawA = 0;
    int sawB = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    while (kills < kKills && std::chrono::steady_clock::now() < deadline) {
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
        ++kills;

        const SettingsFile::ReadResult read = SettingsFile::read(file);
        ASSERT_EQ(read.status, SettingsFile::Status::Loaded)
            << "after kill " << kills << ": " << read.error;
        const bool isA = read.values == setA;
        const bool isB = read.values == setB;
        ASSERT_TRUE(isA || isB) << "after kill " << kills << " the file mixes the two sets";
        sawA += isA;
        sawB += isB;
    }
    int temporariesLeft = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        temporariesLeft += entry.path().filename() != "settings.xml";
    }
    RecordProperty("flushMicroseconds", static_cast<int>(oneFlush.count()));
    RecordProperty("kills", kills);
    RecordProperty("foundA", sawA);
    RecordProperty("foundB", sawB);
    RecordProperty("killedInsideAFlush", temporariesLeft);
    EXPECT_GE(kills, kKills / 4) << "too few kills within the time budget";
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0) << "no flush ever completed before a kill: the test proves nothing";
    fs::remove_all(directory);
    setLogToStderr(true);
}

}  // namespace
}  // namespace engine
