/*
 * Turns no items, a first item plus a list, or an ORPArray into one item list and leaves
 * construction to kitmenu::makeMenu.
 */
#include "kit/ORPMenuPanel.h"

ORPMenuPanel* ORPMenuPanel::create() {
    return kitmenu::makeMenu<ORPMenuPanel>({});
}

ORPMenuPanel* ORPMenuPanel::createWithItems(engine::MenuItem* item,
                                            const std::vector<engine::MenuItem*>& list) {
    return kitmenu::makeMenu<ORPMenuPanel>(kitmenu::itemsUntilNull(item, list));
}

ORPMenuPanel* ORPMenuPanel::createWithArray(ORPArray* array) {
    return kitmenu::makeMenu<ORPMenuPanel>(kitmenu::itemsOfArray(array));
}
