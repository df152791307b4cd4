// The kit's two touch menus. The touch-down menu fires a button the moment the finger lands
// and lets the touch go on to the layers beneath; the scrolling menu fires only when the
// finger lifts within 15 points of where it went down, judged along the last move, and
// records the lift point in getposX / getposY.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "kit/ORPBeganMenu.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPScrollview.h"
#include "support/EngineTest.h"

namespace {

using engine::Point;
using engine::TouchPhase;

// Sends single-finger touches to the touch-down menu and the scrolling menu and checks which
// buttons fire, what is highlighted and what is recorded. The fixture supplies a running scene,
// buttons that count their presses and a touch helper that delivers one event per frame. Menus are
// placed at the origin, so button positions and touch points share the same coordinates. Both
// kinds must be back in the Waiting state once a touch is over or has been ignored. getposX and
// getposY are globals, so they are reset around each test and set to -1 where a test must see
// whether they were written.
constexpr const char* kButtonImage = "touch_menu_button.png";

// Counts the touches that reach it as a plain set-based layer.
class LayerBeneath : public engine::Layer {
public:
    static LayerBeneath* create() { return engine::makeAutoreleased<LayerBeneath>(); }
    // Touches are switched on here so that the layer takes part in dispatch. If the base class
    // fails to initialise, the failure is passed on and nothing is enabled.
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Counts calls, not fingers: a set with several touches adds one.
    void touchesBegan(const engine::TouchSet&, engine::Event*) override { ++began; }
    int began = 0;
};

class TouchMenus : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        scene = runScene();
        engine::TextureCache::instance().addImage(engine::Image(200, 60), kButtonImage);
    }
    void TearDown() override {
        resetGameState();
        EngineTest::TearDown();
    }

    // A 200 x 60 button centred at (x, y) of its menu, counting how often it fires.
    ORPButtonImage* button(float x, float y, int& fired) {
        // The image is 200 x 60, so a button centred at (100, 100) covers x 0 to 200 and y 70 to
        // 130. The callback keeps a reference to the caller's counter, which must therefore
        // outlive every touch the button can receive.
        ORPButtonImage* item = ORPButtonImage::imageAdd(kButtonImage, kButtonImage);
        item->setPosition(x, y);
        item->setCallback([&fired](engine::Ref*) { ++fired; });
        return item;
    }

    // A scrolling menu at the window's origin holding one button at (100, 100), entered.
    ORPScrollingMenu* scrollingMenuWithOneButton(int& fired) {
        ORPScrollingMenu* menu = ORPScrollingMenu::create(button(100, 100, fired));
        // With the menu at the origin, the button's place in the menu is also its place in the
        // window, and touches can be aimed at the same numbers.
        menu->setPosition(0, 0);
        scene->addChild(menu);
        frames(1);
        return menu;
    }

    // One touch event at an engine point (y up), dispatched in the next frame.
    void touch(TouchPhase phase, Point at) {
        director().queueTouch(phase, 1, director().convertToView(at));
        frames(1);
    }

    engine::Scene* scene = nullptr;
};

// ---- the touch-down menu ----

TEST_F(TouchMenus, TouchDownFiresAtOnceAndSlidingOnOnlyHighlights) {
    int firedA = 0, firedB = 0;
    ORPButtonImage* a = button(100, 100, firedA);
    ORPButtonImage* b = button(100, 300, firedB);
    // The null marks the end of the list of items. The two zeros are the menu's position, which
    // the check below confirms.
    ORPBeganMenu* menu = ORPBeganMenu::btnAdd(scene, 0, 0, a, b, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), scene);
    EXPECT_EQ(menu->position(), Point(0, 0));

    touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(firedA, 1);
    EXPECT_TRUE(a->isSelected());

    // The point (100, 300) is the centre of b. The highlight moves over to it, but the press was
    // already spent on a when the finger landed.
    touch(TouchPhase::Moved, {100, 300});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    touch(TouchPhase::Ended, {100, 300});
    EXPECT_EQ(firedA, 1);  // sliding off did not take it back
    EXPECT_EQ(firedB, 0);  // and lifting fires nothing
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->state(), engine::Menu::State::Waiting);
}

// The counter must reach 1 on the layer as well as on the button: the menu reacts to the touch
// without keeping it from others.
TEST_F(TouchMenus, TheLayerBeneathStillGetsTheTouchThatFiredTheButton) {
    LayerBeneath* beneath = LayerBeneath::create();
    scene->addChild(beneath);
    int fired = 0;
    ORPBeganMenu::btnAdd(scene, 0, 0, button(100, 100, fired));
    frames(1);

    touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(beneath->began, 1);
}

TEST_F(TouchMenus, EveryListedItemIsAddedUpToANull) {
    int fired = 0;
    ORPBeganMenu* all =
        ORPBeganMenu::create(button(0, 0, fired), button(0, 0, fired), button(0, 0, fired));
    EXPECT_EQ(all->childCount(), 3u);
    // The null ends the list instead of being skipped, so the button after it is dropped and two
    // children remain.
    ORPBeganMenu* cut = ORPBeganMenu::createWithItems(
        button(0, 0, fired), {button(0, 0, fired), nullptr, button(0, 0, fired)});
    EXPECT_EQ(cut->childCount(), 2u);
    EXPECT_EQ(ORPBeganMenu::create()->childCount(), 0u);
    EXPECT_EQ(ORPScrollingMenu::create(button(0, 0, fired), nullptr)->childCount(), 1u);
}

// A menu that cannot take touches ignores them, whichever touch menu it is.
TEST_F(TouchMenus, ADisabledOrHiddenMenuOrOneUnderAHiddenParentIgnoresTouches) {
    enum class Block { Disabled, Hidden, HiddenParent };
    for (Block block : {Block::Disabled, Block::Hidden, Block::HiddenParent}) {
        for (bool scrolling : {false, true}) {
            // Gives each of the six combinations its own number: a hidden scrolling menu, for
            // example, is 1 * 2 + 1 = 3.
            SCOPED_TRACE(static_cast<int>(block) * 2 + scrolling);
            int fired = 0;
            engine::Node* holder = engine::Node::create();
            scene->addChild(holder);
            engine::Menu* menu = nullptr;
            if (scrolling) {
                menu = ORPScrollingMenu::create(button(100, 100, fired));
            } else {
                menu = ORPBeganMenu::create(button(100, 100, fired));
            }
            menu->setPosition(0, 0);
            holder->addChild(menu);
            if (block == Block::Disabled) menu->setEnabled(false);
            if (block == Block::Hidden) menu->setVisible(false);
            // The menu itself stays visible in this case, so it has to look at its parents and not
            // just at its own flag.
            if (block == Block::HiddenParent) holder->setVisible(false);
            frames(1);

            // Both events are needed to cover both kinds: the touch-down menu would fire on the
            // first, the scrolling menu on the second.
            touch(TouchPhase::Began, {100, 100});
            touch(TouchPhase::Ended, {100, 100});
            EXPECT_EQ(fired, 0);
            EXPECT_EQ(menu->state(), engine::Menu::State::Waiting);
            // The button's callback refers to this round's fired, which is about to go out of
            // scope, so the menu must leave the scene before the next round sends touches.
            scene->removeChild(holder);
        }
    }
}

// The handlers are called directly, without a touch having begun, so each menu is still Waiting.
// Every call must log its own line and change nothing, and both kinds use the same wording.
TEST_F(TouchMenus, MovesAndLiftsOfAWaitingMenuLogTheInvalidState) {
    engine::Touch* finger = engine::Touch::create(1, {10, 10});
    const std::vector<std::string> expected = {
        "[Menu ccTouchMoved] -- invalid state",
        "[Menu ccTouchEnded] -- invalid state",
        "[Menu ccTouchCancelled] -- invalid state",
    };
    for (engine::Menu* menu :
         std::vector<engine::Menu*>{ORPBeganMenu::create(), ORPScrollingMenu::create()}) {
        engine::Trace::instance().startCapture();
        menu->touchMoved(finger, nullptr);
        menu->touchEnded(finger, nullptr);
        menu->touchCancelled(finger, nullptr);
        EXPECT_EQ(traced("log"), expected);
        EXPECT_EQ(menu->state(), engine::Menu::State::Waiting);
    }
}

// ---- the scrolling menu ----

struct Lift {
    const char* name;
    std::vector<float> moves;  // x of each move, at y 100
    float upX;
    bool fires;
};

void PrintTo(const Lift& lift, std::ostream* out) {
    *out << lift.name;
}

class ScrollingMenuLift : public TouchMenus, public testing::WithParamInterface<Lift> {};

TEST_P(ScrollingMenuLift, FiresOnlyWhenTheFingerLiftsNearWhereItWentDown) {
    const Lift& lift = GetParam();
    int fired = 0;
    ORPScrollingMenu* menu = scrollingMenuWithOneButton(fired);
    // No touch in this test lifts at -1, so a value of -1 afterwards means that the menu recorded
    // nothing.
    getposX = getposY = -1;

    touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(fired, 0);  // never on touch-down
    for (float x : lift.moves)
        touch(TouchPhase::Moved, {x, 100});
    touch(TouchPhase::Ended, {lift.upX, 100});

    EXPECT_EQ(fired, lift.fires ? 1 : 0);
    EXPECT_EQ(getposX, lift.fires ? lift.upX : -1);
    EXPECT_EQ(getposY, lift.fires ? 100 : -1);
    // The menu's own upPoint is set by every lift, while getposX and getposY change only when the
    // button fires.
    EXPECT_EQ(menu->upPoint(), Point(lift.upX, 100));
    EXPECT_EQ(menu->state(), engine::Menu::State::Waiting);
}

// With the finger down at 100, lifts at 160 and 80 are 60 and 20 points away and fail, while 110,
// 105 and 90 are within 15 and fire. The trip to 180 and back shows that the lift point counts,
// not the distance travelled. All these points lie on the button, so a press that fails does so
// because of the distance alone.
INSTANTIATE_TEST_SUITE_P(Drags, ScrollingMenuLift,
                         testing::Values(Lift{"StillTap", {}, 100, true},
                                         Lift{"RightPastTheSlop", {130, 160}, 160, false},
                                         Lift{"RightWithinTheSlop", {110}, 110, true},
                                         Lift{"RightAndBackNearTheStart", {180, 105}, 105, true},
                                         Lift{"LeftPastTheSlop", {90, 80}, 80, false},
                                         Lift{"LeftWithinTheSlop", {90}, 90, true}),
                         [](const testing::TestParamInfo<Lift>& row) {
                             // The test framework builds the test name from this text, so a row's
                             // name may hold only letters, digits and underscores.
                             return std::string(row.param.name);
                         });

// The second touch has no move of its own, so the 130 kept from the first drag is still the last
// move. It equals the new touch-down point, giving neither a leftward nor a rightward direction:
// the button fires but the lift point is not recorded. A still tap at 100 on a new menu, in the
// rows above, does record it.
TEST_F(TouchMenus, TheLastMoveIsKeptSoATapWhereTheLastDragEndedFiresWithoutRecordingIt) {
    int fired = 0;
    ORPScrollingMenu* menu = scrollingMenuWithOneButton(fired);

    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Moved, {130, 100});
    touch(TouchPhase::Ended, {130, 100});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(menu->lastMoveX(), 130);

    getposX = getposY = -1;
    touch(TouchPhase::Began, {130, 100});
    touch(TouchPhase::Ended, {130, 100});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(getposX, -1);
    EXPECT_EQ(getposY, -1);
}

TEST_F(TouchMenus, ASlideOffEveryButtonFiresNothing) {
    int fired = 0;
    scrollingMenuWithOneButton(fired);

    touch(TouchPhase::Began, {100, 100});
    // This point is above the button, whose top edge is at y 130, so nothing is selected any more.
    // The lift comes at the very point of touch-down, with no move back, and being close is not
    // enough without a selected button.
    touch(TouchPhase::Moved, {100, 300});
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(fired, 0);
}

}  // namespace
