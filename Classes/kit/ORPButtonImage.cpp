#include "kit/ORPButtonImage.h"

#include <algorithm>
#include <cstdint>

#include "kit/ORPImage.h"

namespace {
// The kit's alpha and colours are on the 0..255 scale: fractions truncate.
uint8_t levelFrom(float value) {
    if (!(value > 0)) return 0;
    return static_cast<uint8_t>(std::min(value, 255.0f));
}

engine::Node* imageOrNull(std::string_view file) {
    return file.empty() ? nullptr : ORPImage::imageAdd(file);
}
}  // namespace

ORPButtonImage* ORPButtonImage::make(std::string_view normal, std::string_view selected,
                                     std::string_view disabled, Callback callback) {
    auto* button = new ORPButtonImage();
    if (!button->initWithNodes(imageOrNull(normal), imageOrNull(selected), imageOrNull(disabled),
                               std::move(callback))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ORPButtonImage* ORPButtonImage::imageAdd(std::string_view normal, std::string_view selected) {
    return make(normal, selected, {}, {});
}

ORPButtonImage* ORPButtonImage::imageAdd(std::string_view normal, std::string_view selected,
                                         std::string_view disabled) {
    return make(normal, selected, disabled, {});
}

void ORPButtonImage::applyPosition(float x, float y) {
    setPosition(x, y);
}
void ORPButtonImage::applyPositionX(float x) {
    setPositionX(x);
}
void ORPButtonImage::applyPositionY(float y) {
    setPositionY(y);
}
engine::Point ORPButtonImage::fetchPosition() const {
    return position();
}
float ORPButtonImage::fetchPositionX() const {
    return position().x;
}
float ORPButtonImage::fetchPositionY() const {
    return position().y;
}
void ORPButtonImage::applyScale(float s) {
    setScale(s);
}
void ORPButtonImage::applyScaleX(float s) {
    setScaleX(s);
}
void ORPButtonImage::applyScaleY(float s) {
    setScaleY(s);
}
float ORPButtonImage::fetchScale() const {
    return scale();
}
float ORPButtonImage::fetchScaleX() const {
    return scaleX();
}
float ORPButtonImage::fetchScaleY() const {
    return scaleY();
}
void ORPButtonImage::applyHidden(bool hidden) {
    setVisible(!hidden);
}
bool ORPButtonImage::fetchHidden() const {
    return !isVisible();
}
void ORPButtonImage::applyAlpha(float a) {
    setOpacity(levelFrom(a));
}
float ORPButtonImage::fetchAlpha() const {
    return opacity();
}

void ORPButtonImage::applyColor(float r, float g, float b) {
    setColor({levelFrom(r), levelFrom(g), levelFrom(b)});
}

void ORPButtonImage::applyTag(int tag) {
    setTag(tag);
}
int ORPButtonImage::fetchTag() const {
    return tag();
}
void ORPButtonImage::applyAction(engine::Action* action) {
    runAction(action);
}
int ORPButtonImage::fetchRunAction() const {
    return static_cast<int>(runningActionCount());
}
void ORPButtonImage::applyAnchorPoint(float x, float y) {
    setAnchorPoint({x, y});
}
void ORPButtonImage::applyIgnoreAnchorePoint(bool ignore) {
    setPositionIsCorner(ignore);
}
bool ORPButtonImage::fetchIgnoreAnchorePoint() const {
    return positionIsCorner();
}
void ORPButtonImage::changeNormalImage(std::string_view file) {
    setNormalImage(imageOrNull(file));
}

void ORPButtonImage::changeSelectedImage(std::string_view file) {
    setSelectedImage(imageOrNull(file));
}

void ORPButtonImage::applyEnabled(bool enabled) {
    setEnabled(enabled);
}
bool ORPButtonImage::fetchEnable() const {
    return isEnabled();
}
void ORPButtonImage::addObject(engine::Node* child) {
    addChild(child);
}
float ORPButtonImage::fetchWidth() const {
    return contentSize().width;
}
float ORPButtonImage::fetchHeight() const {
    return contentSize().height;
}
void ORPButtonImage::applyReorder(engine::Node* child, int z) {
    reorderChild(child, z);
}
