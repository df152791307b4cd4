#include "TextureSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kChannels = Image::kBytesPerPixel;
constexpr int64_t kOne = int64_t{1} << TextureSampler::kFractionBits;
constexpr int64_t kHalf = kOne / 2;
constexpr double kMaxTexel = 1 << 20;   // farther coordinates clamp anyway
constexpr double kNearTexel = 1 << 14;  // runs within this fit 32-bit fixed point
constexpr uint32_t kWeightOne = 256;    // bilinear weights in 1/256 of a texel
constexpr uint32_t kRoundHalf = 1u << 15;
// Rows first needs a buffer for the texels the run spans; steeper minifications sample
// pixel by pixel instead.
constexpr int kMaxRowsFirstStep = 4;
constexpr int kMaxRowsFirstColumns = kMaxRowsFirstStep * 256 + 2;

int64_t toFixed(double texel) {
    return std::llround(std::clamp(texel, -kMaxTexel, kMaxTexel) * static_cast<double>(kOne));
}

bool isNear(double texel) {
    return std::abs(texel) < kNearTexel;
}

}  // namespace

const uint8_t* TextureSampler::run(int x, double centreY, int n, uint8_t* out) const {
    const TexelMapping& m = s_.mapping;
    const double centreX = x + 0.5;
    const double sFirst = m.sx * centreX + m.sy * centreY + m.s0;
    const double tFirst = m.tx * centreX + m.ty * centreY + m.t0;
    const int64_t s = toFixed(sFirst), t = toFixed(tFirst);
    const int64_t ds = toFixed(m.sx), dt = toFixed(m.tx);
    if (const uint8_t* direct = directRow(s, t, ds, dt, n)) return direct;
    // Coordinates are linear along the run, so its ends bound them all.
    const bool near = isNear(sFirst) && isNear(tFirst) && isNear(sFirst + m.sx * (n - 1)) &&
                      isNear(tFirst + m.tx * (n - 1));
    if (near) {
        const auto narrow = [](int64_t v) { return static_cast<int32_t>(v); };
        if (s_.nearest) {
            nearestRun(narrow(s), narrow(t), narrow(ds), narrow(dt), n, out);
        } else if (dt == 0 && std::abs(ds) <= kMaxRowsFirstStep * kOne &&
                   n <= (kMaxRowsFirstColumns - 2) / kMaxRowsFirstStep) {
            bilinearRowsFirst(narrow(s), narrow(t), narrow(ds), n, out);
        } else {
            bilinearRun(narrow(s), narrow(t), narrow(ds), narrow(dt), n, out);
        }
    } else if (s_.nearest) {
        nearestRun(s, t, ds, dt, n, out);
    } else {
        bilinearRun(s, t, ds, dt, n, out);
    }
    return out;
}

// One texel per pixel with centres aligned: the texture row itself.
const uint8_t* TextureSampler::directRow(int64_t s, int64_t t, int64_t ds, int64_t dt,
                                         int n) const {
    if (ds != kOne || dt != 0) return nullptr;
    if (!s_.nearest && ((s & (kOne - 1)) != kHalf || (t & (kOne - 1)) != kHalf)) return nullptr;
    const int64_t first = s >> kFractionBits;
    const int64_t row = t >> kFractionBits;
    const PixelRect& r = s_.texels;
    if (first < r.x0 || first + n > r.x1 || row < r.y0 || row >= r.y1) return nullptr;
    return image_.row(static_cast<int>(row)) + first * kChannels;
}

template <class I>
void TextureSampler::nearestRun(I s, I t, I ds, I dt, int n, uint8_t* out) const {
    const PixelRect& r = s_.texels;
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const int x = std::clamp(static_cast<int>(s >> kFractionBits), r.x0, r.x1 - 1);
        const int y = std::clamp(static_cast<int>(t >> kFractionBits), r.y0, r.y1 - 1);
        std::memcpy(out + i * kChannels, image_.row(y) + x * kChannels, kChannels);
    }
}

template <class I>
void TextureSampler::bilinearRun(I s, I t, I ds, I dt, int n, uint8_t* out) const {
    const PixelRect& r = s_.texels;
    // Sample points sit half a texel before the texel centres they fall between.
    s -= static_cast<I>(kHalf);
    t -= static_cast<I>(kHalf);
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const int xi = static_cast<int>(s >> kFractionBits);
        const int yi = static_cast<int>(t >> kFractionBits);
        const auto fx = static_cast<uint32_t>((s >> 8) & 0xFF);
        const auto fy = static_cast<uint32_t>((t >> 8) & 0xFF);
        const int x0 = std::clamp(xi, r.x0, r.x1 - 1) * kChannels;
        const int x1 = std::clamp(xi + 1, r.x0, r.x1 - 1) * kChannels;
        const uint8_t* top = image_.row(std::clamp(yi, r.y0, r.y1 - 1));
        const uint8_t* bottom = image_.row(std::clamp(yi + 1, r.y0, r.y1 - 1));
        const uint32_t w11 = fx * fy, w10 = fx * (kWeightOne - fy);
        const uint32_t w01 = (kWeightOne - fx) * fy;
        const uint32_t w00 = (kWeightOne - fx) * (kWeightOne - fy);
        uint8_t* o = out + i * kChannels;
        for (int k = 0; k < kChannels; ++k) {
            const uint32_t sum =
                top[x0 + k] * w00 + top[x1 + k] * w10 + bottom[x0 + k] * w01 + bottom[x1 + k] * w11;
            o[k] = static_cast<uint8_t>((sum + kRoundHalf) >> 16);
        }
    }
}

// An axis-aligned run reads two texture rows only: blend them into one row of 16-bit sums
// (a plain loop the compiler vectorises), then interpolate along it. The same sums as the
// pixel-by-pixel form, so the same results.
void TextureSampler::bilinearRowsFirst(int32_t s, int32_t t, int32_t ds, int n,
                                       uint8_t* out) const {
    const PixelRect& r = s_.texels;
    s -= static_cast<int32_t>(kHalf);
    t -= static_cast<int32_t>(kHalf);
    const int yi = t >> kFractionBits;
    const auto fy = static_cast<uint32_t>((t >> 8) & 0xFF);
    const int32_t sLast = s + ds * (n - 1);
    const int first = std::clamp(std::min(s, sLast) >> kFractionBits, r.x0, r.x1 - 1);
    const int last = std::clamp((std::max(s, sLast) >> kFractionBits) + 1, r.x0, r.x1 - 1);
    const uint8_t* top = image_.row(std::clamp(yi, r.y0, r.y1 - 1)) + first * kChannels;
    const uint8_t* bottom = image_.row(std::clamp(yi + 1, r.y0, r.y1 - 1)) + first * kChannels;
    uint16_t sums[kMaxRowsFirstColumns * kChannels];
    const int values = (last - first + 1) * kChannels;
    for (int j = 0; j < values; ++j) {
        sums[j] = static_cast<uint16_t>(top[j] * (kWeightOne - fy) + bottom[j] * fy);
    }
    for (int i = 0; i < n; ++i, s += ds) {
        const int xi = s >> kFractionBits;
        const auto fx = static_cast<uint32_t>((s >> 8) & 0xFF);
        const uint16_t* left = sums + (std::clamp(xi, r.x0, r.x1 - 1) - first) * kChannels;
        const uint16_t* right = sums + (std::clamp(xi + 1, r.x0, r.x1 - 1) - first) * kChannels;
        for (int k = 0; k < kChannels; ++k) {
            out[i * kChannels + k] = static_cast<uint8_t>(
                (left[k] * (kWeightOne - fx) + right[k] * fx + kRoundHalf) >> 16);
        }
    }
}

}  // namespace engine
