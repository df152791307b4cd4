#pragma once
// ORPButton is the game's button container: an engine menu (a layer that tracks one finger
// over its buttons) with the kit's factories and apply/fetch vocabulary (ORPNodeVocabulary);
// it adds no data. btnAdd keeps its item list for the call shape the screens use, but holds
// only the first item: the rest are ignored, as they always were. A trailing nullptr is
// allowed and ignored.

#include <type_traits>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "kit/ORPNodeVocabulary.h"

class ORPArray;

class ORPButton : public ORPNodeVocabulary<engine::Menu> {
public:
    // Further items after the first: buttons or nullptr, never looked at.
    template <class... More>
    static constexpr bool kItemList = (std::is_convertible_v<More, const engine::MenuItem*> && ...);

    // Factories; every one returns an autoreleased container (owned by parent when attached).
    template <class... More>
    requires kItemList<More...>
    static ORPButton* btnAdd(engine::MenuItem* item, engine::Node* parent, float x, float y,
                             More...) {
        return addPlaced(item, parent, x, y);
    }
    template <class... More>  // at the window centre
    requires kItemList<More...>
    static ORPButton* btnAdd(engine::MenuItem* item, engine::Node* parent, More...) {
        return addCentred(item, parent);
    }
    template <class... More>  // at the window centre
    requires kItemList<More...>
    static ORPButton* btnAdd(engine::Node* parent, engine::MenuItem* item, More...) {
        return addCentred(item, parent);
    }
    static ORPButton* btnAddWithArray(ORPArray* array);  // every button of array; not attached

    ~ORPButton() override;

    void applyEnabled(bool enabled);  // a disabled container ignores touches
    bool fetchEnable() const;
    void applyTouchEnabled(bool enabled);  // register with touch dispatch, or leave it
    bool fetchTouchEnable() const;
    void alignItemsHorizontallyWithPadding(float padding);  // side by side around the origin
    void alignItemsHorizontally();
    void alignItemsVerticallyWithPadding(float padding);  // top to bottom around the origin
    void alignItemsVertically();

    ORPButton() = default;  // for the factories; use them

private:
    static ORPButton* make(const std::vector<engine::MenuItem*>& items);
    static ORPButton* addPlaced(engine::MenuItem* item, engine::Node* parent, float x, float y);
    static ORPButton* addCentred(engine::MenuItem* item, engine::Node* parent);
};

static_assert(sizeof(ORPButton) == sizeof(engine::Menu), "a wrapper adds no data");
