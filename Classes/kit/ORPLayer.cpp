/*
 * Creates layers and passes size, visibility and touch queries to the engine layer. The factories
 * differ only in how they initialise; attach() then deletes a failed layer or autoreleases a good
 * one and adds it to the parent.
 */
#include "kit/ORPLayer.h"

#include "engine/core/Director.h"

namespace {
ORPLayer* attach(ORPLayer* layer, bool initialised, engine::Node* parent) {
    if (!initialised) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    // With a null parent the autoreleased layer is returned unattached, so the caller must add or
    // retain it.
    if (parent) parent->addChild(layer);
    return layer;
}
}  // namespace

ORPLayer* ORPLayer::layerAdd(engine::Node* parent) {
    auto* layer = new ORPLayer();
    return attach(layer, layer->init(), parent);
}

ORPLayer* ORPLayer::layerAdd(engine::Node* parent, int r, int g, int b, int a) {
    const engine::Size window = engine::Director::instance().winSize();
    return layerAdd(parent, r, g, b, a, window.width, window.height);
}

ORPLayer* ORPLayer::layerAdd(engine::Node* parent, int r, int g, int b, int a, float width,
                             float height) {
    auto* layer = new ORPLayer();
    // Each channel is clamped before it is narrowed to a byte: an opacity of 300 becomes 255.
    const engine::Color4B color{channelFrom(r), channelFrom(g), channelFrom(b), channelFrom(a)};
    return attach(layer, layer->initWithColor(color, width, height), parent);
}

bool ORPLayer::checkHidden() const {
    return !isVisible();
}
bool ORPLayer::checkTouchEnabled() const {
    return isTouchEnabled();
}
void ORPLayer::applyContentSize(float width, float height) {
    setContentSize({width, height});
}

engine::Point ORPLayer::ORPconvertToNodeSpace(engine::Point point) const {
    return convertToNodeSpace(point);
}
