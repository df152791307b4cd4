#include "kit/ORPButton.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "kit/ORPArray.h"

namespace {
uint8_t opacityFrom(float a) {
    if (!(a > 0)) return 0;
    return static_cast<uint8_t>(std::min(a, 255.0f));
}
}  // namespace

ORPButton* ORPButton::make(const std::vector<engine::MenuItem*>& items) {
    auto* button = new ORPButton();
    if (!button->initWithItems(items)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ORPButton* ORPButton::addCentred(engine::MenuItem* item, engine::Node* parent) {
    ORPButton* button = make({item});
    if (button && parent) parent->addChild(button);
    return button;
}

ORPButton* ORPButton::addPlaced(engine::MenuItem* item, engine::Node* parent, float x, float y) {
    ORPButton* button = make({item});
    if (!button) return nullptr;
    button->setPosition(x, y);
    if (parent) parent->addChild(button);
    return button;
}

ORPButton* ORPButton::btnAddWithArray(ORPArray* array) {
    std::vector<engine::MenuItem*> items;
    const std::size_t count = array ? array->fetchObjectCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto* item = dynamic_cast<engine::MenuItem*>(array->fetchObject(i));
        if (!item) {
            engine::log("ORPButton: array element %zu is not a button; left out", i);
            continue;
        }
        items.push_back(item);
    }
    return make(items);
}

ORPButton::~ORPButton() = default;

void ORPButton::applyPosition(float x, float y) {
    setPosition(x, y);
}
void ORPButton::applyPositionX(float x) {
    setPositionX(x);
}
void ORPButton::applyPositionY(float y) {
    setPositionY(y);
}
float ORPButton::fetchPositionX() const {
    return position().x;
}
float ORPButton::fetchPositionY() const {
    return position().y;
}
void ORPButton::applyRotation(float angle) {
    setRotation(angle);
}
float ORPButton::fetchRotation() const {
    return rotation();
}
void ORPButton::applyScale(float s) {
    setScale(s);
}
void ORPButton::applyScaleX(float s) {
    setScaleX(s);
}
void ORPButton::applyScaleY(float s) {
    setScaleY(s);
}
float ORPButton::fetchScale() const {
    return scale();
}
float ORPButton::fetchScaleX() const {
    return scaleX();
}
float ORPButton::fetchScaleY() const {
    return scaleY();
}
void ORPButton::applyHidden(bool hidden) {
    setVisible(!hidden);
}
void ORPButton::applyAlpha(float a) {
    setOpacity(opacityFrom(a));
}
float ORPButton::fetchAlpha() const {
    return opacity();
}
void ORPButton::applyTag(int tag) {
    setTag(tag);
}
int ORPButton::fetchTag() const {
    return tag();
}
void ORPButton::applyAction(engine::Action* action) {
    runAction(action);
}
int ORPButton::fetchRunAction() const {
    return static_cast<int>(runningActionCount());
}
void ORPButton::applyAnchorPoint(float x, float y) {
    setAnchorPoint({x, y});
}
void ORPButton::applyIgnoreAnchorePoint(bool ignore) {
    setPositionIsCorner(ignore);
}
bool ORPButton::fetchIgnoreAnchorePoint() const {
    return positionIsCorner();
}
void ORPButton::applyEnabled(bool enabled) {
    setEnabled(enabled);
}
bool ORPButton::fetchEnable() const {
    return isEnabled();
}
void ORPButton::applyTouchEnabled(bool enabled) {
    setTouchEnabled(enabled);
}
bool ORPButton::fetchTouchEnable() const {
    return isTouchEnabled();
}
void ORPButton::addObject(engine::Node* child) {
    addChild(child);
}
float ORPButton::fetchWidth() const {
    return contentSize().width;
}
float ORPButton::fetchHeight() const {
    return contentSize().height;
}
void ORPButton::applyReorder(engine::Node* child, int z) {
    reorderChild(child, z);
}
void ORPButton::alignItemsHorizontallyWithPadding(float padding) {
    Menu::alignItemsHorizontally(padding);
}
void ORPButton::alignItemsHorizontally() {
    Menu::alignItemsHorizontally(0);
}
void ORPButton::alignItemsVerticallyWithPadding(float padding) {
    Menu::alignItemsVertically(padding);
}
void ORPButton::alignItemsVertically() {
    Menu::alignItemsVertically(0);
}
