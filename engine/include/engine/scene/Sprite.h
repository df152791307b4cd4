#pragma once
// A sprite shows a rectangle of a texture: a whole image file by default. Its content size
// is the rectangle's size (one texel per point: art is drawn at the size it is laid out at),
// anchored at its centre. Colour and opacity modulate the picture; the blend function says
// how it combines with what is under it (premultiplied "over" by default).

#include <string_view>

#include "engine/base/RefPtr.h"
#include "engine/render/Blend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create(std::string_view fileName);               // through the texture cache
    static Sprite* createWithTexture(Texture* texture);             // the whole texture
    static Sprite* createWithTexture(Texture* texture, Rect rect);  // rect in texels
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);       // null for a null frame
    bool init() override;                                           // no texture yet
    bool initWithTexture(Texture* texture, Rect rect);
    bool initWithFile(std::string_view fileName);

    // The picture. setTexture keeps the content size and the texture rectangle, so a swap
    // between pictures of the same size changes nothing else.
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    void setTextureRect(Rect rect);  // and the content size to the rectangle's size
    Rect textureRect() const { return textureRect_; }
    void setDisplayFrame(SpriteFrame* frame);  // texture, rectangle and size of the frame
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Sprite() = default;  // for create(); use create()

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = kBlendPremultiplied;
};

}  // namespace engine
