#pragma once
// ORPBeganMenu is the touch-down button container: it fires a button the moment a finger
// lands on it, for tools that must react on touch-down. It registers at priority 0 without
// swallowing, so the layers beneath still get the same touch. Sliding onto another button
// only highlights it, and lifting the finger fires nothing.
// The item lists of the factories keep the null-terminated call shape, but are typed: every
// item must be a menu item, and a null (the old terminator) ends the list.

#include <initializer_list>
#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

class ORPArray;

namespace kitmenu {

inline constexpr int kTouchDownPriority = 0;

// The items up to the first null, in order.
std::vector<engine::MenuItem*> itemsUntilNull(std::initializer_list<engine::MenuItem*> items);
std::vector<engine::MenuItem*> itemsUntilNull(engine::MenuItem* first,
                                              const std::vector<engine::MenuItem*>& rest);
// The menu items of an array, in order; objects that are not menu items are skipped.
std::vector<engine::MenuItem*> itemsOfArray(ORPArray* array);

// The kit's container factories share one shape: construct as M, init with the items,
// autorelease.
template <class M>
M* makeMenu(const std::vector<engine::MenuItem*>& items) {
    auto* menu = new M();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

}  // namespace kitmenu

class ORPBeganMenu : public engine::Menu {
public:
    static ORPBeganMenu* create();  // empty
    // create(a, b, c) or create(a, b, c, nullptr): the items up to the first null.
    template <class... More>
    static ORPBeganMenu* create(engine::MenuItem* item, More... more) {
        return kitmenu::makeMenu<ORPBeganMenu>(kitmenu::itemsUntilNull({item, more...}));
    }
    static ORPBeganMenu* createWithItems(engine::MenuItem* item,
                                         const std::vector<engine::MenuItem*>& list);
    static ORPBeganMenu* createWithArray(ORPArray* array);  // every menu item of the array
    // Every listed item, placed at (x, y) and added to parent; returned.
    template <class... More>
    static ORPBeganMenu* btnAdd(engine::Node* parent, float x, float y, engine::MenuItem* item,
                                More... more) {
        return place(create(item, more...), parent, x, y);
    }

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    ORPBeganMenu() = default;  // for the factories; use them

protected:
    void registerTouches() override;

private:
    static ORPBeganMenu* place(ORPBeganMenu* menu, engine::Node* parent, float x, float y);
    void followFinger(const engine::Touch* touch);
};
