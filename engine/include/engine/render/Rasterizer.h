#pragma once
// The software rasterizer: fills convex areas of a frame buffer with a solid colour or a
// sampled texture and blends them in. It works in pixels; the Renderer turns nodes, points
// and transforms into the areas and mappings used here.
//
// Pixel space: X to the right, Y down, from the top-left corner of the target. Pixel (x, y)
// covers [x, x + 1) x [y, y + 1) and is drawn when its centre (x + 0.5, y + 0.5) lies in the
// area and in the clip rectangle; edges are not anti-aliased.
//
// Rounding rules, so that tests can state exact values:
//  - modulation: texel·factor/255 per channel, rounded to nearest (see PixelMath.h);
//  - blending: (source·sf + destination·df)/255 in one rounding, clamped to 255;
//  - bilinear weights are quantised to 1/256 of a texel, and the weighted sum of the four
//    texels is rounded to nearest; a sample on a texel centre returns that texel exactly.
// Non-finite coordinates draw nothing.

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/Blend.h"
#include "engine/render/Image.h"

namespace engine {

// A half-open rectangle of whole pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr PixelRect intersection(const PixelRect& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1,
                y1 < o.y1 ? y1 : o.y1};
    }
    static PixelRect of(const Image& image) { return {0, 0, image.width(), image.height()}; }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The points with a·X + b·Y + c >= 0, or > 0 when open.
struct HalfPlane {
    double a = 0, b = 0, c = 0;
    bool open = false;
};

// The intersection of a few half-planes, with a bounding box that limits the rows visited.
class ConvexArea {
public:
    static constexpr int kMaxHalfPlanes = 16;

    [[nodiscard]] bool add(HalfPlane plane);  // false when full or not finite
    void include(double x, double y);         // grow the bounding box to hold this point
    bool isValid() const { return valid_ && count_ > 0 && hasBounds_; }

    int count() const { return count_; }
    const HalfPlane& plane(int i) const { return planes_[i]; }
    double minX() const { return minX_; }
    double minY() const { return minY_; }
    double maxX() const { return maxX_; }
    double maxY() const { return maxY_; }

private:
    HalfPlane planes_[kMaxHalfPlanes];
    int count_ = 0;
    bool valid_ = true;
    bool hasBounds_ = false;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// A map from pixel coordinates to texel coordinates, with t counted in storage rows (top
// row 0): s = (sx·X + sy·Y + s0)/q and t = (tx·X + ty·Y + t0)/q with q = qx·X + qy·Y + q0,
// which must be positive over the area drawn. q is 1 for quads (the map is affine); texels
// seen in perspective (meshes) divide by it per pixel, the quotients rounded to 16.16 fixed
// point as affine coordinates are.
struct TexelMapping {
    double sx = 1, sy = 0, s0 = 0;
    double tx = 0, ty = 1, t0 = 0;
    double qx = 0, qy = 0, q0 = 1;

    constexpr bool isAffine() const { return qx == 0 && qy == 0 && q0 == 1; }
};

// The columns [first, end) of one texture row outside which every texel is 0 in all four
// channels (fully transparent and adding nothing).
struct ColumnSpan {
    int first = 0, end = 0;
};

struct TextureSampling {
    const Image* texture = nullptr;
    TexelMapping mapping;
    PixelRect texels;                    // the texels sampling may read; edges clamp to it
    bool nearest = false;                // nearest texel instead of bilinear
    Color4B factor{255, 255, 255, 255};  // per-channel modulation (PixelMath::modulationFactor)
    bool opaque = false;                 // every texel opaque (Texture::isOpaque)
    // Per texture row, where its texels may add something; null when not known. Used only
    // when the texture is read 1:1 (an integer translation) with a blend that keeps the
    // destination under a zero source, to skip the empty ends of each row.
    const ColumnSpan* visible = nullptr;
};

struct RasterState {
    BlendFunc blend = kBlendPremultiplied;
    ColorMask mask = kColorMaskAll;
    PixelRect clip;  // intersected with the target's bounds
};

// Blend a premultiplied colour over every pixel of the area; returns the pixels covered.
uint64_t fillArea(Image& target, const ConvexArea& area, Color4B color, const RasterState& state);
// Blend the sampled, modulated texture over every pixel of the area; returns the pixels
// covered.
uint64_t drawTexturedArea(Image& target, const ConvexArea& area, const TextureSampling& sampling,
                          const RasterState& state);
// Set every pixel of the rectangle to the colour, honouring the mask (no blending).
void clearRect(Image& target, const PixelRect& rect, Color4B color, ColorMask mask);

}  // namespace engine
