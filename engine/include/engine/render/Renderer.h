#pragma once
// The Renderer is what every node draws with. It keeps the drawing state (the stack of
// targets, the colour write mask, the scissor) and turns node-space quads into work for the
// rasterizer. World coordinates are window points, y up; a target maps them to its pixels
// with its own scale (pixels per point), the screen with the director's content scale.
//
// A frame: beginScene() sizes the screen frame buffer to the window and clears it to
// opaque black, the scene draws, endScene() closes the frame. A render texture pushes its
// texture as the target between its begin() and end(); the colour mask is shared by all
// targets (callers set it back after a mask pass), the scissor belongs to the target it was
// set on.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Blend.h"
#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class ResampledPictures;
class ScreenRecording;

// A rectangle of a texture drawn over a rectangle of a node.
struct TexturedQuad {
    const Texture* texture = nullptr;
    Rect textureRect;    // in texels, from the picture's top-left corner, y down
    Rect area;           // where it lands, in node space (points, y up)
    bool flipX = false;  // mirror the picture left to right inside the area
    bool flipY = false;  // mirror it top to bottom
    Color3B color = kWhite;
    uint8_t opacity = 255;
    BlendFunc blend = kBlendPremultiplied;
};

// A corner of a textured triangle mesh as the projection left it: where it lands, and the
// projection's divisor there (1 on the window's plane, below 1 nearer the eye), by which
// texels are interpolated as seen in perspective.
struct MeshVertex {
    Point position;  // world points, y up
    float w = 1;     // > 0
    Point texel;     // texels from the picture's top-left corner, y down (as textureRect)
};

// Triangles of one picture, drawn in order (nearer ones last: nothing sorts them by depth).
struct TexturedMesh {
    const Texture* texture = nullptr;
    std::span<const MeshVertex> vertices;
    std::span<const uint16_t> triangles;  // three vertex indices each
    Rect texels;                          // what sampling clamps to (as textureRect)
    Color3B color = kWhite;
    uint8_t opacity = 255;
    BlendFunc blend = kBlendPremultiplied;
};

class Renderer {
public:
    static constexpr int kMaxClipVertices = ConvexArea::kMaxHalfPlanes - 4;
    static constexpr Color4B kSceneClearColor{0, 0, 0, 255};

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // Frames.
    virtual void beginScene();  // screen sized to the window and cleared; state reset
    virtual void endScene();    // targets left pushed are popped, with a log line
    // The screen frame buffer, every draw so far landed in it: present or snapshot it.
    virtual Image& screen();
    const Image& screen() const { return const_cast<Renderer*>(this)->screen(); }
    // Every draw made so far lands in its target: called before a picture the frame may
    // already have drawn from is changed (a render texture's begin()).
    virtual void flush();
    // The picture of a texture this renderer may have drawn into, for the CPU to read: a
    // renderer that keeps its targets elsewhere (a GPU) copies them back into it first.
    virtual const Image& targetPixels(Texture& texture) {
        return static_cast<const Texture&>(texture).image();
    }

    // Targets. Drawing goes to the top target; the screen lies under them all.
    virtual void pushTarget(Texture* texture, float pixelsPerPoint);  // retained until popped
    virtual void pushTarget(Image& image, float pixelsPerPoint);      // must outlive the push
    virtual void popTarget();                                         // no effect on the screen
    virtual std::size_t pushedTargets() const { return targets_.size() - 1; }  // above the screen
    Image& target();  // where draws go now, for a renderer that draws on this side
    // Of the target drawn to now, whichever renderer holds it.
    virtual float pixelsPerPoint() const { return targets_.back().scale; }
    virtual int targetWidth() const { return targets_.back().image->width(); }
    virtual int targetHeight() const { return targets_.back().image->height(); }

    // State.
    void setColorMask(ColorMask mask) { mask_ = mask; }
    ColorMask colorMask() const { return mask_; }
    // Only pixels whose centres lie inside the rectangle are drawn.
    virtual void setScissor(const Rect& worldRect);
    virtual void clearScissor();  // the whole target again
    std::optional<PixelRect> scissorPixels() const { return targets_.back().scissor; }
    virtual void clear(Color4B color);  // sets the target's pixels, within mask and scissor

    // Drawing, with the node's node-to-world transform. The texture is sampled at the
    // nearest texel when it is aliased, bilinearly otherwise.
    virtual void drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld);
    // Only the part of the quad inside the convex polygon (node space, either winding, at
    // most kMaxClipVertices corners): pie slices and bars of progress timers.
    virtual void drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                          std::span<const Point> clipPolygon);
    // The mesh's triangles, texels interpolated perspective-correctly. Positions are first
    // snapped to 1/256 of a target pixel (as GPUs snap them); a pixel centre on an edge two
    // triangles share is drawn by exactly one of them. Triangles with an index out of range,
    // a w not above kMinMeshW or a coordinate that is not finite are left out.
    static constexpr float kMinMeshW = 1e-3f;
    virtual void drawMesh(const TexturedMesh& mesh);
    // A rectangle of one premultiplied colour.
    virtual void drawSolidRect(const Rect& area, Color4B color, BlendFunc blend,
                               const AffineTransform& nodeToWorld);

    uint64_t pixelsDrawn() const { return pixelsDrawn_; }  // since construction
    // Memory held by large scaled pictures kept resampled, drawn 1:1 while they stay put.
    std::size_t resampledBytes() const;

    // Draws to the screen are recorded and drawn at the end of the frame (or at flush()) in
    // row bands by a pool of this many threads, the caller's among them (1, the default:
    // the caller alone), with the same pixels whatever the number; draws to pushed targets
    // land at once. A frame that begins with the very draws the frame before began with
    // starts from the screen as it stood after them.
    void setDrawThreads(int threads);
    int drawThreads() const;
    // A frame that would draw exactly what the one before drew (the same draws of the same
    // pictures) is not drawn again: the screen keeps its pixels, and frameChanged() says so,
    // so a window need not present it.
    void setSkipsUnchangedFrames(bool skips);
    bool frameChanged() const { return frameChanged_; }  // the last endScene() drew anew

private:
    struct Target {
        Image* image = nullptr;
        float scale = 1;
        RefPtr<Texture> keepAlive;
        std::optional<PixelRect> scissor;
    };
    RasterState rasterState() const;
    bool records() const { return targets_.size() == 1; }  // the screen is the target
    void startRecording();
    void drawTextured(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                      std::span<const Point> clipPolygon);

    Image screen_;
    Image nowhere_;  // the target of a push without a texture: empty, so nothing lands
    std::vector<Target> targets_;
    ColorMask mask_ = kColorMaskAll;
    uint64_t pixelsDrawn_ = 0;
    int threads_ = 1;
    bool skipsUnchanged_ = false;
    bool frameChanged_ = true;
    std::optional<uint64_t> shownKey_;              // the key of the frame the screen holds
    std::unique_ptr<ScreenRecording> recording_;    // the screen's draws of this frame
    std::unique_ptr<ResampledPictures> resampled_;  // of the screen's large scaled draws
};

}  // namespace engine
