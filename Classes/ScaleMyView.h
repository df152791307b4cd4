#pragma once
// Screen fitting at the Java host's request: the host may squeeze the running screen
// vertically towards its bottom edge. Its request ("ScalePixels", a percentage, and
// "IsScaleWithAnimation", animate to it on the next frame) may arrive on a Java thread while
// the engine thread reads it, so both live in one atomic word: a scene that finds the flag
// set always gets the value written with it, never an older one.
//
// Every screen's layer derives from ScaleMyViewScreen<its base layer class>, which gives it
// the two members the screens share: ScaleMyView_Init() as the last step of its init, and
// ScaleMyView(dt), scheduled every frame, which animates to a newer request.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/Node.h"

class ViewScale {
public:
    static constexpr float kDefaultScalePixels = 100;  // full height
    static constexpr float kAnimationSeconds = 0.5f;

    static float scalePixels();              // ScalePixels: the percentage the layers are set to
    static bool isScaleWithAnimation();      // IsScaleWithAnimation: a request awaits a frame
    static void request(float scalePixels);  // any thread: a new value, animated next frame
    // The host's text request: a decimal integer n (leading blanks and a sign allowed, any
    // other text 0, a number past the int range clamped to it) asks for n - 1; logged as
    // "n View Scale". Any thread.
    static void requestFromText(std::string_view text);
    // Engine thread: clears the flag; the value stored with it when it was set.
    [[nodiscard]] static std::optional<float> takeRequest();
    static float settle();  // engine thread: clears the flag; the current value
    static void reset();    // back to 100 and no request (tests, a relaunch)

    // The vertical scale factor of a percentage: abs(truncate(p)) / 100.
    static float verticalScaleFor(float scalePixels);
    // The integer a request's text reads as.
    static int parseRequestNumber(std::string_view text);

private:
    static std::atomic<uint64_t> word_;
};

// What the two members do, for a layer that is not a ScaleMyViewScreen.
void applyViewScaleNow(engine::Node& layer);            // ScaleMyView_Init
void animateToRequestedViewScale(engine::Node& layer);  // one ScaleMyView frame

template <class BaseLayer>
class ScaleMyViewScreen : public BaseLayer {
public:
    // Anchor at the bottom middle, the vertical scale of ScalePixels now, flag cleared.
    void ScaleMyView_Init() { applyViewScaleNow(*this); }
    // Every frame: when a request waits, a 0.5 s scale-to (1, its factor) and flag cleared.
    void ScaleMyView(float /*dt*/) { animateToRequestedViewScale(*this); }

protected:
    void scheduleScaleMyView() { this->schedule(&ScaleMyViewScreen::ScaleMyView); }
};
