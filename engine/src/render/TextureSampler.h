#pragma once
// Reads the texels under a run of pixels of one row: nearest or bilinear, clamped to the
// texel rectangle, with coordinates in 16.16 fixed point (see Rasterizer.h for the rules).
// One sampler serves one draw: it keeps the column tables of the draw's axis-aligned runs,
// which are the same for every row. A mapping seen in perspective is divided per pixel.

#include <cstdint>
#include <memory>

#include "SpanKernels.h"
#include "engine/render/Rasterizer.h"

namespace engine {

class TextureSampler {
public:
    static constexpr int kFractionBits = 16;
    static constexpr int kMaxRun = 256;  // the longest run one call samples

    explicit TextureSampler(const TextureSampling& sampling);

    // The n samples (n <= kMaxRun) from column x of the row whose centre is centreY: a
    // pointer into the texture when pixel and texel centres coincide, otherwise the samples
    // written to out.
    const uint8_t* run(int x, double centreY, int n, uint8_t* out);
    // The same samples worked out pixel by pixel with no shortcut: what run() must equal.
    void plainRun(int x, double centreY, int n, uint8_t* out) const;

private:
    struct RunStart {
        int64_t s = 0, t = 0, ds = 0, dt = 0;
        bool near = false;  // the whole run fits 32-bit fixed point
    };
    // Where an axis-aligned bilinear run reads along x: the same for every row it is used on.
    struct ColumnTable {
        int32_t s = 0, ds = 0;
        int n = 0;
        int first = 0;    // the leftmost column read, before clamping
        int columns = 0;  // the columns read from first on
        // The first n entries are filled; the rest stay unset, as tiny quads (particles) would
        // spend more on clearing them than on drawing.
        uint16_t left[kMaxRun];         // value offsets from first; the right texel follows
        uint16_t weights[kMaxRun * 8];  // per pixel: the left and right weights, four times over
    };

    // Where a run starts along one axis, kept for the next run that starts alike.
    struct AxisStart {
        int x = 0, n = 0;    // the run (for s)
        double centreY = 0;  // the row (for t)
        int64_t at = 0;
        bool near = false;
        bool known = false;
    };

    RunStart start(int x, double centreY, int n) const;
    RunStart uprightStart(int x, double centreY, int n);
    bool rowsFirstFits(const RunStart& r, int n) const;
    const uint8_t* directRow(int64_t s, int64_t t, int64_t ds, int64_t dt, int n) const;
    template <class I>
    void nearestAt(I s, I t, uint8_t* out) const;
    template <class I>
    void bilinearAt(I s, I t, uint8_t* out) const;
    template <class I>
    void nearestRun(I s, I t, I ds, I dt, int n, uint8_t* out) const;
    template <class I>
    void bilinearRun(I s, I t, I ds, I dt, int n, uint8_t* out) const;
    const ColumnTable& columns(int32_t s, int32_t ds, int n);
    void fillColumns(ColumnTable& table, int32_t s, int32_t ds, int n) const;
    void blendRows(int32_t t, const ColumnTable& table, uint16_t* sums) const;
    void bilinearRowsFirst(int32_t t, const ColumnTable& table, uint8_t* out) const;
    void bilinearNear(int32_t s, int32_t t, int32_t ds, int32_t dt, int n, uint8_t* out) const;
    void projectiveCoordinates(int x, double centreY, int n, int64_t* s, int64_t* t) const;
    void projectiveRun(int x, double centreY, int n, uint8_t* out) const;
    void plainProjectiveRun(int x, double centreY, int n, uint8_t* out) const;

    const TextureSampling& s_;
    const Image& image_;
    const span::Kernels& kernels_;
    // Upright draws: s depends on the run's column alone and t on its row alone, so each is
    // worked out once, not for every run (small sprites and brush stamps are mostly set-up).
    bool upright_ = false;
    bool projective_ = false;  // q varies (or is not 1): coordinates are divided per pixel
    int64_t ds_ = 0, dt_ = 0;
    AxisStart sStarts_[4];
    std::size_t nextS_ = 0;
    AxisStart tStart_;
    std::unique_ptr<ColumnTable[]> tables_;  // a few, made for the first run that needs one
    std::size_t tableCount_ = 0;             // of them in use
    std::size_t nextTable_ = 0;              // the next to reuse once all are in use
};

}  // namespace engine
