#include "HostFrontEnd.h"

#include <cstdio>

#include "CommandLine.h"
#include "HeadlessRunner.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "Snapshot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/JavaBridgeLaunch.h"

namespace {

constexpr double kVirtualFrameSeconds = 1.0 / kFramesPerSecond;

// The runner's options the host has no way to carry out; empty when it can run them.
std::string unsupportedOption(const RunOptions& options) {
    if (options.monkeyEvents > 0) return "the host plays scripts, not the monkey";
    if (!options.startScreen.empty()) return "the host starts on the splash, as the phone does";
    if (options.checkInvariants) return "--check is the runner's: play the script there";
    if (!options.audioOutPath.empty()) return "--audio-out is the runner's: record there";
    return {};
}

}  // namespace

HostFrontEnd& HostFrontEnd::instance() {
    static HostFrontEnd* const frontEnd = new HostFrontEnd();
    return *frontEnd;
}

bool HostFrontEnd::configure(const RunOptions& options, std::string& error) {
    error = unsupportedOption(options);
    if (!error.empty()) return false;
    if (engine::HostLaunch::hasView()) {
        error = "the game is running already: configure the host before its surface";
        return false;
    }
    // The old trace lets go of the output before the new one takes it.
    trace_.reset();
    auto trace = std::make_unique<TraceFile>();
    if (!trace->open(options.tracePath)) {
        error = "cannot write the trace \"" + options.tracePath + "\"";
        return false;
    }
    std::lock_guard lock(mutex_);
    options_ = options;
    trace_ = std::move(trace);
    hooks_ = headlessHooks();
    configured_ = true;
    return true;
}

bool HostFrontEnd::isConfigured() const {
    std::lock_guard lock(mutex_);
    return configured_;
}

void HostFrontEnd::prepareLaunch() {
    if (prepared_) return;
    prepared_ = true;
    exitCode_ = 0;
    lastFrame_.reset();
    renderer_ = std::make_unique<engine::Renderer>();
    if (!isConfigured()) {
        // A host that gives no options keeps the settings in memory and plays silently.
        services_.emplace(RunOptions{}, /*headless=*/true);
        return;
    }
    configureHeadlessEngine(options_, options_.seed);
    if (hooks_.beforeLaunch) hooks_.beforeLaunch(options_);
    services_.emplace(options_, options_.headless);
    hooks_.frame = [this]() -> const engine::Image& { return *drawFrame(); };
    hooks_.snapshot = [this](const std::string& path) { return writeSnapshot(*drawFrame(), path); };
}

void HostFrontEnd::handOver(HandedOver event) {
    std::lock_guard lock(mutex_);
    handedOver_.push_back(std::move(event));
}

void HostFrontEnd::touch(engine::TouchPhase phase, int id, engine::Point pixels) {
    HandedOver event;
    event.kind = HandedOver::Kind::Touch;
    event.phase = phase;
    event.id = id;
    event.pixels = pixels;
    handOver(std::move(event));
}

void HostFrontEnd::backKey() {
    handOver(HandedOver::of(HandedOver::Kind::BackKey));
}

void HostFrontEnd::pause() {
    handOver(HandedOver::of(HandedOver::Kind::Pause));
}

void HostFrontEnd::resume() {
    handOver(HandedOver::of(HandedOver::Kind::Resume));
}

void HostFrontEnd::engineLine(std::string text) {
    HandedOver event;
    event.line = std::move(text);
    handOver(std::move(event));
}

void HostFrontEnd::applyHandedOver() {
    std::vector<HandedOver> events;
    {
        std::lock_guard lock(mutex_);
        events.swap(handedOver_);
    }
    for (const HandedOver& event : events)
        apply(event);
}

void HostFrontEnd::apply(const HandedOver& event) {
    auto& director = engine::Director::instance();
    switch (event.kind) {
        case HandedOver::Kind::Touch: {
            // View pixels of the surface to view points: the surface shows the window scaled
            // by the fit, its overhang cropped.
            const float fit = director.fitScale() > 0 ? director.fitScale() : 1;
            const engine::Size crop = director.cropPerSide();
            director.queueTouch(
                event.phase, event.id,
                {(event.pixels.x + crop.width) / fit, (event.pixels.y + crop.height) / fit});
            break;
        }
        case HandedOver::Kind::BackKey:
            director.queueBackKey();
            break;
        case HandedOver::Kind::Pause:
        case HandedOver::Kind::Resume:
            changeLifecycle(event.kind == HandedOver::Kind::Pause);
            break;
        case HandedOver::Kind::Line:
            playLine(event.line);
            break;
    }
}

// As the runner's background and foreground lines, so both traces read the same.
void HostFrontEnd::changeLifecycle(bool background) {
    engine::Application* application = engine::HostLaunch::application();
    if (!application) return;
    engine::trace("app", background ? "background" : "foreground");
    if (background) {
        application->applicationDidEnterBackground();
    } else {
        application->applicationWillEnterForeground();
    }
}

void HostFrontEnd::playLine(const std::string& text) {
    if (exitCode_ == kUsageExitCode) return;  // the run stopped at a failed line
    const Script script = parseScript(text, "host line");
    const PlayResult played =
        script.ok() ? ScriptPlayer(hooks_).play(script) : PlayResult{PlayEnd::Failed, script.error};
    if (played.end == PlayEnd::Failed) {
        std::fprintf(stderr, "%s\n", played.error.c_str());
        exitCode_ = kUsageExitCode;
    } else if (played.snapshotFailed) {
        exitCode_ = kRunFailedExitCode;
    }
}

double HostFrontEnd::frameSeconds() {
    if (isConfigured() && options_.headless) return kVirtualFrameSeconds;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count()
                                      : engine::Director::instance().animationInterval();
    lastFrame_ = now;
    return seconds;
}

bool HostFrontEnd::frame() {
    if (!engine::HostLaunch::application()) return false;  // input waits for the launch
    prepareLaunch();  // a host that launched with the plain factory gets the defaults now
    applyHandedOver();
    auto& director = engine::Director::instance();
    if (director.hasEnded() || exitCode_ == kUsageExitCode) return false;
    const double seconds = frameSeconds();
    director.step(seconds);
    engine::AudioEngine::instance().advance(seconds);
    if (hooks_.afterFrame) hooks_.afterFrame(seconds);
    return !director.hasEnded();
}

const engine::Image* HostFrontEnd::drawFrame() {
    if (!engine::HostLaunch::application()) return nullptr;
    prepareLaunch();
    auto& director = engine::Director::instance();
    director.setRenderer(renderer_.get());
    director.drawScene();
    director.setRenderer(nullptr);
    return &renderer_->screen();
}

// The runner's order: services first, then the director, so no scene outlives the
// application that made it, then the application.
int HostFrontEnd::shutdown() {
    if (engine::HostLaunch::application()) applyHandedOver();
    int exitCode = exitCode_;
    if (!prepared_) {
        // A host that ends without its game having run has not run it: that is no success.
        engine::log("HOST: the game never launched: did the renderer report a surface?");
        exitCode = kRunFailedExitCode;
    }
    services_.reset();
    engine::Director::reset();
    engine::HostLaunch::reset();
    renderer_.reset();
    std::lock_guard lock(mutex_);
    handedOver_.clear();
    trace_.reset();
    hooks_ = {};
    configured_ = false;
    prepared_ = false;
    exitCode_ = 0;
    return exitCode;
}
