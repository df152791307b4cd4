#pragma once
// A menu is a layer of buttons that tracks one finger: a touch that goes down on an
// enabled, visible item selects it, moving follows the finger from item to item, and
// lifting the finger on an item fires it. It registers as a targeted touch delegate at
// kMenuTouchPriority and swallows the touches it claims. It is positioned by its corner at
// the window centre, so its items are laid out around (0, 0).
// The touch steps are virtual, for menus that fire on touch-down or tell taps from drags.

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

inline constexpr int kMenuTouchPriority = -128;

class Menu : public Layer {
public:
    enum class State { Waiting, Tracking };

    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item, int zOrder = 0);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State state() const { return state_; }
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    // Side by side (or top to bottom), centred on the menu's origin, padding between.
    void alignItemsHorizontally(float padding = 0);
    void alignItemsVertically(float padding = 0);

    // The enabled, visible item under a touch, or null.
    virtual MenuItem* itemForTouch(const Touch* touch) const;

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;

    Menu() = default;  // for create(); use create()

protected:
    void registerTouches() override;
    // Whether this menu and every ancestor are visible, the menu enabled and waiting.
    bool canTakeTouch() const;
    std::vector<MenuItem*> items() const;

    State state_ = State::Waiting;
    RefPtr<MenuItem> selectedItem_;  // held: a callback may remove it from the menu
    bool enabled_ = true;
};

}  // namespace engine
