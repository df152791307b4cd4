#pragma once
// ORPMoveMenu is a further button container of the kit, kept for screens that want a menu
// of their own type: it has the kit's container factories and behaves as a plain menu.

#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "kit/ORPBeganMenu.h"

class ORPArray;

class ORPMoveMenu : public engine::Menu {
public:
    static ORPMoveMenu* create();  // empty
    // create(a, b, c) or create(a, b, c, nullptr): the items up to the first null.
    template <class... More>
    static ORPMoveMenu* create(engine::MenuItem* item, More... more) {
        return kitmenu::makeMenu<ORPMoveMenu>(kitmenu::itemsUntilNull({item, more...}));
    }
    static ORPMoveMenu* createWithItems(engine::MenuItem* item,
                                        const std::vector<engine::MenuItem*>& list);
    static ORPMoveMenu* createWithArray(ORPArray* array);  // every menu item of the array

    ORPMoveMenu() = default;  // for the factories; use them
};
