/*
 * Turns touches into button presses. A touch that begins on a visible, enabled item is claimed and
 * followed: the highlight moves with it from item to item, and the item highlighted when it ends
 * is activated. The state admits one touch at a time, and selectedItem_ is empty while the touch
 * is off the items. Alignment helpers place the items in a row or a column centred on the menu's
 * origin.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"

namespace engine {

Menu* Menu::create() {
    return makeAutoreleased<Menu>();
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size window = Director::instance().winSize();
    // Layer positions by the corner, so the menu's origin goes to the middle of the window and an
    // item at (0, 0) is centred there, as long as no parent adds an offset.
    setPosition(window.width / 2, window.height / 2);
    for (MenuItem* item : items)
        addItem(item);
    setTouchEnabled(true);
    return true;
}

void Menu::addItem(MenuItem* item, int zOrder) {
    if (item) addChild(item, zOrder);
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> result;
    for (Node* child : children()) {
        // Children that are not menu items are left out; the rest keep their drawing order.
        if (auto* item = dynamic_cast<MenuItem*>(child)) result.push_back(item);
    }
    return result;
}

void Menu::registerTouches() {
    Director::instance().touchDispatcher().addTargetedDelegate(this, kMenuTouchPriority, true);
}

void Menu::alignItemsHorizontally(float padding) {
    const std::vector<MenuItem*> all = items();
    // The loop adds one padding per item, one more than there are gaps, and this start takes it
    // back. Widths 40 and 60 with padding 10 give -10 + 50 + 70 = 110, so x starts at -55 and the
    // centres land at -35 and 25.
    float width = all.empty() ? 0 : -padding;
    for (const MenuItem* item : all)
        width += item->contentSize().width * item->scaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : all) {
        const float scaled = item->contentSize().width * item->scaleX();
        item->setPosition(x + scaled / 2, 0);
        x += scaled + padding;
    }
}

void Menu::alignItemsVertically(float padding) {
    const std::vector<MenuItem*> all = items();
    float height = all.empty() ? 0 : -padding;
    for (const MenuItem* item : all) {
        height += item->contentSize().height * item->scaleY() + padding;
    }
    // Starts at the top and works down, so the first item is the highest. Two items 20 high with
    // padding 10 total 50 and are centred at 15 and -15.
    float y = height / 2;
    for (MenuItem* item : all) {
        const float scaled = item->contentSize().height * item->scaleY();
        item->setPosition(0, y - scaled / 2);
        y -= scaled + padding;
    }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Point location = touch->location();
    for (MenuItem* item : items()) {
        if (!item->isVisible() || !item->isEnabled()) continue;
        // A button scaled to nothing covers nothing (its inverse would map every touch to
        // its origin, which lies on its edge).
        const AffineTransform toWorld = item->nodeToWorldTransform();
        if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) continue;
        // Testing in the item's own space takes its scale, its rotation and those of its parents
        // into account.
        const Point local = toWorld.inverse().apply(location);
        const Size size = item->contentSize();
        if (Rect(0, 0, size.width, size.height).contains(local)) return item;
    }
    return nullptr;
}

bool Menu::canTakeTouch() const {
    if (state_ != State::Waiting || !isVisible() || !enabled_) return false;
    // A hidden ancestor hides the menu without changing the menu's own flag, so the whole chain is
    // checked.
    for (const Node* up = parent(); up; up = up->parent()) {
        if (!up->isVisible()) return false;
    }
    return true;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (!canTakeTouch()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    state_ = State::Tracking;
    selectedItem_->selected();
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    MenuItem* current = itemForTouch(touch);
    // Movement within one item changes nothing. Sliding off clears the selection, and sliding back
    // on selects again.
    if (selectedItem_ == current) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch*, Event*) {
    // Set before the callback runs: after activate() no member is used, so the menu may be gone by
    // then.
    state_ = State::Waiting;
    // Held through its own callback, which may well remove this menu's screen.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch*, Event*) {
    // Drops the highlight without activating the item.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
    state_ = State::Waiting;
}

}  // namespace engine
