/*
 * Keeps the requested percentage and its pending flag in one atomic word and turns them into a
 * layer's vertical scale. A request stores both at once; the engine thread then consumes it either
 * through settle, which a layer being set up uses to take the value immediately, or through
 * takeRequest, which the per-frame step uses to start an animation. Both clear the flag, so one
 * request is acted on once.
 */
#include "ScaleMyView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/action/Scale.h"
#include "engine/base/Log.h"

namespace {

// The float's bits in the low half, the animation flag above them.
constexpr uint64_t kAnimateFlag = uint64_t{1} << 32;
constexpr uint64_t kValueMask = kAnimateFlag - 1;

// For example, 99 with the flag set packs to 0x142C60000: the float's bits 0x42C60000 below, the
// flag at bit 32.
constexpr uint64_t pack(float scalePixels, bool animate) {
    return uint64_t{std::bit_cast<uint32_t>(scalePixels)} | (animate ? kAnimateFlag : 0);
}

float valueOf(uint64_t word) {
    return std::bit_cast<float>(static_cast<uint32_t>(word & kValueMask));
}

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const engine::Point kBottomMiddle{0.5f, 0};

}  // namespace

std::atomic<uint64_t> ViewScale::word_{pack(kDefaultScalePixels, false)};

float ViewScale::scalePixels() {
    return valueOf(word_.load(std::memory_order_acquire));
}

bool ViewScale::isScaleWithAnimation() {
    return (word_.load(std::memory_order_acquire) & kAnimateFlag) != 0;
}

void ViewScale::request(float scalePixels) {
    word_.store(pack(scalePixels, true), std::memory_order_release);
}

// The text "51" stores 50, which becomes a vertical factor of 0.5; text without a number reads as
// 0, stores -1 and gives 0.01.
void ViewScale::requestFromText(std::string_view text) {
    const int n = parseRequestNumber(text);
    // In 64 bits: n - 1 of the smallest int does not fit an int.
    request(static_cast<float>(static_cast<int64_t>(n) - 1));
    engine::log("%d View Scale", n);
}

std::optional<float> ViewScale::takeRequest() {
    // Clearing the flag and fetching the old word are one step, so a request arriving at the same
    // moment is either returned here or left whole for the next call. A separate load and store
    // could erase it.
    const uint64_t before = word_.fetch_and(~kAnimateFlag, std::memory_order_acq_rel);
    if ((before & kAnimateFlag) == 0) return std::nullopt;
    return valueOf(before);
}

float ViewScale::settle() {
    // Returns the value whether or not a request was waiting, so a layer built later still gets
    // the last percentage, and the next frame does not animate to it again.
    return valueOf(word_.fetch_and(~kAnimateFlag, std::memory_order_acq_rel));
}

void ViewScale::reset() {
    word_.store(pack(kDefaultScalePixels, false), std::memory_order_release);
}

float ViewScale::verticalScaleFor(float scalePixels) {
    // Truncated in floating point: a huge percentage must not go through an int.
    return std::fabs(std::trunc(scalePixels)) / 100;
}

int ViewScale::parseRequestNumber(std::string_view text) {
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past the int range it stays clamped, however many digits follow.
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kMax + 1);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

void applyViewScaleNow(engine::Node& layer) {
    layer.setAnchorPoint(kBottomMiddle);
    layer.setScaleY(ViewScale::verticalScaleFor(ViewScale::settle()));
}

void animateToRequestedViewScale(engine::Node& layer) {
    const std::optional<float> requested = ViewScale::takeRequest();
    if (!requested) return;
    layer.setAnchorPoint(kBottomMiddle);
    layer.runAction(engine::ScaleTo::create(ViewScale::kAnimationSeconds, 1.0f,
                                            ViewScale::verticalScaleFor(*requested)));
}
