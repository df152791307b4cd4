/*
 * Shows a rectangle of texels as one quad with the node's colour, opacity and blend. The create
 * functions all end in initWithTexture, which stores the texture and then sets the rectangle; that
 * also sizes the node, and draw fills whatever the content size is by then.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
Rect wholeTexture(const Texture* texture) {
    return texture ? Rect{0, 0, static_cast<float>(texture->width()),
                          static_cast<float>(texture->height())}
                   : Rect{};
}
}  // namespace

Sprite* Sprite::create(std::string_view fileName) {
    auto* sprite = new Sprite();
    if (!sprite->initWithFile(fileName)) {
        // Not autoreleased yet, so the failed sprite is deleted directly; after autorelease() that
        // would release it twice.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect) {
    auto* sprite = new Sprite();
    if (!sprite->initWithTexture(texture, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return createWithTexture(frame->texture(), frame->rect());
}

bool Sprite::init() {
    // With no texture the size is zero and draw returns at once, until a texture and rectangle are
    // set.
    return initWithTexture(nullptr, {});
}

bool Sprite::initWithFile(std::string_view fileName) {
    // The cache never fails: a missing picture becomes its stand-in, logged once.
    Texture* texture = TextureCache::instance().addImage(fileName);
    return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture* texture, Rect rect) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // Rectangle and content size stay as they were, so a texture with another layout needs
    // setTextureRect too.
    texture_ = texture;
}

void Sprite::setTextureRect(Rect rect) {
    textureRect_ = rect;
    // Replaces any size set before: to stretch the picture, set the content size after the
    // rectangle.
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->texture();
    setTextureRect(frame->rect());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rectangle, not the frame object, so two frames cutting the same texels
    // both count as displayed.
    return frame && frame->texture() == texture_.get() && frame->rect() == textureRect_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    TexturedQuad quad;
    quad.texture = texture_.get();
    quad.textureRect = textureRect_;
    quad.area = {0, 0, contentSize().width, contentSize().height};
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    quad.color = color();
    quad.opacity = opacity();
    quad.blend = blend_;
    renderer.drawQuad(quad, nodeToWorld);
}

}  // namespace engine
