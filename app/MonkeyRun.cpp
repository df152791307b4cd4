/*
 * Plays one launch after another until the run has its events. playLaunch() sets up the
 * application, the guide, the watch, the player and the replay file, then repeats one round: ask
 * for aims, make a gesture, write it to the file, play it, count it, check the watch. runMonkey()
 * turns the way a launch ended into another launch or an exit code, and RunTotals carries the
 * counts across. The file must get a gesture before it plays, or a crash would leave a script
 * without its cause.
 */
#include "MonkeyRun.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessRunner.h"
#include "MonkeyHooks.h"
#include "MonkeyInput.h"
#include "MonkeyMemory.h"
#include "MonkeyReplay.h"
#include "MonkeyScript.h"
#include "MonkeyWatch.h"
#include "MonkeyWatchedPlayer.h"
#include "TraceFile.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {

// The monkey's hands draw from a source of their own, apart from the game's.
constexpr uint32_t kInputSeedSalt = 0x6d6f6e6b;  // "monk"
constexpr uint32_t kLaunchSeedStep = 0x9e3779b9;

// Log lines stay in the trace: on stderr they would bury the monkey's own report.
class QuietLog {
public:
    // The setting is global, so the object has to live as long as the launches; its destructor
    // restores stderr on every way out of runMonkey().
    QuietLog() { engine::setLogToStderr(false); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    ~QuietLog() { engine::setLogToStderr(true); }
};

const engine::Scene* sceneForInput() {
    const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
    return stack.empty() ? nullptr : stack.back();
}

std::string screenOf(const RunOptions& options) {
    return options.startScreen.empty() ? "the first screen" : options.startScreen;
}

// The launch's own seed is in the name, so with --keep-going one broken launch doesn't overwrite
// another's script: seed 7 on "room" gives monkey-room-7.script.
std::string replayPath(const RunOptions& options, uint32_t seed) {
    const std::string screen = options.startScreen.empty() ? "" : options.startScreen + "-";
    return "monkey-" + screen + std::to_string(seed) + ".script";
}

// Takes the launch's seed, not the run's: launch 0 of a run uses the run's seed as it is, so the
// replay starts as this launch did.
std::string replayCommand(const RunOptions& options, uint32_t seed, const std::string& script) {
    std::string command = "zuvinoparlet --headless --check --seed " + std::to_string(seed);
    if (!options.startScreen.empty()) command += " --screen " + options.startScreen;
    if (!options.language.empty()) command += " --language " + options.language;
    if (options.scale) command += engine::formatText(" --scale %g", double{*options.scale});
    if (!options.assetsDirectory.empty()) command += " --assets " + options.assetsDirectory;
    return command + " --script " + script;
}

void reportFault(MonkeyReplay& replay, uint32_t seed, int64_t launch, int64_t events,
                 const std::string& broken, const std::vector<ScriptCommand>& lines) {
    std::fprintf(
        stderr, "MONKEY: broken in launch %lld (seed %u) after %lld events of the run: %s\n",
        static_cast<long long>(launch), seed, static_cast<long long>(events), broken.c_str());
    if (replay.rewrite(broken, lines)) {
        std::fprintf(stderr, "MONKEY: its %zu lines replay it: %s\n", lines.size(),
                     replay.replayCommand().c_str());
        return;
    }
    // With no file to replay from, the lines themselves go to stderr so that the fault isn't lost.
    std::fprintf(stderr, "MONKEY: cannot write \"%s\"; its lines follow (%s)\n",
                 replay.path().c_str(), replay.replayCommand().c_str());
    for (const ScriptCommand& line : lines)
        std::fprintf(stderr, "%s\n", scriptLine(line).c_str());
}

struct RunTotals {
    int64_t events = 0;
    int64_t launches = 0;
    int64_t faults = 0;
    double virtualSeconds = 0;
    std::set<std::string> screens;
};

void printSummary(const RunOptions& options, const RunTotals& totals, double realSeconds) {
    std::string screens;
    for (const std::string& screen : totals.screens)
        screens += (screens.empty() ? "" : " ") + screen;
    std::printf(
        "MONKEY: %lld events in %lld launches from seed %u on %s: %.1f s of virtual time "
        "in %.1f s; screens visited: %s; peak memory %zu MB; %lld broken\n",
        static_cast<long long>(totals.events), static_cast<long long>(totals.launches),
        options.seed, screenOf(options).c_str(), totals.virtualSeconds, realSeconds,
        screens.c_str(), peakResidentBytes() >> 20, static_cast<long long>(totals.faults));
    std::fflush(stdout);
}

}  // namespace

uint32_t launchSeed(uint32_t runSeed, int64_t launch) {
    // Meant to wrap at 32 bits. The step is odd, so launch numbers below 2^32 all get different
    // seeds: from run seed 1, launch 1 takes 0x9e3779ba and launch 2 takes 0x3c6ef373.
    return runSeed + static_cast<uint32_t>(launch) * kLaunchSeedStep;
}

namespace {

// Broken is a fault the watch found; Failed is a launch that didn't start or a gesture that
// couldn't be played, and it ends the run even with --keep-going.
enum class LaunchEnd { Played, Broken, Failed };

// One launch: gestures until it has played launchEvents events or the run has all it asked
// for, or until something breaks.
LaunchEnd playLaunch(const RunOptions& options, const ApplicationFactory& factory,
                     int64_t launchEvents, RunTotals& totals) {
    const uint32_t seed = launchSeed(options.seed, totals.launches);
    HeadlessLaunch launch(options, factory, seed);
    if (!launch.launch()) return LaunchEnd::Failed;
    const auto& makeGuide = monkeyHooks().gameGuide;
    // Declared before the watch that gets its bare pointer, so it is destroyed after it.
    const std::unique_ptr<MonkeyGameGuide> guide = makeGuide ? makeGuide() : nullptr;
    MonkeyWatch watch(guide.get());
    WatchedPlayer player(launch.hooks(), watch);
    MonkeyInput input(seed ^ kInputSeedSalt);
    const std::string path = replayPath(options, seed);
    MonkeyReplay replay(path,
                        "The monkey's launch " + std::to_string(totals.launches) + " of seed " +
                            std::to_string(options.seed) + " on " + screenOf(options),
                        replayCommand(options, seed, path));
    std::vector<ScriptCommand> played;
    // Limits are checked between gestures, so a launch can run slightly over: a tap begun at 4999
    // of 5000 events ends at 5001.
    for (int64_t events = 0; events < launchEvents && totals.events < options.monkeyEvents;) {
        const MonkeyAims aims = guide ? guide->aims() : MonkeyAims{};
        const Script gesture{"monkey", input.nextGesture(sceneForInput(), aims), {}};
        replay.append(gesture.commands);
        const PlayResult result = player.play(gesture);
        // Play may stop partway through a gesture. Only the lines that played are counted and
        // kept, so a rewritten script ends where the fault showed.
        for (std::size_t i = 0; i < player.linesPlayed(); ++i) {
            played.push_back(gesture.commands[i]);
            if (!MonkeyInput::isEvent(gesture.commands[i])) continue;
            ++events;
            ++totals.events;
        }
        // Comes before the check for failure, so a fault is reported with its replay even if the
        // player failed on the same gesture.
        if (!watch.broken().empty()) {
            reportFault(replay, seed, totals.launches, totals.events, watch.broken(), played);
            ++totals.faults;
            break;
        }
        if (result.end == PlayEnd::Failed) {
            std::fprintf(stderr, "MONKEY: %s\n", result.error.c_str());
            replay.discard();
            return LaunchEnd::Failed;
        }
    }
    // Broken launches add their time and screens too, which the summary needs under --keep-going.
    totals.virtualSeconds += engine::Director::instance().now();
    totals.screens.insert(watch.screensVisited().begin(), watch.screensVisited().end());
    // Returns ahead of discard(), which would remove the script just rewritten.
    if (!watch.broken().empty()) return LaunchEnd::Broken;
    replay.discard();
    return LaunchEnd::Played;
}

}  // namespace

int runMonkey(const RunOptions& options, const ApplicationFactory& factory, int64_t launchEvents) {
    const auto started = std::chrono::steady_clock::now();
    TraceFile trace;
    if (!trace.open(options.tracePath, /*standardOutputWhenEmpty=*/false))
        return kRunFailedExitCode;
    const QuietLog quiet;
    RunTotals totals;
    while (totals.events < options.monkeyEvents) {
        const LaunchEnd end = playLaunch(options, factory, launchEvents, totals);
        // Counted whatever the end was, so the launch after a broken one moves on to a new seed.
        ++totals.launches;
        if (end == LaunchEnd::Failed) return kRunFailedExitCode;
        if (end == LaunchEnd::Broken && !options.keepGoing) return kInvariantBrokenExitCode;
    }
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
    printSummary(options, totals, real.count());
    // Reached with faults only under --keep-going; the exit code still tells of them.
    return totals.faults > 0 ? kInvariantBrokenExitCode : 0;
}
