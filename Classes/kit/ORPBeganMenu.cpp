/*
 * Builds touch-down menus from item lists and handles their touches. The factories reduce each
 * kind of list to a plain vector and hand it to kitmenu::makeMenu. A touch enters at touchBegan,
 * which fires the button and sets Tracking; touchMoved then only shifts the highlight, and
 * touchEnded or touchCancelled clears selectedItem_ and puts state_ back to Waiting.
 */
#include "kit/ORPBeganMenu.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "kit/ORPArray.h"

namespace kitmenu {

std::vector<engine::MenuItem*> itemsUntilNull(std::initializer_list<engine::MenuItem*> items) {
    std::vector<engine::MenuItem*> result;
    for (engine::MenuItem* item : items) {
        if (!item) break;
        result.push_back(item);
    }
    return result;
}

std::vector<engine::MenuItem*> itemsUntilNull(engine::MenuItem* first,
                                              const std::vector<engine::MenuItem*>& rest) {
    std::vector<engine::MenuItem*> result;
    if (!first) return result;
    result.push_back(first);
    for (engine::MenuItem* item : rest) {
        if (!item) break;
        result.push_back(item);
    }
    return result;
}

std::vector<engine::MenuItem*> itemsOfArray(ORPArray* array) {
    std::vector<engine::MenuItem*> result;
    if (!array) return result;
    for (std::size_t i = 0; i < array->fetchObjectCount(); ++i) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(array->fetchObject(i))) {
            result.push_back(item);
        }
    }
    return result;
}

}  // namespace kitmenu

ORPBeganMenu* ORPBeganMenu::create() {
    return kitmenu::makeMenu<ORPBeganMenu>({});
}

ORPBeganMenu* ORPBeganMenu::createWithItems(engine::MenuItem* item,
                                            const std::vector<engine::MenuItem*>& list) {
    return kitmenu::makeMenu<ORPBeganMenu>(kitmenu::itemsUntilNull(item, list));
}

ORPBeganMenu* ORPBeganMenu::createWithArray(ORPArray* array) {
    return kitmenu::makeMenu<ORPBeganMenu>(kitmenu::itemsOfArray(array));
}

ORPBeganMenu* ORPBeganMenu::place(ORPBeganMenu* menu, engine::Node* parent, float x, float y) {
    // makeMenu returns null when init fails; that null is passed on and parent is left unchanged.
    if (!menu) return nullptr;
    menu->setPosition(x, y);
    if (parent) parent->addChild(menu);
    return menu;
}

void ORPBeganMenu::registerTouches() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(
        this, kitmenu::kTouchDownPriority, false);
}

bool ORPBeganMenu::touchBegan(engine::Touch* touch, engine::Event*) {
    if (!canTakeTouch()) return false;
    selectedItem_ = itemForTouch(touch);
    // A finger that lands beside the buttons leaves before state_ changes, so no tracking starts.
    if (!selectedItem_) return false;
    state_ = State::Tracking;
    // Held through its own callback, which may remove the button or this menu.
    engine::RefPtr<engine::MenuItem> item = selectedItem_;
    item->selected();
    // No member is used after this call, because the callback may have removed the menu.
    item->activate();
    return true;
}

// Moves the highlight to the item under the finger. Sliding from a to b unselects a, stores b and
// selects b; staying on a returns early, so selected() is not repeated with each move. Off the
// buttons the stored item becomes null, which clears the highlight.
void ORPBeganMenu::followFinger(const engine::Touch* touch) {
    engine::MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void ORPBeganMenu::touchMoved(engine::Touch* touch, engine::Event*) {
    if (state_ != State::Tracking) engine::logText("[Menu ccTouchMoved] -- invalid state");
    followFinger(touch);
}

void ORPBeganMenu::touchEnded(engine::Touch*, engine::Event*) {
    if (state_ != State::Tracking) engine::logText("[Menu ccTouchEnded] -- invalid state");
    // The item is null if the finger was lifted off the buttons. Otherwise it is unselected before
    // reset() drops the menu's hold on it.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
    state_ = State::Waiting;
}

void ORPBeganMenu::touchCancelled(engine::Touch*, engine::Event*) {
    if (state_ != State::Tracking) engine::logText("[Menu ccTouchCancelled] -- invalid state");
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
    state_ = State::Waiting;
}
