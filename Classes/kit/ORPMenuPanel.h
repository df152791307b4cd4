#pragma once
// ORPMenuPanel is a further button container of the kit, kept for screens that want a panel
// of their own type: it has the kit's container factories and behaves as a plain menu.

#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "kit/ORPBeganMenu.h"

class ORPArray;

class ORPMenuPanel : public engine::Menu {
public:
    static ORPMenuPanel* create();  // empty
    // create(a, b, c) or create(a, b, c, nullptr): the items up to the first null.
    template <class... More>
    static ORPMenuPanel* create(engine::MenuItem* item, More... more) {
        return kitmenu::makeMenu<ORPMenuPanel>(kitmenu::itemsUntilNull({item, more...}));
    }
    static ORPMenuPanel* createWithItems(engine::MenuItem* item,
                                         const std::vector<engine::MenuItem*>& list);
    static ORPMenuPanel* createWithArray(ORPArray* array);  // every menu item of the array

    ORPMenuPanel() = default;  // for the factories; use them
};
