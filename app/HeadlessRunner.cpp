#include "HeadlessRunner.h"

#include <cstdio>

#include "CommandLine.h"
#include "EngineServices.h"
#include "GeneratedPack.h"
#include "HeadlessHooks.h"
#include "MonkeyHooks.h"
#include "MonkeyRun.h"
#include "MonkeyWatch.h"
#include "MonkeyWatchedPlayer.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "Snapshot.h"
#include "TraceFile.h"
#include "WavWriter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/StandInArt.h"

namespace {
constexpr engine::Size kWindowPoints{320, 480};
}  // namespace

void configureHeadlessEngine(const RunOptions& options, uint32_t seed) {
    auto& director = engine::Director::instance();
    director.useVirtualClock();
    const float scale = options.scale.value_or(kHeadlessContentScale);
    director.setContentScale(scale);
    director.setFrameSize({kWindowPoints.width * scale, kWindowPoints.height * scale});
    engine::Random::instance().seed(seed);
    engine::Assets::instance().setUserDirectory(options.assetsDirectory);
    engine::Assets::instance().setGeneratedDirectory(kGeneratedPackDirectory);
    engine::installStandInArt();
}

namespace {

// Records the silent output's mix for one run. The sink goes with the recording, so the
// audio engine never calls into a writer that is gone.
class AudioRecording {
public:
    explicit AudioRecording(const std::string& path) {
        if (path.empty()) return;
        if (!writer_.open(path)) return;  // logged; finish() reports it
        engine::AudioEngine::instance().recordSilentOutput(
            [this](const float* samples, std::size_t frames) { writer_.write(samples, frames); });
        recording_ = true;
    }
    AudioRecording(const AudioRecording&) = delete;
    AudioRecording& operator=(const AudioRecording&) = delete;
    ~AudioRecording() { stop(); }

    // Ends the recording; false when the file could not be written whole.
    [[nodiscard]] bool finish() {
        stop();
        return writer_.finish();
    }

private:
    void stop() {
        if (recording_) engine::AudioEngine::instance().recordSilentOutput(nullptr);
        recording_ = false;
    }

    WavWriter writer_;
    bool recording_ = false;
};

int exitCodeOf(const PlayResult& result) {
    if (result.end == PlayEnd::Failed) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return kUsageExitCode;
    }
    return result.snapshotFailed ? kRunFailedExitCode : 0;
}

// The script under the monkey's watch (--check): what breaks goes to stderr, and stops it.
PlayResult playWatched(const HeadlessHooks& hooks, const Script& script, bool& broken) {
    const auto& makeGuide = monkeyHooks().gameGuide;
    const std::unique_ptr<MonkeyGameGuide> guide = makeGuide ? makeGuide() : nullptr;
    MonkeyWatch watch(guide.get());
    WatchedPlayer player(hooks, watch);
    const PlayResult played = player.play(script);
    broken = !watch.broken().empty();
    if (broken) std::fprintf(stderr, "CHECK: %s\n", watch.broken().c_str());
    return played;
}

}  // namespace

HeadlessLaunch::HeadlessLaunch(const RunOptions& options, const ApplicationFactory& factory,
                               uint32_t seed)
    : options_(options), seed_(seed), renderer_(options.renderer), hooks_(headlessHooks()) {
    configureHeadlessEngine(options, seed);
    if (hooks_.beforeLaunch) hooks_.beforeLaunch(options);
    if (factory) application_ = factory();
    if (application_) services_.emplace(options, /*headless=*/true);
    renderer_.get().setDrawThreads(options.drawThreads.value_or(1));
    // Headless frames are not drawn: a snapshot or a pixel draws the scene when asked for.
    const auto drawFrame = [this]() -> const engine::Image& {
        auto& director = engine::Director::instance();
        director.setRenderer(&renderer_.get());
        director.drawScene();
        director.setRenderer(nullptr);
        return renderer_.get().screen();
    };
    if (!hooks_.frame) hooks_.frame = drawFrame;
    if (!hooks_.snapshot) {
        hooks_.snapshot = [drawFrame](const std::string& path) {
            return writeSnapshot(drawFrame(), path);
        };
    }
}

// The director goes first so no scene outlives the application that made it, then the
// application, and LeakSanitizer finds nothing.
HeadlessLaunch::~HeadlessLaunch() {
    services_.reset();
    engine::Director::reset();
    application_.reset();
}

bool HeadlessLaunch::launch() {
    if (!application_) {
        engine::log("RUNNER: there is no application to run");
        return false;
    }
    if (!application_->applicationDidFinishLaunching()) {
        engine::log("RUNNER: the application did not finish launching");
        return false;
    }
    if (options_.startScreen.empty()) return true;
    const auto& startScreen = monkeyHooks().startScreen;
    if (!startScreen || !startScreen(options_.startScreen, seed_)) {
        engine::log("RUNNER: this program cannot start on the screen \"%s\"",
                    options_.startScreen.c_str());
        return false;
    }
    return true;
}

int runHeadless(const RunOptions& options, const ApplicationFactory& factory) {
    if (options.monkeyEvents > 0) return runMonkey(options, factory);
    const std::optional<Script> read = readRunScript(options.scriptPath);
    if (!read) return kUsageExitCode;
    const Script& script = *read;
    TraceFile trace;
    if (!trace.open(options.tracePath)) return kRunFailedExitCode;
    HeadlessLaunch launch(options, factory, options.seed);
    // In place before any frame runs, so the file holds every frame of the run.
    AudioRecording recording(options.audioOutPath);
    if (!launch.launch()) return kRunFailedExitCode;
    bool broken = false;
    const PlayResult played = options.checkInvariants ? playWatched(launch.hooks(), script, broken)
                                                      : ScriptPlayer(launch.hooks()).play(script);
    const bool recorded = recording.finish();
    if (broken) return kInvariantBrokenExitCode;
    const int code = exitCodeOf(played);
    return code == 0 && !recorded ? kRunFailedExitCode : code;
}
