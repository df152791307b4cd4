#include "WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "CommandLine.h"
#include "EngineServices.h"
#include "HeadlessHooks.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "Snapshot.h"
#include "TraceFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/Assets.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/StandInArt.h"

namespace {

constexpr float kWindowPointsWide = 320;
constexpr float kWindowPointsHigh = 480;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kLongestFrame = 0.1;  // a stall (a modal box, a debugger) is not replayed
constexpr int kMouseTouchId = 1;
constexpr int kFirstFingerTouchId = 2;  // after the mouse's

// The video subsystem, a window, its SDL renderer and the streaming texture the frame
// buffer is copied into, released in reverse order.
class SdlWindow {
public:
    ~SdlWindow() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_Quit();  // after the audio engine's shutdown: all of SDL
    }

    bool open(float scale) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video");
        videoStarted_ = true;
        const int width = static_cast<int>(kWindowPointsWide * scale);
        const int height = static_cast<int>(kWindowPointsHigh * scale);
        window_ = SDL_CreateWindow("Zuvinoparlet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail("cannot open the window");
        // The frame is drawn by our rasterizer at the drawable's size: the copy needs no GPU.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail("cannot create the window's renderer");
        // On a high-DPI display the drawable has more pixels than the window has points.
        SDL_GetRendererOutputSize(renderer_, &pixelsWide_, &pixelsHigh_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     pixelsWide_, pixelsHigh_);
        if (!texture_) return fail("cannot create the frame texture");
        SDL_GetWindowSize(window_, &windowWide_, &windowHigh_);
        return true;
    }

    // The frame buffer's pixels (premultiplied over opaque black, so plain RGBA) on screen.
    void present(const engine::Image& frame) {
        if (frame.width() == pixelsWide_ && frame.height() == pixelsHigh_) {
            SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.width() * 4);
        }
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // Window coordinates (y down) to view points of the 320 x 480 window.
    engine::Point toView(float x, float y) const {
        return {x * kWindowPointsWide / static_cast<float>(windowWide_),
                y * kWindowPointsHigh / static_cast<float>(windowHigh_)};
    }

    SDL_Window* window() const { return window_; }
    float contentScale() const { return static_cast<float>(pixelsWide_) / kWindowPointsWide; }
    engine::Size pixels() const {
        return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
    }

private:
    static bool fail(const char* what) {
        std::fprintf(stderr, "zuvinoparlet: %s: %s\n", what, SDL_GetError());
        return false;
    }

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int pixelsWide_ = 0, pixelsHigh_ = 0, windowWide_ = 1, windowHigh_ = 1;
};

bool hasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the user chose one; SDL reports if it fails
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Turns SDL's events into the engine's: touches, the back key, background and foreground.
class InputPump {
public:
    explicit InputPump(const SdlWindow& window) : window_(window) {}

    // False when the window was closed.
    bool pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!handle(event)) return false;
        }
        return true;
    }

private:
    bool handle(const SDL_Event& event) {
        auto& director = engine::Director::instance();
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
                director.queueTouch(
                    mouseDown_ ? engine::TouchPhase::Began : engine::TouchPhase::Ended,
                    kMouseTouchId,
                    window_.toView(static_cast<float>(event.button.x),
                                   static_cast<float>(event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                director.queueTouch(engine::TouchPhase::Moved, kMouseTouchId,
                                    window_.toView(static_cast<float>(event.motion.x),
                                                   static_cast<float>(event.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(event.tfinger, event.type);
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0 &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                    director.queueBackKey();
                }
                break;
            case SDL_WINDOWEVENT:
                windowEvent(event.window.event);
                break;
            default:
                break;
        }
        return true;
    }

    // Finger coordinates are fractions of the window.
    void finger(const SDL_TouchFingerEvent& finger, uint32_t type) {
        auto found = fingers_.find(finger.fingerId);
        if (type == SDL_FINGERDOWN && found == fingers_.end()) {
            found = fingers_.emplace(finger.fingerId, nextFingerId_++).first;
        }
        if (found == fingers_.end()) return;
        const engine::Point at{finger.x * kWindowPointsWide, finger.y * kWindowPointsHigh};
        const auto phase = type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                           : type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                  : engine::TouchPhase::Moved;
        engine::Director::instance().queueTouch(phase, found->second, at);
        if (type == SDL_FINGERUP) fingers_.erase(found);
    }

    void windowEvent(uint8_t kind) {
        engine::Application* application = engine::Application::current();
        if (!application) return;
        const bool leaving =
            kind == SDL_WINDOWEVENT_FOCUS_LOST || kind == SDL_WINDOWEVENT_MINIMIZED;
        const bool returning =
            kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_RESTORED;
        if (leaving && !inBackground_) {
            inBackground_ = true;
            engine::trace("app", "background");
            application->applicationDidEnterBackground();
        } else if (returning && inBackground_) {
            inBackground_ = false;
            engine::trace("app", "foreground");
            application->applicationWillEnterForeground();
        }
    }

    const SdlWindow& window_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerId_ = kFirstFingerTouchId;
};

// One real-time frame: input, a director step with the time that really passed, the
// picture on screen, then a wait for the next frame's turn.
class FrameLoop {
public:
    FrameLoop(SdlWindow& window, engine::Renderer& renderer)
        : window_(window), renderer_(renderer), input_(window), last_(Clock::now()) {}

    bool frame() {
        if (!input_.pump()) return false;
        const auto now = Clock::now();
        const double dt =
            std::min(std::chrono::duration<double>(now - last_).count(), kLongestFrame);
        last_ = now;
        auto& director = engine::Director::instance();
        director.step(dt);
        if (director.hasEnded()) return false;
        window_.present(renderer_.screen());
        const auto next = now + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(next);
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    SdlWindow& window_;
    engine::Renderer& renderer_;
    InputPump input_;
    Clock::time_point last_;
};

}  // namespace

int runWindow(const RunOptions& options, const ApplicationFactory& factory) {
    const std::optional<Script> read = readRunScript(options.scriptPath);
    if (!read) return kUsageExitCode;
    const Script& script = *read;
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "zuvinoparlet: no display to open a window on; to play a script without "
                     "one: zuvinoparlet --headless --script FILE [--trace FILE]\n");
        return kRunFailedExitCode;
    }
    TraceFile trace;
    if (!trace.open(options.tracePath, /*standardOutputWhenEmpty=*/false))
        return kRunFailedExitCode;
    SdlWindow window;
    if (!window.open(options.scale.value_or(kWindowContentScale))) return kRunFailedExitCode;

    engine::Renderer renderer;
    auto& director = engine::Director::instance();
    director.useRealClock();
    director.setContentScale(window.contentScale());
    director.setFrameSize(window.pixels());
    director.setRenderer(&renderer);
    engine::Random::instance().seed(options.seed);
    engine::Assets::instance().setUserDirectory(options.assetsDirectory);
    engine::installStandInArt();
    engine::MessageBox::setPresenter(engine::MessageBox::sdlPresenter(window.window()));

    if (headlessHooks().beforeLaunch) headlessHooks().beforeLaunch(options);
    std::unique_ptr<engine::Application> application = factory ? factory() : nullptr;
    int exitCode = 0;
    {
        const EngineServices services(options, /*headless=*/false);
        if (!engine::AudioEngine::instance().useSdlOutput()) {
            engine::log("RUNNER: no sound device; playing silently");
        }
        if (!application || !application->applicationDidFinishLaunching()) {
            engine::log("RUNNER: the application did not launch");
            exitCode = kRunFailedExitCode;
        } else {
            FrameLoop loop(window, renderer);
            HeadlessHooks hooks = headlessHooks();
            // Every window frame is drawn: the screen already holds the current one.
            hooks.snapshot = [&renderer](const std::string& path) {
                return writeSnapshot(renderer.screen(), path);
            };
            hooks.frame = [&renderer]() -> const engine::Image& { return renderer.screen(); };
            const PlayResult played =
                ScriptPlayer(hooks, [&loop] { return loop.frame(); }).play(script);
            if (played.end == PlayEnd::Failed) {
                std::fprintf(stderr, "%s\n", played.error.c_str());
                exitCode = kUsageExitCode;
            } else if (played.end == PlayEnd::Finished) {
                while (loop.frame()) {
                }
            }
        }
    }
    engine::MessageBox::setPresenter({});
    engine::Director::reset();
    application.reset();
    return exitCode;
}
