#include "kit/ORPLayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Director.h"

namespace {
uint8_t channelFrom(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

ORPLayer* attach(ORPLayer* layer, bool initialised, engine::Node* parent) {
    if (!initialised) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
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
    const engine::Color4B color{channelFrom(r), channelFrom(g), channelFrom(b), channelFrom(a)};
    return attach(layer, layer->initWithColor(color, width, height), parent);
}

void ORPLayer::applyPosition(float x, float y) {
    setPosition(x, y);
}
void ORPLayer::applyPositionX(float x) {
    setPositionX(x);
}
void ORPLayer::applyPositionY(float y) {
    setPositionY(y);
}
engine::Point ORPLayer::fetchPosition() const {
    return position();
}
float ORPLayer::fetchPositionX() const {
    return position().x;
}
float ORPLayer::fetchPositionY() const {
    return position().y;
}
void ORPLayer::applyRotation(float angle) {
    setRotation(angle);
}
float ORPLayer::fetchRotation() const {
    return rotation();
}
void ORPLayer::applyScale(float s) {
    setScale(s);
}
void ORPLayer::applyScaleX(float s) {
    setScaleX(s);
}
void ORPLayer::applyScaleY(float s) {
    setScaleY(s);
}
float ORPLayer::fetchScale() const {
    return scale();
}
float ORPLayer::fetchScaleX() const {
    return scaleX();
}
float ORPLayer::fetchScaleY() const {
    return scaleY();
}
void ORPLayer::applyHidden(bool hidden) {
    setVisible(!hidden);
}
bool ORPLayer::checkHidden() const {
    return !isVisible();
}
void ORPLayer::applyTag(int tag) {
    setTag(tag);
}
int ORPLayer::fetchTag() const {
    return tag();
}
void ORPLayer::applyAction(engine::Action* action) {
    runAction(action);
}
int ORPLayer::fetchRunAction() const {
    return static_cast<int>(runningActionCount());
}
void ORPLayer::applyAnchorPoint(float x, float y) {
    setAnchorPoint({x, y});
}
bool ORPLayer::checkTouchEnabled() const {
    return isTouchEnabled();
}
void ORPLayer::applyContentSize(float width, float height) {
    setContentSize({width, height});
}
void ORPLayer::applyReorder(engine::Node* child, int z) {
    reorderChild(child, z);
}

engine::Point ORPLayer::ORPconvertToNodeSpace(engine::Point point) const {
    return convertToNodeSpace(point);
}
