#pragma once
// The GPU renderer: the same draw calls as the software Renderer, carried out by OpenGL ES
// 2.0, as a phone draws. Textures are uploaded once and again only when their version
// changes; quads are batched by texture and state into one vertex buffer; blend factors go
// to glBlendFunc as they are, the colour mask to glColorMask, the scissor to glScissor.
// Every target (the screen, render textures, pushed images) is a framebuffer object stored
// bottom row first, which is how render textures read (Texture::rowsFromBottom); screen()
// and targetPixels() read them back into images, rows top-down.
//
// Sampling matches the software rasterizer: pixel centres inside the quad are drawn,
// bilinear or nearest per texture (Texture::isAliased), clamped to the quad's texel
// rectangle; premultiplied alpha throughout. Mesh triangles are GL's own, texels
// interpolated perspective-correctly by GL. The software renderer stays the exact
// reference: this one agrees with it within a couple of levels per channel.
//
// A GL context must be current on the engine thread for the renderer's whole life
// (EglContext headless, the window's own in the window); shaders are GLSL ES 1.00.

#include <memory>
#include <span>

#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    // Null, with a log line, when the current context cannot run the renderer's shaders.
    static std::unique_ptr<GlRenderer> create();
    ~GlRenderer() override;

    void beginScene() override;
    void endScene() override;
    Image& screen() override;  // the frame read back, rows top-down
    void flush() override;     // the batch so far goes to GL
    const Image& targetPixels(Texture& texture) override;

    void pushTarget(Texture* texture, float pixelsPerPoint) override;
    void pushTarget(Image& image, float pixelsPerPoint) override;  // read back at popTarget()
    void popTarget() override;
    std::size_t pushedTargets() const override;
    float pixelsPerPoint() const override;
    int targetWidth() const override;
    int targetHeight() const override;

    void setScissor(const Rect& worldRect) override;
    void clearScissor() override;
    void clear(Color4B color) override;

    void drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) override;
    void drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                  std::span<const Point> clipPolygon) override;
    // GL's own triangles, w as clip w: corners snapped as the software renderer snaps them,
    // and centres on shared edges held by the same triangle as there (GL's rule).
    void drawMesh(const TexturedMesh& mesh) override;
    void drawSolidRect(const Rect& area, Color4B color, BlendFunc blend,
                       const AffineTransform& nodeToWorld) override;

    // The window's present: the last frame scaled into the picture rectangle (window pixels,
    // y down) of the default framebuffer, black around it.
    void presentScreen(int windowWidth, int windowHeight, const PixelRect& picture);
    // Premultiplied colour blended over rectangles of the default framebuffer (window
    // pixels, y down), after presentScreen(): the developer's overlay.
    void fillWindowRects(int windowWidth, int windowHeight, std::span<const PixelRect> rects,
                         Color4B color);

    std::size_t gpuPictures() const;  // textures the GPU holds a copy of now

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);
    void drawTextured(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                      std::span<const Point> clipPolygon);

    std::unique_ptr<State> state_;
};

}  // namespace engine
