/*
 * Gathers the menu's items from the arguments or an ORPArray through the kitmenu helpers, then has
 * makeMenu build the ORPMoveMenu.
 */
#include "kit/ORPMoveMenu.h"

ORPMoveMenu* ORPMoveMenu::create() {
    return kitmenu::makeMenu<ORPMoveMenu>({});
}

ORPMoveMenu* ORPMoveMenu::createWithItems(engine::MenuItem* item,
                                          const std::vector<engine::MenuItem*>& list) {
    return kitmenu::makeMenu<ORPMoveMenu>(kitmenu::itemsUntilNull(item, list));
}

ORPMoveMenu* ORPMoveMenu::createWithArray(ORPArray* array) {
    return kitmenu::makeMenu<ORPMoveMenu>(kitmenu::itemsOfArray(array));
}
