// The slide panel: a strip of buttons dragged sideways inside a band around it, flung on a
// quick release, snapped back inside its ends, with a hidden lock badge on every button.
// The fixture's items are 96 x 128 design units: 40 x 60 points, 10 points apart, so a
// strip of n items has the half length L = 25 n points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPArray.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPScrollview.h"
#include "support/EngineTest.h"

namespace {

using engine::Point;
using engine::TouchPhase;

// Drives the slide panel with queued touches and stepped frames, then checks where the strip
// rests, which buttons fired and which lock badges show. The fixture registers an item image held
// in memory, builds a panel inside a running scene and sends one touch event per frame. A position
// here is that of the strip's centre, so its resting range runs from the window width minus L up
// to L. A frame lasts 1/60 s, and a release only starts a fling or a snap, so the tests step more
// frames before they read the final position.
constexpr const char* kItemImage = "slide_item.png";
constexpr int kPadding = 10;
constexpr float kStripY = 100;  // the band for dragging is 70 < y < 130
constexpr int kLong = 12;       // L = 300: the strip rests between x 20 and 300
constexpr float kLongL = 300;
constexpr float kWindowWidth = 320;

class SlidePanel : public enginetest::EngineTest {
protected:
    // The game state is reset both here and in TearDown because getposX is a global that a tap
    // writes, and one test's tap must not show up in the next. The image is stored in the cache
    // under the item's name, so imageAdd finds it without a file.
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        scene = runScene();
        engine::TextureCache::instance().addImage(engine::Image(96, 128), kItemImage);
    }
    void TearDown() override {
        resetGameState();
        EngineTest::TearDown();
    }

    // A panel of n items, added to the scene and entered; fired counts button presses.
    ORPScroll* panel(int n, SlideDirection1 direction = SlideHorizontal,
                     Point position = {385 * kWindowWidth / 768, kStripY}) {
        // The array is created with one reference owned by this function. It must stay alive until
        // create has returned, and the release below then gives that reference back.
        auto* items = new ORPArray();
        for (int i = 0; i < n; ++i) {
            ORPButtonImage* item = ORPButtonImage::imageAdd(kItemImage, kItemImage);
            item->setScaleX(320.0f / 768);
            item->setScaleY(480.0f / 1024);
            item->setCallback([this](engine::Ref*) { ++fired; });
            items->setObject(item);
        }
        ORPScroll* made = ORPScroll::create(items, kPadding, position, direction);
        items->release();
        if (made) scene->addChild(made);
        frames(1);
        return made;
    }

    // The queue takes view coordinates while the tests think in engine points, hence the
    // conversion. The touch is delivered by the frame that follows, so every call also moves
    // running actions on by 1/60 s.
    void touch(TouchPhase phase, Point at) {
        director().queueTouch(phase, 1, director().convertToView(at));
        frames(1);
    }
    // Down at the first point, a move to each of the others, up at the last.
    void drag(const std::vector<Point>& path) {
        touch(TouchPhase::Began, path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            touch(TouchPhase::Moved, path[i]);
        touch(TouchPhase::Ended, path.back());
    }
    static float x(const ORPScroll* p) { return p->container()->position().x; }

    engine::Scene* scene = nullptr;
    int fired = 0;
};

// With the centre at L = 300 the strip's left edge lies at x 0. Half of the 10 point gap comes
// before the first item, so its centre is at 5 + 40 / 2 = 25.
TEST_F(SlidePanel, TheStripStartsAtTheLeftEdgeWithEveryBadgeHiddenOnItsItem) {
    ORPScroll* p = panel(kLong);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fetchCount(), kLong);
    EXPECT_FLOAT_EQ(p->halfLength(), kLongL);
    EXPECT_EQ(p->container()->position(), Point(kLongL, kStripY));
    EXPECT_EQ(p->container()->parent(), p);
    const std::vector<engine::Node*>& items = p->container()->children();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kLong));
    EXPECT_FLOAT_EQ(items.front()->convertToWorldSpace({48, 64}).x, 25);  // first centre
    for (int i = 0; i < kLong; ++i) {
        ORPButtonImage* badge = p->lockBadge(i);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->parent(), items[static_cast<std::size_t>(i)]);
        EXPECT_EQ(badge->zOrder(), ORPScroll::kLockBadgeZ);
        EXPECT_EQ(badge->position(), Point(48, 64));
        EXPECT_FALSE(badge->isVisible());
    }
}

TEST_F(SlidePanel, ADragInsideTheBandMovesTheStripWithTheFinger) {
    ORPScroll* p = panel(kLong);
    touch(TouchPhase::Began, {200, kStripY});
    touch(TouchPhase::Moved, {190, kStripY + 20});
    touch(TouchPhase::Moved, {180, kStripY - 20});
    EXPECT_FLOAT_EQ(x(p), kLongL - 20);
    // Leaving the band holds the strip, and the next move inside counts from the last one in.
    touch(TouchPhase::Moved, {100, kStripY + 40});
    EXPECT_FLOAT_EQ(x(p), kLongL - 20);
    // Counted from the last point inside the band, 180, this move is worth -5 and gives 275.
    // Counted from the point outside, 100, it would have pushed the strip 75 to the right.
    touch(TouchPhase::Moved, {175, kStripY});
    EXPECT_FLOAT_EQ(x(p), kLongL - 25);
    touch(TouchPhase::Ended, {175, kStripY});
    EXPECT_EQ(fired, 0);  // a drag does not press the button it started on
}

// The touch starts at y 131, one point above the band, and then runs 60 points left inside it. The
// 30 frames leave time for a fling or snap to show itself if the release had started one.
TEST_F(SlidePanel, ATouchThatBeginsOutsideTheBandNeverDrags) {
    ORPScroll* p = panel(kLong);
    drag({{200, kStripY + 31}, {200, kStripY}, {170, kStripY}, {140, kStripY}});
    frames(30);
    EXPECT_FLOAT_EQ(x(p), kLongL);
}

// One row of the fling test: the length of the final move decides whether a fling follows, and
// endX is where the strip must finally rest.
struct Release {
    const char* name;
    float lastMove;  // points leftwards
    float endX;
};

// Both rows first drag 20 points. A last move of 10 leaves the strip at 300 - 30 = 270 with no
// fling. A last move of 11 releases it at 269 and flings it 3 * 11 = 33 further, to 236. The limit
// therefore lies between 10 and 11 points.
TEST_F(SlidePanel, AQuickReleaseFlingsThreeTimesTheLastMoveWithAnOvershoot) {
    for (const Release& r :
         {Release{"slow", 10, kLongL - 30}, Release{"quick", 11, kLongL - 31 - 33}}) {
        SCOPED_TRACE(r.name);
        ORPScroll* p = panel(kLong);
        drag({{200, kStripY}, {180, kStripY}, {180 - r.lastMove, kStripY}});
        const float released = x(p);
        float lowest = released;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            lowest = std::min(lowest, x(p));
        }
        EXPECT_FLOAT_EQ(x(p), r.endX);
        // The slow row ends exactly where it was released, so there is no overshoot to look for.
        if (r.endX != released) {
            EXPECT_LT(lowest, r.endX);  // back-out goes past, then back
        }
        // The old panel has to leave the scene before the next round, or it would receive that
        // round's touches as well.
        scene->removeChild(p);
    }
}

// The last move, from 180 to 160, is 20 points long and would be quick enough for a fling. Only
// the height of the release, 61 points above the strip's line, prevents it, so the strip stays at
// the 280 reached by the one move inside the band.
TEST_F(SlidePanel, AReleaseOutsideTheWiderBandDoesNotFling) {
    ORPScroll* p = panel(kLong);
    touch(TouchPhase::Began, {200, kStripY});
    touch(TouchPhase::Moved, {180, kStripY});
    touch(TouchPhase::Moved, {160, kStripY + 61});  // out of the band: counted, not followed
    touch(TouchPhase::Ended, {160, kStripY + 61});
    frames(20);
    EXPECT_FLOAT_EQ(x(p), kLongL - 20);
}

// Dragging by 30 takes the strip from 300 to 330, and it must return to 300. Dragging by -300
// takes it to 0, and it must return to 20. Halfway through the snap the centres are therefore at
// 315 and 10.
TEST_F(SlidePanel, DraggedPastEitherEndItSnapsBackInATenthOfASecond) {
    struct Snap {
        const char* name;
        float dragBy;
        float target;
    };
    for (const Snap& s :
         {Snap{"past the start", 30, kLongL}, Snap{"past the end", -300, kWindowWidth - kLongL}}) {
        SCOPED_TRACE(s.name);
        ORPScroll* p = panel(kLong);
        drag({{160, kStripY}, {160 + s.dragBy, kStripY}});
        const float released = x(p);
        frames(3);  // 0.05 s into the linear snap, started by the release: halfway
        EXPECT_NEAR(x(p), (released + s.target) / 2, 1e-3f);
        frames(3);
        EXPECT_FLOAT_EQ(x(p), s.target);
        scene->removeChild(p);
    }
}

// For a short strip the two limits change places: at 75 it is below the lower limit of 320 - 75 =
// 245, and at 245 it is above the upper limit of 75. Each release thus finds it outside its range
// and sends it across to the other side.
TEST_F(SlidePanel, AStripShorterThanTheWindowMovesOnEveryRelease) {
    ORPScroll* p = panel(3);  // L = 75: the ends are x 75 and 245
    EXPECT_FLOAT_EQ(x(p), 75);
    drag({{300, 300}});  // a plain tap, even far from the strip
    frames(10);
    EXPECT_FLOAT_EQ(x(p), kWindowWidth - 75);
    drag({{300, 300}});
    frames(10);
    EXPECT_FLOAT_EQ(x(p), 75);
}

TEST_F(SlidePanel, TouchOffStopsButtonsAndDraggingButAReleaseStillSnaps) {
    ORPScroll* p = panel(3);
    drag({{25, kStripY}});  // the first item, tapped
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(getposX, 25);
    // The tap's release also starts the snap to 245. It is given time to finish, so that the reset
    // below works on a strip at rest.
    frames(10);
    p->resetPosition();
    frames(2);
    EXPECT_FLOAT_EQ(x(p), 75);

    p->touchOff(true);
    drag({{25, kStripY}, {45, kStripY}});
    EXPECT_EQ(fired, 1);
    frames(10);
    // The strip is still short, so the release alone carries it from 75 to 245. This tells the two
    // effects apart: touchOff blocks the drag but not the snap.
    EXPECT_FLOAT_EQ(x(p), kWindowWidth - 75);  // not dragged, but snapped

    p->touchOff(false);
    p->resetPosition();
    frames(2);
    drag({{25, kStripY}});
    EXPECT_EQ(fired, 2);
}

// Two moves of 20 release the strip at 260, and the fling then owes another 3 * 20 = 60. Touches
// are turned off before that distance is covered, yet the strip must still arrive at 200.
TEST_F(SlidePanel, AFlingAlreadyRunningFinishesAfterTouchOff) {
    ORPScroll* p = panel(kLong);
    drag({{200, kStripY}, {180, kStripY}, {160, kStripY}});
    p->touchOff(true);
    frames(20);
    EXPECT_FLOAT_EQ(x(p), kLongL - 40 - 60);
}

// Here the snap is held back too, unlike with touchOff: a release would normally send this short
// strip to 245, but it stays at 75 until scrolling is allowed again.
TEST_F(SlidePanel, OffScrollingHoldsTheStripStill) {
    ORPScroll* p = panel(3);
    p->offScrolling(true);
    drag({{100, kStripY}, {130, kStripY}});
    frames(10);
    EXPECT_FLOAT_EQ(x(p), 75);
    p->offScrolling(false);
    drag({{100, kStripY}});
    frames(10);
    EXPECT_FLOAT_EQ(x(p), kWindowWidth - 75);
}

TEST_F(SlidePanel, HiddenTheStripIgnoresTaps) {
    ORPScroll* p = panel(3);
    p->applyHidden(true);
    EXPECT_FALSE(p->container()->isVisible());
    drag({{25, kStripY}});
    EXPECT_EQ(fired, 0);
}

// Reads one flag per item in strip order. Every badge is dereferenced, so this is only for panels
// of at most kMaxLockBadges items, since items beyond that have a null badge.
std::vector<bool> shownBadges(const ORPScroll* p) {
    std::vector<bool> shown;
    for (int i = 0; i < p->fetchCount(); ++i)
        shown.push_back(p->lockBadge(i)->isVisible());
    return shown;
}

// addLock(2, 3) names the second and third items, which are indices 1 and 2, while removeLock(2)
// takes an index and so hides the third item. Indices -1 and 4 lie just outside a panel of four
// and must be ignored without a message.
TEST_F(SlidePanel, LocksAreShownCountingFromOneAndHiddenCountingFromZero) {
    ORPScroll* p = panel(4);
    p->addLock(2, 3);
    EXPECT_EQ(shownBadges(p), (std::vector<bool>{false, true, true, false}));
    p->removeLock(2);
    EXPECT_EQ(shownBadges(p), (std::vector<bool>{false, true, false, false}));
    p->removeLock(-1);
    p->removeLock(4);
    EXPECT_EQ(shownBadges(p), (std::vector<bool>{false, true, false, false}));
    p->addLock(1, 4);
    p->removeLocks();
    EXPECT_EQ(shownBadges(p), (std::vector<bool>(4, false)));
    for (const std::string& line : traced("log"))
        EXPECT_EQ(line.find("Invalid Number"), std::string::npos);
}

TEST_F(SlidePanel, AnInvalidLockRangeIsReportedAndOnlyItsValidPartShown) {
    struct Range {
        int first, last;
        std::vector<bool> shown;
    };
    // The range is cut to the items 1 to 4: 0..2 shows items 1 and 2, 3..9 shows items 3 and 4,
    // and -5..-1 shows none. Each call gives one message, however many numbers fall outside.
    const Range ranges[] = {
        {0, 2, {true, true, false, false}},
        {3, 9, {false, false, true, true}},
        {-5, -1, {false, false, false, false}},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(engine::formatText("%d..%d", r.first, r.last));
        ORPScroll* p = panel(4);
        // Capturing starts after the panel is built, so the exact comparison below sees only what
        // addLock logs.
        engine::Trace::instance().startCapture();
        p->addLock(r.first, r.last);
        EXPECT_EQ(traced("log"),
                  std::vector<std::string>{"Invalid Number - Please enter valid range"});
        EXPECT_EQ(shownBadges(p), r.shown);
        scene->removeChild(p);
    }
}

TEST_F(SlidePanel, OnlyTheFirst200ItemsGetALockBadge) {
    ORPScroll* p = panel(ORPScroll::kMaxLockBadges + 1);
    EXPECT_EQ(p->fetchCount(), 201);
    EXPECT_NE(p->lockBadge(199), nullptr);
    EXPECT_EQ(p->lockBadge(200), nullptr);
    // The missing badge is also looked for in the tree: the last item must have no child at the
    // badge's z order, not merely a null entry in the lookup.
    const std::vector<engine::Node*>& last = p->container()->children().back()->children();
    EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](const engine::Node* child) {
        return child->zOrder() == ORPScroll::kLockBadgeZ;
    }));
    p->addLock(1, 201);  // a valid range: no message, and nothing past the table
    EXPECT_TRUE(p->lockBadge(199)->isVisible());
    // Index 200 belongs to a real item that has no badge, so this call and removeLocks must both
    // pass over it.
    p->removeLock(200);
    p->removeLocks();
    EXPECT_FALSE(p->lockBadge(0)->isVisible());
}

// The window is 480 points high, so the start is 480 - 420 = 60, and the y passed in, 240, is
// replaced. Dragging down by 30 lowers the centre to 30, past the start, and the snap brings it
// back to 60.
TEST_F(SlidePanel, AVerticalStripStartsAtTheTopAndSnapsBackDownward) {
    ORPScroll* p = panel(12, SlideVertical, {160, 240});  // L = (12 * 60 + 120) / 2 = 420
    EXPECT_EQ(p->container()->position(), Point(160, 480 - 420));
    drag({{160, 200}, {160, 170}});  // dragged down past the start
    EXPECT_FLOAT_EQ(p->container()->position().y, 30);
    frames(10);
    EXPECT_FLOAT_EQ(p->container()->position().y, 60);
}

// The value 2 is neither of the directions used above. The result is a panel without children
// rather than null, and touches and page moves must cope with having no strip to act on.
TEST_F(SlidePanel, AnUnknownDirectionBuildsAnEmptyPanel) {
    ORPScroll* p = panel(3, static_cast<SlideDirection1>(2));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->childCount(), 0u);
    drag({{100, kStripY}, {150, kStripY}});
    p->moveToNextPage();
    frames(10);
    EXPECT_EQ(fired, 0);
}

TEST_F(SlidePanel, ANullItemArrayBuildsNothing) {
    EXPECT_EQ(ORPScroll::create(nullptr, kPadding, {0, 0}, SlideHorizontal), nullptr);
}

}  // namespace
