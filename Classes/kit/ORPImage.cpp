#include "kit/ORPImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {
// The kit's alpha is on the 0..255 scale: fractions truncate (0.5 is fully transparent).
uint8_t opacityFrom(float a) {
    if (!(a > 0)) return 0;
    return static_cast<uint8_t>(std::min(a, 255.0f));
}

uint8_t channelFrom(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

ORPImage* finish(ORPImage* image, bool initialised) {
    if (!initialised) {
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
        const std::string text(name);
        engine::log("Invalid spriteFrameName: %s", text.c_str());
        return nullptr;
    }
    return imageAddWithSpriteFrame(frame);
}

void ORPImage::applyPosition(float x, float y) {
    setPosition(x, y);
}
void ORPImage::applyPositionX(float x) {
    setPositionX(x);
}
void ORPImage::applyPositionY(float y) {
    setPositionY(y);
}
engine::Point ORPImage::fetchPosition() const {
    return position();
}
float ORPImage::fetchPositionX() const {
    return position().x;
}
float ORPImage::fetchPositionY() const {
    return position().y;
}
void ORPImage::applyRotation(float angle) {
    setRotation(angle);
}
float ORPImage::fetchRotation() const {
    return rotation();
}
void ORPImage::applyScale(float s) {
    setScale(s);
}
void ORPImage::applyScaleX(float s) {
    setScaleX(s);
}
void ORPImage::applyScaleY(float s) {
    setScaleY(s);
}
float ORPImage::fetchScale() const {
    return scale();
}
float ORPImage::fetchScaleX() const {
    return scaleX();
}
float ORPImage::fetchScaleY() const {
    return scaleY();
}
void ORPImage::applyHidden(bool hidden) {
    setVisible(!hidden);
}
bool ORPImage::fetchHidden() const {
    return !isVisible();
}
void ORPImage::applyAlpha(float a) {
    setOpacity(opacityFrom(a));
}
float ORPImage::fetchAlpha() const {
    return opacity();
}

void ORPImage::applyColor(int r, int g, int b) {
    setColor({channelFrom(r), channelFrom(g), channelFrom(b)});
}

void ORPImage::applyTag(int tag) {
    setTag(tag);
}
int ORPImage::fetchTag() const {
    return tag();
}
void ORPImage::applyAction(engine::Action* action) {
    runAction(action);
}
int ORPImage::fetchRunAction() const {
    return static_cast<int>(runningActionCount());
}
void ORPImage::applyAnchorPoint(float x, float y) {
    setAnchorPoint({x, y});
}
void ORPImage::applyIgnoreAnchorePoint(bool ignore) {
    setPositionIsCorner(ignore);
}
bool ORPImage::fetchIgnoreAnchorePoint() const {
    return positionIsCorner();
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

void ORPImage::addObject(engine::Node* child) {
    addChild(child);
}
float ORPImage::fetchWidth() const {
    return contentSize().width;
}
float ORPImage::fetchHeight() const {
    return contentSize().height;
}
void ORPImage::applyReorder(engine::Node* child, int z) {
    reorderChild(child, z);
}
