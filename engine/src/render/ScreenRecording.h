#pragma once
// The screen's draws of one frame, kept and then drawn at once in row bands by a small pool
// of threads (the same bytes on any number of them), and summed into a key of everything
// they read, so that a frame which would draw exactly what the frame before drew need not
// be drawn again.

#include <cstdint>
#include <vector>

#include "DrawThreads.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class ScreenRecording {
public:
    explicit ScreenRecording(int threads) : pool_(threads) {}

    int threads() const { return pool_.threads(); }
    void startFrame();  // a new key; nothing of the frame drawn yet

    void fill(const ConvexArea& area, Color4B color, const RasterState& state);
    // drawn is what the bands sample (it may be a resampled copy); asked, the texture's own
    // sampling, and the texture's version go into the key.
    void texture(const ConvexArea& area, const TextureSampling& drawn, const TextureSampling& asked,
                 const Texture& picture, const RasterState& state);
    void clear(Color4B color, const RasterState& state);

    bool empty() const { return draws_.empty(); }
    uint64_t key() const { return key_; }                // of the frame's draws so far
    bool drewPart() const { return drewPart_; }          // some of the frame already landed
    uint64_t drawInto(Image& screen, bool partOfFrame);  // pixels covered; the draws are done
    void discard() { draws_.clear(); }

private:
    enum class Kind : uint8_t { Fill, Textured, Clear };
    struct Draw {
        Kind kind = Kind::Fill;
        ConvexArea area;
        TextureSampling sampling;
        RefPtr<Texture> picture;  // kept alive until drawn
        Color4B color;
        RasterState state;
        int y0 = 0, y1 = 0;  // rows it may touch
    };

    Draw& add(Kind kind, const RasterState& state, int y0, int y1);
    void mix(uint64_t value);
    void mix(double value);
    void mix(const ConvexArea& area);
    void mix(const RasterState& state);
    void mix(Color4B color);
    uint64_t drawBand(Image& screen, int y0, int y1) const;

    DrawThreads pool_;
    std::vector<Draw> draws_;
    std::vector<uint64_t> bandCovered_;
    uint64_t key_ = 0;
    bool drewPart_ = false;
};

}  // namespace engine
