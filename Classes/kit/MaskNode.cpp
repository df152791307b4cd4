/*
 * Composes an object and a mask sprite in an offscreen texture. initWithObject gives the mask its
 * erasing blend and creates the texture; each later pass opens the texture, draws the object if
 * wanted, cuts with the mask and closes it. Setting another object or mask draws nothing by
 * itself: the old picture stays until one of the mask methods runs.
 */
#include "kit/MaskNode.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Blend.h"

namespace {
constexpr float kCentre = 0.5f;
}  // namespace

MaskNode* MaskNode::createMaskForObject(engine::Node* object, engine::Sprite* mask) {
    auto* node = new MaskNode();
    if (!node->initWithObject(object, mask)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool MaskNode::initWithObject(engine::Node* object, engine::Sprite* mask) {
    // Without either there is nothing to draw or cut with: refuse rather than crash later.
    if (!object) {
        engine::log("MASK: MaskNode initWithObject: Invalid sprite for object");
        return false;
    }
    if (!mask) {
        engine::log("MASK: MaskNode initWithObject: Invalid sprite for mask");
        return false;
    }
    object_ = object;
    mask_ = mask;
    // The blend is set on the sprite itself, so it holds wherever else that sprite is drawn.
    mask_->setBlendFunc(engine::kBlendErase);

    const engine::Size window = engine::Director::instance().winSize();
    masked_ = engine::RenderTexture::create(static_cast<int>(window.width),
                                            static_cast<int>(window.height));
    if (!masked_) return false;  // the render texture logged why
    masked_->sprite()->setBlendFunc(engine::kBlendStraightAlpha);
    masked_->setPosition(window.width * kCentre, window.height * kCentre);
    addChild(masked_.get());
    return true;
}

void MaskNode::drawObject() {
    masked_->visitNode(object_.get());
}

// Runs between the texture's begin and end. Where the object's alpha is 0.8 and the mask's 0.25,
// 0.8 * 0.75 = 0.6 remains.
void MaskNode::cut() {
    // Alpha-only writes with the erase blend multiply the alpha by one minus the mask's.
    masked_->setColorMask(engine::kColorMaskAlphaOnly);
    masked_->visitNode(mask_.get());
    // Without this, the next object drawn would write alpha but no colour.
    masked_->setColorMask(engine::kColorMaskAll);
}

void MaskNode::mask() {
    maskWithClear(0, 0, 0, 0);
}

void MaskNode::maskWithClear(float r, float g, float b, float a) {
    masked_->beginWithClear({r, g, b, a});
    drawObject();
    cut();
    masked_->end();
}

void MaskNode::maskWithoutClear() {
    masked_->begin();
    drawObject();
    cut();
    masked_->end();
}

// Cuts add up: alpha already taken away does not come back, so a mask moved between two calls
// leaves both holes.
void MaskNode::reDrawMask() {
    masked_->begin();
    cut();
    masked_->end();
}

void MaskNode::setObject(engine::Node* object) {
    object_ = object;
}

void MaskNode::setMask(engine::Sprite* mask) {
    mask_ = mask;
    if (mask_) mask_->setBlendFunc(engine::kBlendErase);
}

void MaskNode::setMasked(engine::RenderTexture* masked) {
    masked_ = masked;
}
