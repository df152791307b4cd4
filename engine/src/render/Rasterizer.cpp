#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "SpanBlend.h"
#include "SpanKernels.h"
#include "TextureSampler.h"
#include "engine/render/PixelMath.h"

namespace engine {
namespace {

constexpr int kChannels = Image::kBytesPerPixel;
constexpr int kRun = TextureSampler::kMaxRun;  // pixels sampled and blended at a time
constexpr double kFarAway = 1e9;               // coordinates are clamped to this before rounding

bool finite(double v) {
    return std::isfinite(v);
}

int toPixel(double v) {
    return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -kFarAway, kFarAway));
}

// Narrows the columns [x0, x1) of the row whose centre is centreY to those whose centres lie
// in the half-plane; false when none are left.
bool narrowToPlane(const HalfPlane& p, double centreY, int& x0, int& x1) {
    const double k = p.b * centreY + p.c;
    if (p.a == 0) return p.open ? k > 0 : k >= 0;
    // Boundary column centre X = r; pixel x has its centre at x + 0.5.
    const double r = std::clamp(-k / p.a, -kFarAway, kFarAway) - 0.5;
    if (p.a > 0) {
        x0 = std::max(x0, p.open ? toPixel(std::floor(r)) + 1 : toPixel(std::ceil(r)));
    } else {
        x1 = std::min(x1, p.open ? toPixel(std::ceil(r)) : toPixel(std::floor(r)) + 1);
    }
    return x0 < x1;
}

// The columns of each row whose centres lie in every half-plane of the area, within the
// clip. Planes that do not depend on y (the sides of an upright rectangle) narrow every row
// alike, so they are applied once.
class RowSpans {
public:
    RowSpans(const ConvexArea& area, const PixelRect& clip) : area_(area) {
        x0_ = clip.x0;
        x1_ = clip.x1;
        for (int i = 0; i < area.count(); ++i) {
            const HalfPlane& p = area.plane(i);
            if (p.b != 0 || p.a == 0) {
                varying_[count_++] = i;
            } else if (!narrowToPlane(p, 0, x0_, x1_)) {
                none_ = true;
            }
        }
    }

    // The columns [x0, x1) of the row whose centre is centreY; false when there are none.
    bool span(double centreY, int& x0, int& x1) const {
        if (none_) return false;
        x0 = x0_;
        x1 = x1_;
        for (int i = 0; i < count_; ++i) {
            if (!narrowToPlane(area_.plane(varying_[i]), centreY, x0, x1)) return false;
        }
        return x0 < x1;
    }

private:
    const ConvexArea& area_;
    int x0_ = 0, x1_ = 0;
    bool none_ = false;
    int varying_[ConvexArea::kMaxHalfPlanes] = {};
    int count_ = 0;
};

// Rows whose centres can lie in the area, within the clip.
void rowRange(const ConvexArea& area, const PixelRect& clip, int& y0, int& y1) {
    y0 = std::max(clip.y0, toPixel(std::ceil(area.minY() - 0.5)));
    y1 = std::min(clip.y1, toPixel(std::floor(area.maxY() - 0.5)) + 1);
}

// Calls drawRun(x, y, n) for each run of at most kRun pixels, left to right and row by row,
// whose centres lie in the area within the clip; returns the pixels covered.
template <class DrawRun>
uint64_t forEachRun(const ConvexArea& area, const PixelRect& clip, DrawRun&& drawRun) {
    int y0 = 0, y1 = 0;
    rowRange(area, clip, y0, y1);
    const RowSpans spans(area, clip);
    uint64_t covered = 0;
    for (int y = y0; y < y1; ++y) {
        int x0 = 0, x1 = 0;
        if (!spans.span(y + 0.5, x0, x1)) continue;
        covered += static_cast<uint64_t>(x1 - x0);
        for (int x = x0; x < x1; x += kRun)
            drawRun(x, y, std::min(kRun, x1 - x));
    }
    return covered;
}

bool isWhite(Color4B c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// How a draw's runs land: over at full alpha onto every channel is a copy for an opaque
// picture (its samples are all opaque, bilinear ones too), and modulating and blending the
// usual over take one pass.
enum class RunBlend { Copy, CopyModulated, Over, OverModulated, Other };

RunBlend runBlendOf(const TextureSampling& sampling, const RasterState& state) {
    if (state.mask != kColorMaskAll) return RunBlend::Other;
    const bool white = isWhite(sampling.factor);
    const bool copies = state.blend == kBlendCopy || (state.blend == kBlendPremultiplied &&
                                                      sampling.opaque && sampling.factor.a == 255);
    if (copies) return white ? RunBlend::Copy : RunBlend::CopyModulated;
    if (state.blend == kBlendPremultiplied) return white ? RunBlend::Over : RunBlend::OverModulated;
    return RunBlend::Other;
}

bool overlaps(const uint8_t* a, const uint8_t* b, std::size_t bytes) {
    const auto from = reinterpret_cast<std::uintptr_t>(a), to = reinterpret_cast<std::uintptr_t>(b);
    return from < to + bytes && to < from + bytes;
}

bool samplingIsUsable(const TextureSampling& s) {
    if (!s.texture || s.texture->empty()) return false;
    const PixelRect bounds = PixelRect::of(*s.texture);
    if (s.texels.empty() || s.texels.intersection(bounds) != s.texels) return false;
    const TexelMapping& m = s.mapping;
    return finite(m.sx) && finite(m.sy) && finite(m.s0) && finite(m.tx) && finite(m.ty) &&
           finite(m.t0) && finite(m.qx) && finite(m.qy) && finite(m.q0);
}

// A zero source leaves the destination as it was: (0·sf + d·df)/255 = d when df is 1 for
// a zero source.
bool zeroKeepsDestination(BlendFunc blend) {
    return blend.destination == BlendFactor::One ||
           blend.destination == BlendFactor::OneMinusSrcAlpha ||
           blend.destination == BlendFactor::OneMinusSrcColor;
}

// The texel offset of a 1:1 read (s = X + dx, t = Y + dy at pixel centres), if it is one.
bool oneToOne(const TexelMapping& m, int& dx, int& dy) {
    if (!m.isAffine() || m.sx != 1 || m.sy != 0 || m.tx != 0 || m.ty != 1) return false;
    if (std::abs(m.s0) > kFarAway || std::abs(m.t0) > kFarAway) return false;
    if (m.s0 != std::floor(m.s0) || m.t0 != std::floor(m.t0)) return false;
    dx = static_cast<int>(m.s0);
    dy = static_cast<int>(m.t0);
    return true;
}

}  // namespace

bool ConvexArea::add(HalfPlane plane) {
    if (count_ == kMaxHalfPlanes || !finite(plane.a) || !finite(plane.b) || !finite(plane.c)) {
        valid_ = false;
        return false;
    }
    planes_[count_++] = plane;
    return true;
}

void ConvexArea::include(double x, double y) {
    if (!finite(x) || !finite(y)) {
        valid_ = false;
        return;
    }
    if (!hasBounds_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        hasBounds_ = true;
        return;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

uint64_t fillArea(Image& target, const ConvexArea& area, Color4B color, const RasterState& state) {
    if (!area.isValid()) return 0;
    const PixelRect clip = state.clip.intersection(PixelRect::of(target));
    if (clip.empty()) return 0;
    uint8_t run[kRun * kChannels];
    for (int i = 0; i < kRun; ++i)
        std::memcpy(run + i * kChannels, &color, kChannels);
    return forEachRun(area, clip, [&](int x, int y, int n) {
        span::blend(target.row(y) + x * kChannels, run, n, state.blend, state.mask);
    });
}

uint64_t drawTexturedArea(Image& target, const ConvexArea& area, const TextureSampling& sampling,
                          const RasterState& state) {
    if (!area.isValid() || !samplingIsUsable(sampling)) return 0;
    const PixelRect clip = state.clip.intersection(PixelRect::of(target));
    if (clip.empty()) return 0;
    TextureSampler sampler(sampling);
    const RunBlend how = runBlendOf(sampling, state);
    const span::Kernels& kernels = span::kernels();
    const Color4B f = sampling.factor;
    const uint8_t factor[kChannels] = {f.r, f.g, f.b, f.a};
    uint8_t scratch[kRun * kChannels];
    uint8_t modulatedRun[kRun * kChannels];
    // A copy from another picture samples straight into the target.
    const bool samplesInPlace =
        (how == RunBlend::Copy || how == RunBlend::CopyModulated) && sampling.texture != &target;
    int dx = 0, dy = 0;
    const bool trims =
        sampling.visible && zeroKeepsDestination(state.blend) && oneToOne(sampling.mapping, dx, dy);
    return forEachRun(area, clip, [&](int x, int y, int n) {
        if (trims) {
            // Reads past the texel rectangle repeat its edge texels, so an end is trimmed
            // only where the row's edge texel is empty too.
            const PixelRect& t = sampling.texels;
            const ColumnSpan& visible = sampling.visible[std::clamp(y + dy, t.y0, t.y1 - 1)];
            const int from = visible.first <= t.x0 ? x : std::max(x, visible.first - dx);
            const int to = visible.end >= t.x1 ? x + n : std::min(x + n, visible.end - dx);
            if (from >= to) return;
            x = from;
            n = to - from;
        }
        uint8_t* destination = target.row(y) + x * kChannels;
        const uint8_t* source = sampler.run(x, y + 0.5, n, samplesInPlace ? destination : scratch);
        if (samplesInPlace && source == destination) {
            if (how == RunBlend::CopyModulated)
                kernels.modulate(destination, destination, n, factor);
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(n) * kChannels;
        // A render texture drawn into itself: blend from the row as it was before the run.
        if (source != scratch && overlaps(source, destination, bytes)) {
            std::memmove(scratch, source, bytes);
            source = scratch;
        }
        switch (how) {
            case RunBlend::Copy:
                if (source != destination) span::copy(destination, source, n);
                break;
            case RunBlend::CopyModulated:
                kernels.modulate(destination, source, n, factor);
                break;
            case RunBlend::Over:
                kernels.over(destination, source, n);
                break;
            case RunBlend::OverModulated:
                kernels.overModulated(destination, source, n, factor);
                break;
            case RunBlend::Other:
                if (!isWhite(f)) {
                    kernels.modulate(modulatedRun, source, n, factor);
                    source = modulatedRun;
                }
                span::blend(destination, source, n, state.blend, state.mask);
                break;
        }
    });
}

void clearRect(Image& target, const PixelRect& rect, Color4B color, ColorMask mask) {
    const PixelRect r = rect.intersection(PixelRect::of(target));
    if (r.empty()) return;
    const uint8_t value[kChannels] = {color.r, color.g, color.b, color.a};
    const bool write[kChannels] = {mask.red, mask.green, mask.blue, mask.alpha};
    for (int y = r.y0; y < r.y1; ++y) {
        uint8_t* p = target.row(y) + r.x0 * kChannels;
        for (int i = 0; i < (r.x1 - r.x0) * kChannels; i += kChannels) {
            for (int k = 0; k < kChannels; ++k) {
                if (write[k]) p[i + k] = value[k];
            }
        }
    }
}

}  // namespace engine
