#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

Renderer* chosenRenderer = nullptr;  // null: the software renderer of render textures
}  // namespace

Renderer& RenderTexture::drawingRenderer() {
    static Renderer software;
    return chosenRenderer ? *chosenRenderer : software;
}

void RenderTexture::setDrawingRenderer(Renderer* renderer) {
    chosenRenderer = renderer;
}

RenderTexture* RenderTexture::create(int widthPoints, int heightPoints) {
    return makeAutoreleased<RenderTexture>(widthPoints, heightPoints);
}

bool RenderTexture::init(int widthPoints, int heightPoints) {
    if (!Node::init()) return false;
    if (widthPoints < 1 || heightPoints < 1 || widthPoints > kMaxSidePoints ||
        heightPoints > kMaxSidePoints) {
        log("SCENE: a render texture of %d x %d points cannot be made", widthPoints, heightPoints);
        return false;
    }
    pixelsPerPoint_ = Director::instance().contentScale();
    const auto pixels = [this](int points) {
        return static_cast<int>(std::lround(static_cast<float>(points) * pixelsPerPoint_));
    };
    Texture* texture = Texture::createBlank(pixels(widthPoints), pixels(heightPoints));
    if (texture->image().empty()) return false;  // the image refused the size, with a log line
    // As render textures always have, the texture reads bottom row first, so a sprite made
    // from it shows the content upright when flipped vertically: the game flips such sprites.
    texture->setRowsFromBottom(true);
    sprite_ = Sprite::createWithTexture(texture);
    sprite_->setFlipY(true);
    // The sprite shows the texels at the render texture's size in points.
    sprite_->setContentSize({static_cast<float>(widthPoints), static_cast<float>(heightPoints)});
    setContentSize(sprite_->contentSize());
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    // Draws of the frame that read this texture must see it as it was before.
    if (Renderer* frame = Director::instance().renderer()) frame->flush();
    drawingRenderer().pushTarget(texture(), pixelsPerPoint_);
    ++openBegins_;
}

void RenderTexture::beginWithClear(Color4F color) {
    begin();
    drawingRenderer().clear(
        premultiplied({toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}));
}

void RenderTexture::end() {
    if (openBegins_ == 0) {
        log("SCENE: render texture end() without begin()");
        return;
    }
    --openBegins_;
    drawingRenderer().popTarget();
}

void RenderTexture::clear(Color4F color) {
    beginWithClear(color);
    end();
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (openBegins_ == 0) {
        log("SCENE: render texture visitNode() outside begin() and end()");
        return;
    }
    node->visit(drawingRenderer(), AffineTransform::identity());
}

void RenderTexture::setColorMask(ColorMask mask) {
    drawingRenderer().setColorMask(mask);
}

Image RenderTexture::makeImage() const {
    return drawingRenderer().targetPixels(*texture());
}

}  // namespace engine
