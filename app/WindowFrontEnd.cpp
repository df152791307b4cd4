#include "WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "EngineServices.h"
#include "FrameTimeOverlay.h"
#include "GeneratedPack.h"
#include "HeadlessHooks.h"
#include "QuietAudioBackEnd.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "Snapshot.h"
#include "TraceFile.h"
#include "WindowFit.h"
#include "WindowGl.h"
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

constexpr engine::Size kPoints{320, 480};  // the window's picture, whatever its pixels
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kLongestFrame = 0.1;  // a stall (a modal box, a debugger) is not replayed
constexpr int kMouseTouchId = 1;
constexpr int kFirstFingerTouchId = 2;  // after the mouse's

// The video subsystem, a window, and either its SDL renderer and the streaming texture the
// frame buffer is copied into or (--renderer gl) its GL context, released in reverse order.
class SdlWindow {
public:
    ~SdlWindow() {
        gl_.reset();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_Quit();  // after the audio engine's shutdown: all of SDL
    }

    // Without a scale, the largest that fits the display's usable area. With GL asked for,
    // the GPU draws in the window's own context; where none can be made the software
    // renderer does, after one log line.
    bool open(std::optional<float> requestedScale, bool wantGl) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video");
        videoStarted_ = true;
        if (wantGl) {
            WindowGl::requestContext();
            float scale = 0;
            std::string why;
            if (makeWindow(requestedScale, SDL_WINDOW_OPENGL, scale)) {
                gl_ = WindowGl::create(window_, why);
            } else {
                why = SDL_GetError();
            }
            if (gl_) {
                gl_->drawableSize(pixelsWide_, pixelsHigh_);
                logSize(requestedScale, scale);
                return true;
            }
            engine::log("WINDOW: no OpenGL ES 2.0 context (%s); drawing in software", why.c_str());
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        float scale = 0;
        if (!makeWindow(requestedScale, 0, scale)) return fail("cannot open the window");
        // The frame is drawn by our rasterizer at the drawable's size: the copy needs no GPU.
        // Nor does the window's surface: handed to the window system as it is, not through a
        // GL texture, which costs several times more (on a machine without a GPU, Mesa draws
        // it on the CPU). An environment setting still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail("cannot create the window's renderer");
        // On a high-DPI display the drawable has more pixels than the window has points.
        SDL_GetRendererOutputSize(renderer_, &pixelsWide_, &pixelsHigh_);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // a resized window's picture
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     pixelsWide_, pixelsHigh_);
        if (!texture_) return fail("cannot create the frame texture");
        logSize(requestedScale, scale);
        return true;
    }

    WindowGl* gl() const { return gl_.get(); }

    // The renderer's last frame on screen, with the developer's overlay text if any: drawn by
    // the GPU in the window's context, or copied from the frame buffer.
    void present(engine::Renderer& renderer, std::string_view overlay) {
        if (!gl_) {
            present(renderer.screen(), overlay);
            return;
        }
        int outputWide = 0, outputHigh = 0;
        gl_->drawableSize(outputWide, outputHigh);
        const SDL_Rect picture = pictureIn(outputWide, outputHigh);
        if (overlay.empty()) {
            gl_->present(picture, {}, {});
            return;
        }
        const auto [backing, cells] = overlayLayout(overlay, picture);
        gl_->present(picture, backing, cells);
    }

private:
    // The window at its size and place, with these flags besides the usual ones.
    bool makeWindow(std::optional<float> requestedScale, uint32_t flags, float& scale) {
        const bool knowsUsable = SDL_GetDisplayUsableBounds(kDisplay, &usable_) == 0;
        scale = requestedScale.value_or(knowsUsable
                                            ? fittingScale(usableSize(), kAssumedBorders, kPoints)
                                            : kWindowContentScale);
        window_ = SDL_CreateWindow("Zuvinoparlet", SDL_WINDOWPOS_CENTERED_DISPLAY(kDisplay),
                                   SDL_WINDOWPOS_CENTERED_DISPLAY(kDisplay),
                                   sideFor(kPoints.width, scale), sideFor(kPoints.height, scale),
                                   SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | flags);
        if (!window_) return false;
        WindowBorders borders = kAssumedBorders;
        if (knowsUsable) {
            WindowBorders told;
            const bool tells = SDL_GetWindowBordersSize(window_, &told.top, &told.left,
                                                        &told.bottom, &told.right) == 0;
            // Nothing told (or not yet, on X11) is more likely a late window manager than
            // none at all: keep the assumed title bar.
            if (tells && (told.top | told.left | told.bottom | told.right) != 0) borders = told;
            if (!requestedScale) scale = fittingScale(usableSize(), borders, kPoints);
            SDL_SetWindowSize(window_, sideFor(kPoints.width, scale),
                              sideFor(kPoints.height, scale));
            place(borders);
        }
        return true;
    }

    void logSize(std::optional<float> requestedScale, float scale) const {
        int wide = 0, high = 0;
        SDL_GetWindowSize(window_, &wide, &high);
        // Says where the size came from, so a player whose screen it misjudges finds --scale.
        engine::log("WINDOW: scale %.2f, %d x %d points, %d x %d pixels (%s; usable %d x %d)",
                    scale, wide, high, pixelsWide_, pixelsHigh_,
                    requestedScale ? "--scale" : "fitted, --scale S to choose", usable_.w,
                    usable_.h);
    }

    // Where the picture goes in an output of that size, letterboxed, y down.
    SDL_Rect pictureIn(int outputWide, int outputHigh) const {
        const engine::Rect shown =
            letterbox({static_cast<float>(outputWide), static_cast<float>(outputHigh)}, pixels());
        return {static_cast<int>(std::lround(shown.origin.x)),
                static_cast<int>(std::lround(shown.origin.y)),
                static_cast<int>(std::lround(shown.size.width)),
                static_cast<int>(std::lround(shown.size.height))};
    }

    // The overlay's backing and its lit cells, top left of the picture.
    static std::pair<SDL_Rect, std::vector<engine::PixelRect>> overlayLayout(
        std::string_view text, const SDL_Rect& picture) {
        const int cell = std::max(1, picture.h / kOverlayCellsHigh);
        const SDL_Rect backing{picture.x + cell, picture.y + cell,
                               overlayTextWidth(text, cell) + 2 * cell,
                               (kOverlayGlyphHigh + 2) * cell};
        return {backing, overlayGlyphRects(text, backing.x + cell, backing.y + cell, cell)};
    }

public:
    // The frame buffer's pixels (premultiplied over opaque black, so plain RGBA) on screen,
    // letterboxed in the window as it is now, with the developer's overlay text if any.
    void present(const engine::Image& frame, std::string_view overlay) {
        if (frame.width() == pixelsWide_ && frame.height() == pixelsHigh_) {
            SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.width() * 4);
        }
        int outputWide = 0, outputHigh = 0;
        SDL_GetRendererOutputSize(renderer_, &outputWide, &outputHigh);
        const SDL_Rect picture = pictureIn(outputWide, outputHigh);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
        if (!overlay.empty()) drawOverlay(overlay, picture);
        SDL_RenderPresent(renderer_);
    }

    // Window coordinates (y down) to view points of the 320 x 480 picture; none in a bar.
    std::optional<engine::Point> toView(float x, float y) const {
        return pictureAt(windowSize(), kPoints, {x, y});
    }
    // The same, a position in a bar taken to the picture's edge.
    engine::Point toViewClamped(float x, float y) const {
        return pictureAtClamped(windowSize(), kPoints, {x, y});
    }
    engine::Size windowSize() const {
        int wide = 0, high = 0;
        SDL_GetWindowSize(window_, &wide, &high);
        return {static_cast<float>(wide), static_cast<float>(high)};
    }

    // As if the player dragged the window's edge: the events it causes reach the next pump.
    // The log line gives the size SDL then reports and where the picture sits in it.
    void resize(int wide, int high) {
        SDL_SetWindowSize(window_, wide, high);
        const engine::Size size = windowSize();
        const engine::Rect shown = letterbox(size, kPoints);
        engine::log(
            "WINDOW: resized to %.0f x %.0f points (%d x %d asked); the picture is "
            "%.0f x %.0f at %.0f,%.0f",
            size.width, size.height, wide, high, shown.size.width, shown.size.height,
            shown.origin.x, shown.origin.y);
    }

    // A left button press or release at a window position, queued among the system's own
    // events so it takes the player's path through the letterbox.
    void pushMouseButton(int x, int y, bool pressed) const {
        SDL_Event event{};
        event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.timestamp = SDL_GetTicks();
        event.button.windowID = SDL_GetWindowID(window_);
        event.button.which = 0;  // the mouse, not a touch screen's emulated one
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        if (SDL_PushEvent(&event) != 1) {
            engine::log("WINDOW: the click at %d,%d was not queued: %s", x, y, SDL_GetError());
        }
    }

    SDL_Window* window() const { return window_; }
    float contentScale() const { return static_cast<float>(pixelsWide_) / kPoints.width; }
    engine::Size pixels() const {
        return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
    }

private:
    static constexpr int kDisplay = 0;             // where SDL_WINDOWPOS_CENTERED opens a window
    static constexpr int kOverlayCellsHigh = 240;  // the picture's height in overlay cells

    static bool fail(const char* what) {
        std::fprintf(stderr, "zuvinoparlet: %s: %s\n", what, SDL_GetError());
        return false;
    }
    static int sideFor(float points, float scale) {
        return std::max(1, static_cast<int>(points * scale));
    }
    engine::Size usableSize() const {
        return {static_cast<float>(usable_.w), static_cast<float>(usable_.h)};
    }

    // Centred in the usable area with its frame; never with the title bar above the top.
    void place(const WindowBorders& borders) {
        int wide = 0, high = 0;
        SDL_GetWindowSize(window_, &wide, &high);
        const int outerWide = wide + borders.left + borders.right;
        const int outerHigh = high + borders.top + borders.bottom;
        const int x = usable_.x + (usable_.w - outerWide) / 2 + borders.left;
        const int y = usable_.y + std::max(0, (usable_.h - outerHigh) / 2) + borders.top;
        SDL_SetWindowPosition(window_, x, y);
    }

    void drawOverlay(std::string_view text, const SDL_Rect& picture) {
        const auto [backing, litCells] = overlayLayout(text, picture);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
        SDL_RenderFillRect(renderer_, &backing);
        std::vector<SDL_Rect> cells;
        for (const engine::PixelRect& lit : litCells) {
            cells.push_back({lit.x0, lit.y0, lit.x1 - lit.x0, lit.y1 - lit.y0});
        }
        SDL_SetRenderDrawColor(renderer_, 255, 230, 0, 255);
        SDL_RenderFillRects(renderer_, cells.data(), static_cast<int>(cells.size()));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<WindowGl> gl_;
    SDL_Rect usable_{};
    int pixelsWide_ = 0, pixelsHigh_ = 0;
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

    // Whether the window was shown, uncovered or resized since last asked: it must be painted
    // again even if the frame did not change.
    bool takeRepaint() { return std::exchange(repaint_, false); }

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
            // A press in a letterbox bar presses nothing; a touch that began on the picture
            // is followed into the bars, so it still moves and ends.
            case SDL_MOUSEBUTTONDOWN:
                if (!isLeftMouse(event.button) || mouseDown_) break;
                if (const auto at = window_.toView(static_cast<float>(event.button.x),
                                                   static_cast<float>(event.button.y))) {
                    mouseDown_ = true;
                    director.queueTouch(engine::TouchPhase::Began, kMouseTouchId, *at);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (!isLeftMouse(event.button) || !mouseDown_) break;
                mouseDown_ = false;
                director.queueTouch(engine::TouchPhase::Ended, kMouseTouchId,
                                    window_.toViewClamped(static_cast<float>(event.button.x),
                                                          static_cast<float>(event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                director.queueTouch(engine::TouchPhase::Moved, kMouseTouchId,
                                    window_.toViewClamped(static_cast<float>(event.motion.x),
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
                repaint_ = true;
                windowEvent(event.window.event);
                break;
            default:
                break;
        }
        return true;
    }

    static bool isLeftMouse(const SDL_MouseButtonEvent& button) {
        return button.which != SDL_TOUCH_MOUSEID && button.button == SDL_BUTTON_LEFT;
    }

    // Finger coordinates are fractions of the window; bars as for the mouse.
    void finger(const SDL_TouchFingerEvent& finger, uint32_t type) {
        const engine::Size window = window_.windowSize();
        const float x = finger.x * window.width;
        const float y = finger.y * window.height;
        auto found = fingers_.find(finger.fingerId);
        if (type == SDL_FINGERDOWN && found == fingers_.end()) {
            const auto at = window_.toView(x, y);
            if (!at) return;
            found = fingers_.emplace(finger.fingerId, nextFingerId_++).first;
            engine::Director::instance().queueTouch(engine::TouchPhase::Began, found->second, *at);
            return;
        }
        if (found == fingers_.end()) return;
        const auto phase =
            type == SDL_FINGERUP ? engine::TouchPhase::Ended : engine::TouchPhase::Moved;
        engine::Director::instance().queueTouch(phase, found->second, window_.toViewClamped(x, y));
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
    bool repaint_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerId_ = kFirstFingerTouchId;
};

// Half the cores draw, at most four: the rest are the engine's, the sound's and the system's.
int windowDrawThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 2), 1, 4);
}

// One real-time frame: input, a director and audio step with the time that really passed,
// the picture on screen, then a wait for the next frame's turn.
class FrameLoop {
public:
    FrameLoop(SdlWindow& window, engine::Renderer& renderer, bool showFps)
        : window_(window),
          renderer_(renderer),
          input_(window),
          showFps_(showFps),
          last_(Clock::now()) {}

    bool frame() {
        if (!input_.pump()) return false;
        const auto now = Clock::now();
        const double interval = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        auto& director = engine::Director::instance();
        director.step(std::min(interval, kLongestFrame));
        engine::AudioEngine::instance().advance(std::min(interval, kLongestFrame));
        if (director.hasEnded()) return false;
        // A frame that drew nothing new leaves the window as it is, unless it needs painting.
        if (renderer_.frameChanged() || input_.takeRepaint() || showFps_)
            window_.present(renderer_, showFps_ ? meter_.text() : std::string_view());
        meter_.addFrame(std::chrono::duration<double>(Clock::now() - now).count(), interval);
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
    bool showFps_;
    FrameRateMeter meter_;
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
    if (!window.open(options.scale, options.renderer == RendererKind::Gl))
        return kRunFailedExitCode;

    engine::Renderer software;
    software.setDrawThreads(options.drawThreads.value_or(windowDrawThreads()));
    software.setSkipsUnchangedFrames(true);  // a still screen costs no drawing nor presenting
    engine::Renderer& renderer = window.gl() ? window.gl()->renderer() : software;
    auto& director = engine::Director::instance();
    director.useRealClock();
    director.setContentScale(window.contentScale());
    director.setFrameSize(window.pixels());
    director.setRenderer(&renderer);
    engine::Random::instance().seed(options.seed);
    engine::Assets::instance().setUserDirectory(options.assetsDirectory);
    engine::Assets::instance().setGeneratedDirectory(kGeneratedPackDirectory);
    engine::installStandInArt();
    engine::MessageBox::setPresenter(engine::MessageBox::sdlPresenter(window.window()));

    if (headlessHooks().beforeLaunch) headlessHooks().beforeLaunch(options);
    std::unique_ptr<engine::Application> application = factory ? factory() : nullptr;
    int exitCode = 0;
    {
        const EngineServices services(options, /*headless=*/false);
        // Why the device did not open stays in the trace; the terminal gets one line.
        silenceAudioBackEndMessages();
        engine::setLogToStderr(false);
        const bool sounds = engine::AudioEngine::instance().useSdlOutput();
        engine::setLogToStderr(true);
        if (!sounds) engine::log("RUNNER: no sound device; playing silently");
        if (!application || !application->applicationDidFinishLaunching()) {
            engine::log("RUNNER: the application did not launch");
            exitCode = kRunFailedExitCode;
        } else {
            FrameLoop loop(window, renderer, options.showFps);
            HeadlessHooks hooks = headlessHooks();
            // Every window frame is drawn: the screen already holds the current one.
            hooks.snapshot = [&renderer](const std::string& path) {
                return writeSnapshot(renderer.screen(), path);
            };
            hooks.frame = [&renderer]() -> const engine::Image& { return renderer.screen(); };
            hooks.resize = [&window](int wide, int high) { window.resize(wide, high); };
            hooks.mouseButton = [&window](int x, int y, bool pressed) {
                window.pushMouseButton(x, y, pressed);
            };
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
