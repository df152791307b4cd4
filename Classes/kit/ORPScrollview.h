#pragma once
// The slide panel and the menu inside it.
//
// ORPScrollingMenu is the button container of a draggable strip: a button fires only when
// the finger lifts close to where it went down (kTapSlop points, judged in the direction of
// the last move), so dragging the strip does not press buttons. When it fires on a lift it
// records the lift point in getposX and getposY. It registers like any menu.
//
// ORPScroll is the strip: a layer that lines image buttons up in an ORPScrollingMenu, drags
// that menu with a finger inside a band around the strip, flings it on a quick release and
// snaps it back when it was dragged past either end. Each button carries a hidden lock badge
// (at most kMaxLockBadges). It registers ahead of the menus and does not swallow, so the
// strip's buttons see the same touch.

#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "kit/ORPBeganMenu.h"

class ORPArray;
class ORPButtonImage;

class ORPScrollingMenu : public engine::Menu {
public:
    static constexpr float kTapSlop = 15;  // window points

    static ORPScrollingMenu* create();  // empty
    // create(a, b, c) or create(a, b, c, nullptr): the items up to the first null.
    template <class... More>
    static ORPScrollingMenu* create(engine::MenuItem* item, More... more) {
        return kitmenu::makeMenu<ORPScrollingMenu>(kitmenu::itemsUntilNull({item, more...}));
    }
    static ORPScrollingMenu* createWithItems(engine::MenuItem* item,
                                             const std::vector<engine::MenuItem*>& list);
    static ORPScrollingMenu* createWithArray(ORPArray* array);  // every menu item of the array

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Point downPoint() const { return downPoint_; }  // touch-down, then each move
    engine::Point upPoint() const { return upPoint_; }      // the latest lift
    float lastMoveX() const { return lastMoveX_; }          // kept from touch to touch

    ORPScrollingMenu() = default;  // for the factories; use them

private:
    void followFinger(const engine::Touch* touch);
    void fireOnLift(engine::MenuItem* item, engine::Point lift);

    engine::Point downPoint_;
    engine::Point upPoint_;
    float downX_ = 0;
    float upX_ = 0;
    float lastMoveX_ = 0;
};

// Which way a slide panel runs; any other value builds an empty panel.
enum SlideDirection1 : int { SlideVertical = 0, SlideHorizontal = 1 };

class ORPScroll : public engine::Layer {
public:
    static constexpr int kTouchPriority = -150;  // ahead of the menus at -128
    static constexpr int kMaxLockBadges = 200;
    static constexpr int kLockBadgeZ = 10;
    static constexpr float kFlingThreshold = 10;  // points of the last move
    static constexpr float kFlingReach = 3;       // the last move, this many times over
    static constexpr float kFlingSeconds = 0.2f;
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr float kResetSeconds = 0.001f;

    // A panel over items (image buttons, already scaled), padding points apart, whose centre
    // line runs through position; autoreleased, null when it cannot be built.
    static ORPScroll* create(ORPArray* items, int padding, engine::Point position,
                             SlideDirection1 direction);
    bool initWithItems(ORPArray* items, int padding, engine::Point position,
                       SlideDirection1 direction);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    void moveToNextPage();              // snap the strip to its end
    void moveToPreviousPage();          // snap the strip to its start
    void resetPosition();               // back to the start at once
    void applyHidden(bool hidden);      // hide or show the strip
    void touchOff(bool off);            // true: buttons and dragging off; false: both on
    void offScrolling(bool off);        // true: no dragging or flinging
    int fetchCount() const;             // the number of items
    void addLock(int first, int last);  // show badges first..last, counted from 1
    void removeLock(int index);         // hide the badge at index, counted from 0
    void removeLocks();                 // hide every badge

    ORPScrollingMenu* container() const { return container_.get(); }  // what scrolls
    ORPButtonImage* lockBadge(int index) const;  // counted from 0; null when it has none
    float halfLength() const { return halfLength_; }

    ORPScroll() = default;  // for create(); use create()

protected:
    void registerTouches() override;

private:
    bool horizontal() const { return direction_ == SlideHorizontal; }
    bool vertical() const { return direction_ == SlideVertical; }
    bool insideHalfItemBand(engine::Point location) const;
    void addBadges(const std::vector<engine::MenuItem*>& items);
    void layOut();
    void snapTo(engine::Point target, float seconds);
    void releaseHorizontal(engine::Point location);
    void releaseVertical(engine::Point location);

    std::array<ORPButtonImage*, kMaxLockBadges> badges_{};  // children of their items
    int badgeCount_ = 0;
    engine::RefPtr<ORPScrollingMenu> container_;
    engine::Point start_;
    SlideDirection1 direction_ = SlideHorizontal;
    float padding_ = 0;
    float itemWidth_ = 0;
    float itemHeight_ = 0;
    float count_ = 0;
    float halfLength_ = 0;
    float bandLow_ = 0;
    float bandHigh_ = 0;
    engine::Point lastTouch_;
    engine::Point lastDelta_;
    bool touchOff_ = false;
    bool dragging_ = false;
    bool scrollingOff_ = false;
};
