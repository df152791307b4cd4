#pragma once
// A render texture is a picture the game draws into: between begin() and end(), nodes
// handed to visitNode() are drawn into its texture instead of the screen, positioned by
// their own transforms as if the texture were the window (their parents' transforms do
// not apply). Its sprite (its only child, centred on the render texture's position) shows
// the content. Drawing happens when asked, not once per frame, so strokes painted into it
// stay. The texture has content-scale pixels per point, like the screen.

#include "engine/base/Color.h"
#include "engine/render/Blend.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Renderer;

class RenderTexture : public Node {
public:
    static constexpr int kMaxSidePoints = 4096;

    // width x height points; null (with a log line) for a side outside 1..kMaxSidePoints.
    static RenderTexture* create(int widthPoints, int heightPoints);
    using Node::init;
    bool init(int widthPoints, int heightPoints);

    void begin();                        // draw into the texture until end()
    void beginWithClear(Color4F color);  // begin, then clear to a straight-alpha colour
    void end();
    void clear(Color4F color);   // clear at once (begin, clear, end)
    void visitNode(Node* node);  // between begin() and end(): draw node and its children
    // The colour write mask for what is drawn until it is set again (a mask pass writes
    // alpha only).
    void setColorMask(ColorMask mask);

    Sprite* sprite() const { return sprite_; }
    Texture* texture() const { return sprite_->texture(); }
    // The content, upright, at the texture's pixel size; read back from the GPU when the
    // GPU renderer drew it. Read render textures' pixels this way, not through texture().
    Image makeImage() const;

    // The renderer every render texture draws with (engine thread only): the one set, else
    // a software renderer of their own.
    static Renderer& drawingRenderer();
    // Render textures draw with this renderer from now on (the GPU one when the frame is
    // drawn with it, so their textures live where the frame samples them); null goes back
    // to the software one. The renderer must outlive its use: set null before it goes.
    static void setDrawingRenderer(Renderer* renderer);

    RenderTexture() = default;  // for create(); use create()

private:
    Sprite* sprite_ = nullptr;  // child
    float pixelsPerPoint_ = 1;
    int openBegins_ = 0;
};

}  // namespace engine
