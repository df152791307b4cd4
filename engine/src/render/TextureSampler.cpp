#include "TextureSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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
constexpr int kMaxRowsFirstColumns = kMaxRowsFirstStep * TextureSampler::kMaxRun + 2;
// A rectangle's rows are cut into the same few runs each (a 640-pixel row into three).
constexpr std::size_t kCachedTables = 4;

int64_t toFixed(double texel) {
    return std::llround(std::clamp(texel, -kMaxTexel, kMaxTexel) * static_cast<double>(kOne));
}

// A perspective coordinate, numerator/q, in 16.16 fixed point as toFixed rounds it. q is
// positive over what is drawn; should it not be, a quotient that is not a number reads texel
// 0 and infinite ones clamp.
int64_t quotientToFixed(double quotient) {
    return toFixed(std::isnan(quotient) ? 0 : quotient);
}

// The same without the library's llround, a call per coordinate that would cost more than
// the rest of the sample: truncation, then up by one from a fraction of a half (exact, as
// |v| <= 2^36 stays far below 2^52), then the sign.
int64_t quotientToFixedInline(double quotient) {
    const double known = std::isnan(quotient) ? 0 : quotient;
    const double v = std::clamp(known, -kMaxTexel, kMaxTexel) * static_cast<double>(kOne);
    const double a = std::abs(v);
    auto whole = static_cast<int64_t>(a);
    whole += static_cast<int64_t>(a - static_cast<double>(whole) >= 0.5);
    return v < 0 ? -whole : whole;
}

// The kernels take sample points in 32-bit fixed point: texel rectangles within this many
// texels fit.
constexpr int kMaxKernelTexels = 1 << 14;

bool isNear(double texel) {
    return std::abs(texel) < kNearTexel;
}

int64_t floorDiv(int64_t x, int64_t d) {  // d > 0
    return x >= 0 ? x / d : -((-x + d - 1) / d);
}

// Narrows [i0, i1) to the i with lo <= a + i·d <= hi.
void narrowToRange(int64_t a, int64_t d, int64_t lo, int64_t hi, int& i0, int& i1) {
    if (d == 0) {
        if (a < lo || a > hi) i1 = i0;
        return;
    }
    if (d < 0) {
        const int64_t flippedLo = -hi;
        hi = -lo;
        lo = flippedLo;
        a = -a;
        d = -d;
    }
    const int64_t first = -floorDiv(a - lo, d);  // ceil((lo - a) / d)
    const int64_t last = floorDiv(hi - a, d);
    i0 = static_cast<int>(std::clamp<int64_t>(first, i0, i1));
    i1 = static_cast<int>(std::clamp<int64_t>(last + 1, i0, i1));
}

}  // namespace

TextureSampler::TextureSampler(const TextureSampling& sampling)
    : s_(sampling), image_(*sampling.texture), kernels_(span::kernels()) {
    const TexelMapping& m = s_.mapping;
    projective_ = !m.isAffine();
    upright_ = !projective_ && m.sy == 0 && m.tx == 0;
    ds_ = toFixed(m.sx);
    dt_ = toFixed(m.tx);
}

// The same values start() gives: with sy and tx zero, their terms add nothing whatever the
// row or column.
TextureSampler::RunStart TextureSampler::uprightStart(int x, double centreY, int n) {
    const TexelMapping& m = s_.mapping;
    const double centreX = x + 0.5;
    AxisStart* s = nullptr;
    for (AxisStart& known : sStarts_) {
        if (known.known && known.x == x && known.n == n) s = &known;
    }
    if (!s) {
        s = &sStarts_[nextS_];
        nextS_ = (nextS_ + 1) % std::size(sStarts_);
        const double sFirst = m.sx * centreX + m.sy * centreY + m.s0;
        *s = {x, n, 0, toFixed(sFirst), isNear(sFirst) && isNear(sFirst + m.sx * n), true};
    }
    if (!tStart_.known || tStart_.centreY != centreY) {
        const double tFirst = m.tx * centreX + m.ty * centreY + m.t0;
        tStart_.centreY = centreY;
        tStart_.at = toFixed(tFirst);
        tStart_.near = isNear(tFirst) && isNear(tFirst + m.tx * n);
        tStart_.known = true;
    }
    return {s->at, tStart_.at, ds_, dt_, s->near && tStart_.near};
}

TextureSampler::RunStart TextureSampler::start(int x, double centreY, int n) const {
    const TexelMapping& m = s_.mapping;
    const double centreX = x + 0.5;
    const double sFirst = m.sx * centreX + m.sy * centreY + m.s0;
    const double tFirst = m.tx * centreX + m.ty * centreY + m.t0;
    // Coordinates are linear along the run, so its ends bound them all; the point one step
    // past the end is taken, as the loops step there too before they stop.
    const bool near =
        isNear(sFirst) && isNear(tFirst) && isNear(sFirst + m.sx * n) && isNear(tFirst + m.tx * n);
    return {toFixed(sFirst), toFixed(tFirst), toFixed(m.sx), toFixed(m.tx), near};
}

// Rows first reads one row of texels wide enough for the whole run.
bool TextureSampler::rowsFirstFits(const RunStart& r, int n) const {
    return !s_.nearest && r.near && r.dt == 0 && std::abs(r.ds) <= kMaxRowsFirstStep * kOne &&
           n <= (kMaxRowsFirstColumns - 2) / kMaxRowsFirstStep;
}

const uint8_t* TextureSampler::run(int x, double centreY, int n, uint8_t* out) {
    if (projective_) {
        projectiveRun(x, centreY, n, out);
        return out;
    }
    const RunStart r = upright_ ? uprightStart(x, centreY, n) : start(x, centreY, n);
    if (const uint8_t* direct = directRow(r.s, r.t, r.ds, r.dt, n)) return direct;
    const auto narrow = [](int64_t v) { return static_cast<int32_t>(v); };
    if (rowsFirstFits(r, n)) {
        bilinearRowsFirst(narrow(r.t), columns(narrow(r.s), narrow(r.ds), n), out);
    } else if (r.near && s_.nearest) {
        nearestRun(narrow(r.s), narrow(r.t), narrow(r.ds), narrow(r.dt), n, out);
    } else if (r.near) {
        bilinearNear(narrow(r.s), narrow(r.t), narrow(r.ds), narrow(r.dt), n, out);
    } else {
        plainRun(x, centreY, n, out);
    }
    return out;
}

void TextureSampler::plainRun(int x, double centreY, int n, uint8_t* out) const {
    if (projective_) return plainProjectiveRun(x, centreY, n, out);
    const RunStart r = start(x, centreY, n);
    if (s_.nearest) {
        nearestRun(r.s, r.t, r.ds, r.dt, n, out);
    } else {
        bilinearRun(r.s, r.t, r.ds, r.dt, n, out);
    }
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
void TextureSampler::nearestAt(I s, I t, uint8_t* out) const {
    const PixelRect& r = s_.texels;
    const int x = std::clamp(static_cast<int>(s >> kFractionBits), r.x0, r.x1 - 1);
    const int y = std::clamp(static_cast<int>(t >> kFractionBits), r.y0, r.y1 - 1);
    std::memcpy(out, image_.row(y) + x * kChannels, kChannels);
}

// s and t are the sample point less half a texel: it sits that far before the texel
// centres it falls between.
template <class I>
void TextureSampler::bilinearAt(I s, I t, uint8_t* out) const {
    const PixelRect& r = s_.texels;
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
    for (int k = 0; k < kChannels; ++k) {
        const uint32_t sum =
            top[x0 + k] * w00 + top[x1 + k] * w10 + bottom[x0 + k] * w01 + bottom[x1 + k] * w11;
        out[k] = static_cast<uint8_t>((sum + kRoundHalf) >> 16);
    }
}

template <class I>
void TextureSampler::nearestRun(I s, I t, I ds, I dt, int n, uint8_t* out) const {
    for (int i = 0; i < n; ++i, s += ds, t += dt)
        nearestAt(s, t, out + i * kChannels);
}

template <class I>
void TextureSampler::bilinearRun(I s, I t, I ds, I dt, int n, uint8_t* out) const {
    s -= static_cast<I>(kHalf);
    t -= static_cast<I>(kHalf);
    for (int i = 0; i < n; ++i, s += ds, t += dt)
        bilinearAt(s, t, out + i * kChannels);
}

// Perspective: s and t of each pixel centre divided by its q, in double, then rounded as
// affine coordinates are; the row's terms are added first, once per run. Every coordinate
// of the run is worked out before any texel is read, so that each loop stays tight.
void TextureSampler::projectiveCoordinates(int x, double centreY, int n, int64_t* s,
                                           int64_t* t) const {
    const TexelMapping& m = s_.mapping;
    const double sRow = m.sy * centreY + m.s0, tRow = m.ty * centreY + m.t0;
    const double qRow = m.qy * centreY + m.q0;
    // The divisions alone first: a loop the compiler runs in vector lanes.
    double quotientS[kMaxRun], quotientT[kMaxRun];
    for (int i = 0; i < n; ++i) {
        const double centreX = x + i + 0.5;
        const double q = m.qx * centreX + qRow;
        quotientS[i] = (m.sx * centreX + sRow) / q;
        quotientT[i] = (m.tx * centreX + tRow) / q;
    }
    for (int i = 0; i < n; ++i) {
        s[i] = quotientToFixedInline(quotientS[i]);
        t[i] = quotientToFixedInline(quotientT[i]);
    }
}

void TextureSampler::projectiveRun(int x, double centreY, int n, uint8_t* out) const {
    int64_t s[kMaxRun], t[kMaxRun];
    projectiveCoordinates(x, centreY, n, s, t);
    if (s_.nearest) {
        for (int i = 0; i < n; ++i)
            nearestAt(s[i], t[i], out + i * kChannels);
        return;
    }
    // Stretches of samples whose four texels all lie in the texel rectangle (most of them)
    // go to the kernel; the others are clamped one by one.
    const PixelRect& r = s_.texels;
    const bool kernelFits = r.x1 <= kMaxKernelTexels && r.y1 <= kMaxKernelTexels;
    const int64_t sLow = int64_t{r.x0} * kOne, sHigh = int64_t{r.x1 - 1} * kOne - 1;
    const int64_t tLow = int64_t{r.y0} * kOne, tHigh = int64_t{r.y1 - 1} * kOne - 1;
    int32_t innerS[kMaxRun], innerT[kMaxRun];
    for (int i = 0; i < n;) {
        int end = i;
        for (; end < n && kernelFits; ++end) {
            const int64_t sp = s[end] - kHalf, tp = t[end] - kHalf;
            if (sp < sLow || sp > sHigh || tp < tLow || tp > tHigh) break;
            innerS[end] = static_cast<int32_t>(sp);
            innerT[end] = static_cast<int32_t>(tp);
        }
        if (end > i) {
            kernels_.bilinearPoints(out + i * kChannels, image_.data(),
                                    static_cast<std::ptrdiff_t>(image_.width()) * kChannels,
                                    innerS + i, innerT + i, end - i);
            i = end;
        } else {
            bilinearAt(s[i] - kHalf, t[i] - kHalf, out + i * kChannels);
            ++i;
        }
    }
}

void TextureSampler::plainProjectiveRun(int x, double centreY, int n, uint8_t* out) const {
    const TexelMapping& m = s_.mapping;
    for (int i = 0; i < n; ++i) {
        const double centreX = x + i + 0.5;
        const double q = m.qx * centreX + (m.qy * centreY + m.q0);
        const int64_t s = quotientToFixed((m.sx * centreX + (m.sy * centreY + m.s0)) / q);
        const int64_t t = quotientToFixed((m.tx * centreX + (m.ty * centreY + m.t0)) / q);
        if (s_.nearest) {
            nearestAt(s, t, out + i * kChannels);
        } else {
            bilinearAt(s - kHalf, t - kHalf, out + i * kChannels);
        }
    }
}

// An axis-aligned draw samples the same columns on every row (the runs of a rectangle start
// at the same x each row), so their texel pairs and weights are worked out once per draw.
const TextureSampler::ColumnTable& TextureSampler::columns(int32_t s, int32_t ds, int n) {
    for (std::size_t i = 0; i < tableCount_; ++i) {
        const ColumnTable& table = tables_[i];
        if (table.s == s && table.ds == ds && table.n == n) return table;
    }
    if (!tables_) tables_ = std::make_unique_for_overwrite<ColumnTable[]>(kCachedTables);
    std::size_t slot = tableCount_;
    if (tableCount_ < kCachedTables) {
        ++tableCount_;
    } else {
        slot = nextTable_;
        nextTable_ = (nextTable_ + 1) % kCachedTables;
    }
    fillColumns(tables_[slot], s, ds, n);
    return tables_[slot];
}

void TextureSampler::fillColumns(ColumnTable& table, int32_t s, int32_t ds, int n) const {
    table.s = s;
    table.ds = ds;
    table.n = n;
    // Sample points sit half a texel before the texel centres they fall between.
    s -= static_cast<int32_t>(kHalf);
    const int32_t sLast = s + ds * (n - 1);
    table.first = std::min(s, sLast) >> kFractionBits;
    table.columns = (std::max(s, sLast) >> kFractionBits) + 2 - table.first;
    for (int i = 0; i < n; ++i, s += ds) {
        const auto fx = static_cast<uint16_t>((s >> 8) & 0xFF);
        table.left[i] = static_cast<uint16_t>(((s >> kFractionBits) - table.first) * kChannels);
        for (int k = 0; k < kChannels; ++k) {
            table.weights[i * 2 * kChannels + 2 * k] = static_cast<uint16_t>(kWeightOne - fx);
            table.weights[i * 2 * kChannels + 2 * k + 1] = fx;
        }
    }
}

// The two rows blended into 16-bit sums, one per texel value, for the table's columns;
// columns outside the texel rectangle repeat its edge, as clamping reads it.
void TextureSampler::blendRows(int32_t t, const ColumnTable& table, uint16_t* sums) const {
    const PixelRect& r = s_.texels;
    t -= static_cast<int32_t>(kHalf);
    const int yi = t >> kFractionBits;
    const auto fy = static_cast<uint32_t>((t >> 8) & 0xFF);
    const uint8_t* top = image_.row(std::clamp(yi, r.y0, r.y1 - 1));
    const uint8_t* bottom = image_.row(std::clamp(yi + 1, r.y0, r.y1 - 1));
    const auto blend = [&](int from, int to, int column) {
        kernels_.blendRows(sums + (from - table.first) * kChannels, top + column * kChannels,
                           bottom + column * kChannels, (to - from) * kChannels, fy);
    };
    // Columns [first, end) read, split at the texel rectangle's sides: before, inside, after.
    const int end = table.first + table.columns;
    const int inside0 = std::clamp(table.first, r.x0, r.x1), inside1 = std::clamp(end, r.x0, r.x1);
    if (inside0 < inside1) blend(inside0, inside1, inside0);
    for (int c = table.first; c < std::min(inside0, end); ++c)
        blend(c, c + 1, r.x0);
    for (int c = std::max(inside1, table.first); c < end; ++c)
        blend(c, c + 1, r.x1 - 1);
}

// An axis-aligned run reads two texture rows only: blend them into one row of 16-bit sums,
// then weigh each column's left and right sums (neighbours there). The same sums as the
// pixel-by-pixel form, so the same results.
void TextureSampler::bilinearRowsFirst(int32_t t, const ColumnTable& table, uint8_t* out) const {
    uint16_t sums[kMaxRowsFirstColumns * kChannels];
    blendRows(t, table, sums);
    kernels_.weighColumns(out, sums, table.left, table.weights, table.n);
}

// A turned or sheared run: the stretch whose four texels all lie in the texel rectangle
// (most of it, for anything but a sliver) needs no clamping and goes to the kernel; the
// ends are sampled pixel by pixel.
void TextureSampler::bilinearNear(int32_t s, int32_t t, int32_t ds, int32_t dt, int n,
                                  uint8_t* out) const {
    const PixelRect& r = s_.texels;
    const int32_t s0 = s - static_cast<int32_t>(kHalf), t0 = t - static_cast<int32_t>(kHalf);
    int i0 = 0, i1 = n;
    narrowToRange(s0, ds, int64_t{r.x0} * kOne, int64_t{r.x1 - 1} * kOne - 1, i0, i1);
    narrowToRange(t0, dt, int64_t{r.y0} * kOne, int64_t{r.y1 - 1} * kOne - 1, i0, i1);
    if (i0 >= i1) return bilinearRun(s, t, ds, dt, n, out);
    bilinearRun(s, t, ds, dt, i0, out);
    kernels_.bilinearInterior(out + i0 * kChannels, image_.data(),
                              static_cast<std::ptrdiff_t>(image_.width()) * kChannels, s0 + i0 * ds,
                              t0 + i0 * dt, ds, dt, i1 - i0);
    bilinearRun(s + i1 * ds, t + i1 * dt, ds, dt, n - i1, out + i1 * kChannels);
}

}  // namespace engine
