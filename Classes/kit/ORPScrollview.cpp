/*
 * A strip of menu items that can be dragged along one axis, with a hidden lock badge on the items.
 * Two classes share the work: ORPScrollingMenu highlights and fires items, telling taps from
 * drags, while ORPScroll moves that menu about as its container. Creation measures the items, adds
 * badges, builds the menu and lays it out, in that order, since the layout needs the measurements.
 * A touch then records a start, shifts the container while it stays in the band, and on release
 * snaps to an end or flings.
 */
#include "kit/ORPScrollview.h"

#include <algorithm>
#include <cmath>

#include "GameState.h"
#include "engine/action/Ease.h"
#include "engine/action/Move.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "kit/ORPArray.h"
#include "kit/ORPButtonImage.h"

namespace {

constexpr const char* kLockBadgeImage = "Icon-Small.png";
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

engine::Size window() {
    return engine::Director::instance().winSize();
}

}  // namespace

// ---- ORPScrollingMenu ----

ORPScrollingMenu* ORPScrollingMenu::create() {
    return kitmenu::makeMenu<ORPScrollingMenu>({});
}

ORPScrollingMenu* ORPScrollingMenu::createWithItems(engine::MenuItem* item,
                                                    const std::vector<engine::MenuItem*>& list) {
    return kitmenu::makeMenu<ORPScrollingMenu>(kitmenu::itemsUntilNull(item, list));
}

ORPScrollingMenu* ORPScrollingMenu::createWithArray(ORPArray* array) {
    return kitmenu::makeMenu<ORPScrollingMenu>(kitmenu::itemsOfArray(array));
}

bool ORPScrollingMenu::touchBegan(engine::Touch* touch, engine::Event*) {
    // Recorded before the checks; downX_ keeps the starting x for the whole gesture, while
    // downPoint_ is overwritten by every move.
    downPoint_ = touch->location();
    downX_ = downPoint_.x;
    if (!canTakeTouch()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    state_ = State::Tracking;
    selectedItem_->selected();
    return true;
}

void ORPScrollingMenu::followFinger(const engine::Touch* touch) {
    // Null when the finger is over no item: the highlight goes out, and lifting there fires
    // nothing.
    engine::MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void ORPScrollingMenu::touchMoved(engine::Touch* touch, engine::Event*) {
    // A wrong state is only logged; the move is still handled.
    if (state_ != State::Tracking) engine::logText("[Menu ccTouchMoved] -- invalid state");
    downPoint_ = touch->location();
    lastMoveX_ = downPoint_.x;
    followFinger(touch);
}

void ORPScrollingMenu::fireOnLift(engine::MenuItem* item, engine::Point lift) {
    // b is the x where the touch began, m the x of the last move and e the x of the lift. Pressing
    // at 100, moving to 160 and lifting there gives e - b = 60, which must be below kTapSlop for
    // the item to fire. Moving left to 40 instead gives b - e = 60, under the same limit.
    const float b = downX_;
    const float m = lastMoveX_;
    const float e = upX_;
    // Judged along the last move: a drag that went on past the slop was a drag, one that
    // came back near its start was a tap.
    if (b < m && e - b < kTapSlop) {
        // Stored before activate(), so that the item's callback can already read where the finger
        // lifted.
        getposX = lift.x;
        getposY = lift.y;
        item->activate();
    } else if (b > m && (e == b || b - e < kTapSlop)) {
        getposX = lift.x;
        getposY = lift.y;
        item->activate();
    } else if (m == b) {
        item->activate();
    }
}

void ORPScrollingMenu::touchEnded(engine::Touch* touch, engine::Event*) {
    if (state_ != State::Tracking) engine::logText("[Menu ccTouchEnded] -- invalid state");
    upPoint_ = touch->location();
    upX_ = upPoint_.x;
    // Waiting before the callback, and the item held through it: the callback may well
    // remove this menu's screen.
    state_ = State::Waiting;
    engine::RefPtr<engine::MenuItem> item = std::move(selectedItem_);
    if (!item) return;
    item->unselected();
    fireOnLift(item.get(), upPoint_);
}

void ORPScrollingMenu::touchCancelled(engine::Touch*, engine::Event*) {
    if (state_ != State::Tracking) engine::logText("[Menu ccTouchCancelled] -- invalid state");
    // A cancelled touch only drops the highlight; the item is not activated.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
    state_ = State::Waiting;
}

// ---- ORPScroll: building ----

ORPScroll* ORPScroll::create(ORPArray* items, int padding, engine::Point position,
                             SlideDirection1 direction) {
    auto* panel = new ORPScroll();
    if (!panel->initWithItems(items, padding, position, direction)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool ORPScroll::initWithItems(ORPArray* items, int padding, engine::Point position,
                              SlideDirection1 direction) {
    // The null test comes first, so a missing array fails before the layer is initialised;
    // create() then deletes the panel.
    if (!items || !Layer::init()) return false;
    padding_ = static_cast<float>(padding);
    start_ = position;
    direction_ = direction;
    scrollingOff_ = false;

    const std::vector<engine::MenuItem*> list = kitmenu::itemsOfArray(items);
    const engine::Size win = window();
    // Each pass overwrites the size, so the last item's size stands for all and the items should
    // be equally large. Sizes scale with the window: in a window 384 wide, an item 100 wide counts
    // as 384 / 768 * 100 = 50.
    for (const engine::MenuItem* item : list) {
        itemWidth_ = win.width / kDesignWidth * item->contentSize().width;
        itemHeight_ = win.height / kDesignHeight * item->contentSize().height;
    }
    addBadges(list);
    // Counts every item, including those beyond the badge limit; held as a float for the length
    // arithmetic in layOut().
    count_ = static_cast<float>(list.size());
    container_ = kitmenu::makeMenu<ORPScrollingMenu>(list);
    if (!container_) return false;
    layOut();
    setTouchEnabled(true);
    return true;
}

void ORPScroll::addBadges(const std::vector<engine::MenuItem*>& items) {
    for (engine::MenuItem* item : items) {
        if (badgeCount_ == kMaxLockBadges) {
            engine::log("ORPScroll: only the first %d items get a lock badge", kMaxLockBadges);
            return;
        }
        ORPButtonImage* badge = ORPButtonImage::imageAdd(kLockBadgeImage, kLockBadgeImage);
        if (!badge) continue;
        const engine::Size size = item->contentSize();
        // The centre of the item in its own coordinates: (50, 30) for an item of 100 x 60.
        badge->setPosition(size.width / 2, size.height / 2);
        badge->setVisible(false);
        item->addChild(badge, kLockBadgeZ);
        // badgeCount_ grows only when a slot is filled, so slots 0 to badgeCount_ - 1 hold a
        // badge; lockBadge() and the lock loops rely on this.
        badges_[static_cast<std::size_t>(badgeCount_++)] = badge;
    }
}

void ORPScroll::layOut() {
    const engine::Size win = window();
    if (horizontal()) {
        // Half the strip, with one padding counted per item: 5 items of 100 with padding 20 give
        // (500 + 100) / 2 = 300, and the container's centre goes to x = 300.
        halfLength_ = (count_ * itemWidth_ + count_ * padding_) / 2;
        container_->alignItemsHorizontally(padding_);
        // The strip starts at the window's left edge.
        container_->setPosition(halfLength_, start_.y);
        addChild(container_.get());
    } else if (vertical()) {
        halfLength_ = (count_ * itemHeight_ + count_ * padding_) / 2;
        container_->alignItemsVertically(padding_);
        // The strip starts at the window's top edge.
        container_->setPosition(start_.x, win.height - halfLength_);
        addChild(container_.get());
    }
}

void ORPScroll::registerTouches() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

// ---- ORPScroll: touches ----

bool ORPScroll::insideHalfItemBand(engine::Point location) const {
    // Both bounds are exclusive: with start_.y 200 and an item height of 60, y must lie strictly
    // between 170 and 230.
    if (horizontal()) {
        return start_.y - itemHeight_ / 2 < location.y && location.y < start_.y + itemHeight_ / 2;
    }
    if (vertical()) {
        return start_.x - itemWidth_ / 2 < location.x && location.x < start_.x + itemWidth_ / 2;
    }
    return false;
}

bool ORPScroll::touchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Point location = touch->location();
    if (horizontal()) {
        bandLow_ = start_.y - itemHeight_ / 2;
        bandHigh_ = start_.y + itemHeight_ / 2;
    } else if (vertical()) {
        bandLow_ = start_.x - itemWidth_ / 2;
        bandHigh_ = start_.x + itemWidth_ / 2;
    }
    // Decided afresh by every touch, so a touch that was cancelled mid-drag cannot leave
    // the next one dragging from outside the band.
    dragging_ = insideHalfItemBand(location);
    lastTouch_ = location;
    // Claimed even outside the band; dragging_ alone decides whether moves shift the strip.
    return true;
}

void ORPScroll::touchMoved(engine::Touch* touch, engine::Event*) {
    if (touchOff_ || !dragging_ || scrollingOff_ || !container_) return;
    const engine::Point location = touch->location();
    // Previous minus current, so a finger going right by 12 gives -12. Taken before the band test,
    // so the release still sees a last move that left the band.
    lastDelta_ = lastTouch_ - location;
    // Outside the band both the strip and lastTouch_ stand still; when the finger comes back, the
    // strip catches up the whole distance in one step.
    if (!insideHalfItemBand(location)) return;
    engine::Point at = container_->position();
    if (horizontal()) {
        at.x += location.x - lastTouch_.x;
    } else {
        at.y += location.y - lastTouch_.y;
    }
    container_->setPosition(at);
    lastTouch_ = location;
}

void ORPScroll::releaseHorizontal(engine::Point location) {
    // The release accepts a band twice as wide as the one for dragging: a full item height either
    // side of start_.y.
    bandLow_ = start_.y - itemHeight_;
    bandHigh_ = start_.y + itemHeight_;
    const engine::Point at = container_->position();
    // For a strip longer than the window, the container's x may run from window width -
    // halfLength_ to halfLength_. With a width of 768 and a half length of 500 that is 268 to 500:
    // above 500 a gap shows on the left and the strip returns to its start, below 268 one shows on
    // the right and it goes to its end.
    if (at.x > halfLength_) {
        moveToPreviousPage();
    } else if (at.x < window().width - halfLength_) {
        moveToNextPage();
    } else if (bandLow_ < location.y && location.y < bandHigh_ &&
               std::fabs(lastDelta_.x) > kFlingThreshold) {
        // Subtracting the reversed delta carries the strip on in the finger's direction: a delta
        // of -12 adds 12 * kFlingReach to x.
        const engine::Point target{at.x - kFlingReach * lastDelta_.x, at.y};
        container_->runAction(engine::Ease::create(engine::EaseCurve::BackOut,
                                                   engine::MoveTo::create(kFlingSeconds, target)));
    }
}

void ORPScroll::releaseVertical(engine::Point location) {
    bandLow_ = start_.x - itemWidth_;
    bandHigh_ = start_.x + itemWidth_;
    const engine::Point at = container_->position();
    // Mirrored against the horizontal case, because the strip starts at the top and y grows
    // upwards. Above halfLength_ the gap is at the bottom, so the strip goes to its end; too low,
    // the gap is at the top and it goes back to its start.
    if (at.y > halfLength_) {
        moveToNextPage();
    } else if (at.y < window().height - halfLength_) {
        moveToPreviousPage();
    } else if (bandLow_ < location.x && location.x < bandHigh_ &&
               std::fabs(lastDelta_.y) > kFlingThreshold) {
        const engine::Point target{at.x, at.y - kFlingReach * lastDelta_.y};
        container_->runAction(engine::Ease::create(engine::EaseCurve::BackOut,
                                                   engine::MoveTo::create(kFlingSeconds, target)));
    }
}

void ORPScroll::touchEnded(engine::Touch* touch, engine::Event*) {
    if (!scrollingOff_ && container_) {
        if (horizontal()) {
            releaseHorizontal(touch->location());
        } else if (vertical()) {
            releaseVertical(touch->location());
        }
    }
    // Cleared only after the release step, which reads it for the fling; the next touch starts
    // from zero.
    lastDelta_ = {0, 0};
    dragging_ = false;
}

void ORPScroll::touchCancelled(engine::Touch*, engine::Event*) {
    // No snap or fling here: the strip stays where the drag left it.
    lastDelta_ = {0, 0};
    dragging_ = false;
}

// ---- ORPScroll: operations ----

void ORPScroll::snapTo(engine::Point target, float seconds) {
    if (!container_) return;
    // Linear timing: the snap is a plain move.
    container_->runAction(
        engine::Ease::create(engine::EaseCurve::Linear, engine::MoveTo::create(seconds, target)));
}

// Goes all the way to the start of the strip, whatever its length, not back by one window.
void ORPScroll::moveToPreviousPage() {
    if (horizontal()) snapTo({halfLength_, start_.y}, kSnapSeconds);
    if (vertical()) snapTo({start_.x, window().height - halfLength_}, kSnapSeconds);
}

// The counterpart: goes straight to the far end, with the last item's side at the window's right
// or bottom edge.
void ORPScroll::moveToNextPage() {
    if (horizontal()) snapTo({window().width - halfLength_, start_.y}, kSnapSeconds);
    if (vertical()) snapTo({start_.x, halfLength_}, kSnapSeconds);
}

// Same target as moveToPreviousPage(), but timed by kResetSeconds.
void ORPScroll::resetPosition() {
    if (horizontal()) snapTo({halfLength_, start_.y}, kResetSeconds);
    if (vertical()) snapTo({start_.x, window().height - halfLength_}, kResetSeconds);
}

void ORPScroll::applyHidden(bool hidden) {
    // Hides the strip of items, not the panel node; it needs a panel built by create(), which
    // guarantees a container.
    container_->setVisible(!hidden);
}

void ORPScroll::touchOff(bool off) {
    touchOff_ = off;
    // Stops the items' taps as well as dragging, whereas offScrolling() leaves the taps working.
    if (container_) container_->setTouchEnabled(!off);
    // Ends a drag in progress, so turning touches back on does not resume it halfway.
    if (off) dragging_ = false;
}

void ORPScroll::offScrolling(bool off) {
    scrollingOff_ = off;
}

int ORPScroll::fetchCount() const {
    return static_cast<int>(count_);
}

ORPButtonImage* ORPScroll::lockBadge(int index) const {
    // Indices start at 0 here and in removeLock(), while addLock() takes item numbers from 1:
    // addLock(1, 3) shows badges 0 to 2.
    if (index < 0 || index >= badgeCount_) return nullptr;
    return badges_[static_cast<std::size_t>(index)];
}

void ORPScroll::addLock(int first, int last) {
    // A bad range is logged, then cut to what exists: with 5 badged items, addLock(0, 7) logs and
    // still shows all five badges.
    if (last - 1 > fetchCount() - 1 || first - 1 < 0) {
        engine::logText("Invalid Number - Please enter valid range");
    }
    // Only the part of the range that has badges: the rest would lie past the table.
    for (int number = std::max(first, 1); number <= last && number <= badgeCount_; ++number) {
        badges_[static_cast<std::size_t>(number - 1)]->setVisible(true);
    }
}

void ORPScroll::removeLock(int index) {
    if (ORPButtonImage* badge = lockBadge(index)) badge->setVisible(false);
}

void ORPScroll::removeLocks() {
    for (int i = 0; i < badgeCount_; ++i)
        badges_[static_cast<std::size_t>(i)]->setVisible(false);
}
