#pragma once
// The screen's draws of one frame, kept and then drawn at once in row bands by a small pool
// of threads (the same bytes on any number of them), and summed into a key of everything
// they read, so that a frame which would draw exactly what the frame before drew need not
// be drawn again. The screen as it stood after the draws a frame shared with the frame
// before (the background and everything else that stays put) is kept, and a later frame
// that begins with those very draws starts from it instead of drawing them again.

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

    static constexpr std::size_t kMinKeptDraws = 2;  // the clear and at least one draw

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
    struct Band {
        std::size_t from = 0;    // the first draw drawn; the ones before come from kept_
        std::size_t keepAt = 0;  // keep the rows after this many draws; 0: keep nothing
    };
    uint64_t drawBand(Image& screen, int y0, int y1, const Band& band, uint64_t& keptCovered);
    std::size_t sharedDraws() const;  // leading draws alike in this frame and the one before

    DrawThreads pool_;
    std::vector<Draw> draws_;
    std::vector<uint64_t> bandCovered_, bandKeptCovered_;
    uint64_t key_ = 0;
    bool drewPart_ = false;
    std::vector<uint64_t> keys_, lastKeys_;  // the key after each draw, this frame and the last
    Image kept_;                             // the screen after keptDraws_ draws
    std::size_t keptDraws_ = 0;              // 0: nothing kept
    uint64_t keptKey_ = 0;                   // the key after them
    uint64_t keptCovered_ = 0;               // the pixels they covered
};

}  // namespace engine
