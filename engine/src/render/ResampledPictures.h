#pragma once
// Large pictures drawn scaled, kept resampled: a background fitted to the screen is drawn
// every frame at the same place and size, and bilinear resampling is most of the frame's
// cost. A draw whose picture, texel mapping and pixel box are exactly those of the frame
// before is served from the samples kept then, drawn 1:1: the same bytes, since a sample
// depends only on the mapping and the pixel. A draw seen once is only noted, so pictures
// that move (slides, zooms) never pay for a copy they would not reuse.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace engine {

class ResampledPictures {
public:
    static constexpr std::size_t kBudgetBytes = std::size_t{32} << 20;
    static constexpr int64_t kMinPixels = 128 * 128;  // smaller draws are mostly set-up anyway
    static constexpr std::size_t kMaxEntries = 64;    // noted or kept

    // Entries not used in the frame before the one starting are dropped.
    void startFrame();
    // The sampling to draw instead: the kept samples of the box, read 1:1 with the same
    // modulation; the draw's own sampling when it is not one to keep, or not yet kept.
    TextureSampling serve(const TextureSampling& sampling, uint64_t pictureVersion,
                          const PixelRect& box);
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        uint64_t version = 0;
        TexelMapping mapping;
        PixelRect texels, box;
        Image samples;                    // empty while only noted
        std::vector<ColumnSpan> visible;  // per row of samples: where they are not all 0
        uint64_t lastFrame = 0;
    };
    bool matches(const Entry& e, uint64_t version, const TextureSampling& s,
                 const PixelRect& box) const;

    std::vector<std::unique_ptr<Entry>> entries_;  // entries stay put: recorded draws read them
    std::size_t bytes_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace engine
