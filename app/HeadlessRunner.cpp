#include "HeadlessRunner.h"

#include <cstdio>

#include "CommandLine.h"
#include "EngineServices.h"
#include "GeneratedPack.h"
#include "HeadlessHooks.h"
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

void configureEngine(const RunOptions& options) {
    auto& director = engine::Director::instance();
    director.useVirtualClock();
    const float scale = options.scale.value_or(kHeadlessContentScale);
    director.setContentScale(scale);
    director.setFrameSize({kWindowPoints.width * scale, kWindowPoints.height * scale});
    engine::Random::instance().seed(options.seed);
    engine::Assets::instance().setUserDirectory(options.assetsDirectory);
    engine::Assets::instance().setGeneratedDirectory(kGeneratedPackDirectory);
    engine::installStandInArt();
}

// Owns the application for one run. The director goes first so no scene outlives the
// application that made it, then the application, and LeakSanitizer finds nothing.
class Session {
public:
    explicit Session(std::unique_ptr<engine::Application> application)
        : application_(std::move(application)) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        engine::Director::reset();
        application_.reset();
    }
    engine::Application* application() const { return application_.get(); }

private:
    std::unique_ptr<engine::Application> application_;
};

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

}  // namespace

int runHeadless(const RunOptions& options, const ApplicationFactory& factory) {
    const std::optional<Script> read = readRunScript(options.scriptPath);
    if (!read) return kUsageExitCode;
    const Script& script = *read;
    TraceFile trace;
    if (!trace.open(options.tracePath)) return kRunFailedExitCode;
    configureEngine(options);
    const HeadlessHooks& hooks = headlessHooks();
    if (hooks.beforeLaunch) hooks.beforeLaunch(options);

    Session session(factory ? factory() : nullptr);
    if (!session.application()) {
        engine::log("RUNNER: there is no application to run");
        return kRunFailedExitCode;
    }
    const EngineServices services(options, /*headless=*/true);  // stops before the session
    // In place before any frame runs, so the file holds every frame of the run.
    AudioRecording recording(options.audioOutPath);
    if (!session.application()->applicationDidFinishLaunching()) {
        engine::log("RUNNER: the application did not finish launching");
        return kRunFailedExitCode;
    }
    // Headless frames are not drawn: a snapshot or a pixel draws the scene when asked for.
    engine::Renderer renderer;
    const auto drawFrame = [&renderer]() -> const engine::Image& {
        auto& director = engine::Director::instance();
        director.setRenderer(&renderer);
        director.drawScene();
        director.setRenderer(nullptr);
        return renderer.screen();
    };
    HeadlessHooks playHooks = hooks;
    if (!playHooks.frame) playHooks.frame = drawFrame;
    if (!playHooks.snapshot) {
        playHooks.snapshot = [drawFrame](const std::string& path) {
            return writeSnapshot(drawFrame(), path);
        };
    }
    const PlayResult played = ScriptPlayer(playHooks).play(script);
    const bool recorded = recording.finish();
    const int code = exitCodeOf(played);
    return code == 0 && !recorded ? kRunFailedExitCode : code;
}
