/*
 * Builds image nodes from a file, a sprite frame or a frame's name, and forwards colour, flip and
 * texture changes to the engine sprite. The placing factories go through imageAdd(file) and the
 * name lookup through imageAddWithSpriteFrame; both paths end in finish(), which settles
 * ownership.
 */
#include "kit/ORPImage.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {
ORPImage* finish(ORPImage* image, bool initialised) {
    if (!initialised) {
        // Plain delete is right here because the autorelease pool has not been given the image
        // yet.
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}
}  // namespace

ORPImage* ORPImage::imageAdd(engine::Node* parent, std::string_view file, float x, float y) {
    ORPImage* image = imageAdd(file);
    if (!image) return nullptr;
    image->setPosition(x, y);
    // A null parent is allowed: the image comes back positioned but unattached.
    if (parent) parent->addChild(image, 0);
    return image;
}

ORPImage* ORPImage::imageAdd(engine::Node* parent, std::string_view file) {
    return imageAdd(parent, file, 0, 0);
}

ORPImage* ORPImage::imageAdd(std::string_view file) {
    auto* image = new ORPImage();
    return finish(image, image->initWithFile(file));
}

ORPImage* ORPImage::imageAddWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* image = new ORPImage();
    return finish(image, image->initWithTexture(frame->texture(), frame->rect()));
}

ORPImage* ORPImage::imageAddWithSpriteFrameName(std::string_view name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        // %s needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string text(name);
        engine::log("Invalid spriteFrameName: %s", text.c_str());
        return nullptr;
    }
    return imageAddWithSpriteFrame(frame);
}

void ORPImage::applyColor(int r, int g, int b) {
    // Clamped, not wrapped: (300, -5, 128) tints as (255, 0, 128).
    setColor({channelFrom(r), channelFrom(g), channelFrom(b)});
}

void ORPImage::applyFlipX(bool flip) {
    setFlipX(flip);
}
void ORPImage::applyFlipY(bool flip) {
    setFlipY(flip);
}

void ORPImage::imageChange(std::string_view file) {
    setTexture(engine::TextureCache::instance().addImage(file));
}
