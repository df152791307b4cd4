/*
 * Builds button containers and forwards the kit's names to the engine menu. Each factory ends in
 * make, which returns an autoreleased container or null, so the helpers check for null before they
 * position or attach it.
 */
#include "kit/ORPButton.h"

#include <cstddef>

#include "engine/base/Log.h"
#include "kit/ORPArray.h"
#include "kit/ORPBeganMenu.h"

ORPButton* ORPButton::make(const std::vector<engine::MenuItem*>& items) {
    return kitmenu::makeMenu<ORPButton>(items);
}

ORPButton* ORPButton::addCentred(engine::MenuItem* item, engine::Node* parent) {
    // No position is set here, so the container stays where the engine's init leaves it.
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
    // A null array counts as zero elements, so make still runs, with an empty list.
    const std::size_t count = array ? array->fetchObjectCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto* item = dynamic_cast<engine::MenuItem*>(array->fetchObject(i));
        if (!item) {
            // The logged index is the place in the array, not in the menu: for {a, other, b} it
            // reports 1, and the menu gets a and b.
            engine::log("ORPButton: array element %zu is not a button; left out", i);
            continue;
        }
        items.push_back(item);
    }
    return make(items);
}

ORPButton::~ORPButton() = default;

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
