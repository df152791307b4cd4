// Menus: which item a finger selects, when an item fires, what the menu claims and
// swallows, and how items are laid out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Sends touches to a menu in a running scene and reads the outcome from one shared list. A button
// adds its own name when it fires, and the layer beneath adds a line for a touch that gets
// through, so the list shows both what fired and whether the menu claimed the touch. The list is
// global, so SetUp empties it, and tests that make several attempts clear it between them.
std::vector<std::string> fired;

// A set-based layer under the menu, recording the touches it still gets.
struct Beneath : Layer {
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void touchesBegan(const TouchSet&, Event*) override { fired.push_back("layer began"); }
    void touchesEnded(const TouchSet&, Event*) override { fired.push_back("layer ended"); }
};

class MenuTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fired.clear();
        scene = runScene();
        scene->addChild(makeAutoreleased<Beneath>());
        menu = Menu::create();
        scene->addChild(menu);
        // Two 40 x 20 buttons centred at window (120, 240) and (200, 240).
        left = button("left", {-40, 0});
        right = button("right", {40, 0});
        frames(1);
    }

    MenuItemImage* button(const std::string& name, Point at) {
        Sprite* image = Sprite::createWithTexture(Texture::createBlank(40, 20));
        // The callback captures name by value because it runs long after this function has
        // returned.
        MenuItemImage* item = MenuItemImage::createWithNodes(
            image, nullptr, nullptr, [name](Ref*) { fired.push_back(name); });
        // The position is relative to the menu at (160, 240), so {0, 100} lands at window (160,
        // 340).
        item->setPosition(at);
        menu->addItem(item);
        return item;
    }

    // Window points, y up (the view is y down).
    void touch(TouchPhase phase, float x, float y) {
        // Window y 340 becomes view y 140. The id stays 1, so successive calls describe the same
        // finger, and the frame stepped next delivers the touch.
        director().queueTouch(phase, 1, {x, 480 - y});
        frames(1);
    }

    // These plain pointers own nothing: the scene tree keeps the nodes alive, and they dangle once
    // the menu is destroyed.
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* left = nullptr;
    MenuItemImage* right = nullptr;
};

TEST_F(MenuTest, SitsAtTheWindowCentre) {
    EXPECT_EQ(menu->position(), Point(160, 240));
    // The item's origin is its lower left corner: 160 - 40 - 20 = 100 and 240 - 10 = 230.
    EXPECT_EQ(left->convertToWorldSpace({0, 0}), Point(100, 230));
}

TEST_F(MenuTest, FiresOnReleaseOverTheItemAndSwallowsTheTouch) {
    touch(TouchPhase::Began, 120, 240);
    EXPECT_TRUE(left->isSelected());
    EXPECT_EQ(menu->state(), Menu::State::Tracking);
    touch(TouchPhase::Ended, 121, 241);
    // No "layer" entry may appear, which proves that both the press and the release were
    // swallowed.
    EXPECT_EQ(fired, (std::vector<std::string>{"left"}));
    EXPECT_FALSE(left->isSelected());
    EXPECT_EQ(menu->state(), Menu::State::Waiting);
}

TEST_F(MenuTest, FollowsTheFingerAndFiresWhatItIsLiftedOn) {
    struct Case {
        Point end;
        std::vector<std::string> expected;
    };
    // The left button spans x 100 to 140 and y 230 to 250, and the right one starts at x 180. A
    // release at x 160 hits neither, yet the list stays empty because the touch still belongs to
    // the menu.
    const Case cases[] = {
        {{200, 240}, {"right"}},       // slid onto the other button
        {{160, 240}, {}},              // the gap between them
        {{120, 300}, {}},              // off both
        {{139.5f, 249.5f}, {"left"}},  // the left one's corner region
    };
    for (const Case& c : cases) {
        fired.clear();
        touch(TouchPhase::Began, 120, 240);
        touch(TouchPhase::Moved, c.end.x, c.end.y);
        touch(TouchPhase::Ended, c.end.x, c.end.y);
        EXPECT_EQ(fired, c.expected) << c.end.x << "," << c.end.y;
    }
}

TEST_F(MenuTest, TouchesMissingEveryItemReachTheLayerBeneath) {
    touch(TouchPhase::Began, 300, 400);
    touch(TouchPhase::Ended, 300, 400);
    EXPECT_EQ(fired, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(MenuTest, DisabledInvisibleOrHiddenByAnAncestorTakesNothing) {
    // Returns a copy of the list, so each attempt is judged by its own touches alone.
    const auto tryLeft = [&] {
        fired.clear();
        touch(TouchPhase::Began, 120, 240);
        touch(TouchPhase::Ended, 120, 240);
        return fired;
    };
    const std::vector<std::string> passedOn{"layer began", "layer ended"};
    left->setEnabled(false);
    EXPECT_EQ(tryLeft(), passedOn);
    left->setEnabled(true);
    menu->setEnabled(false);
    EXPECT_EQ(tryLeft(), passedOn);
    menu->setEnabled(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    // Holds a reference while the menu has no parent; otherwise removing it could destroy it
    // before holder takes it.
    RefPtr<Menu> kept(menu);
    menu->removeFromParent(false);
    holder->addChild(menu);
    holder->setVisible(false);
    EXPECT_EQ(tryLeft(), passedOn);
    holder->setVisible(true);
    EXPECT_EQ(tryLeft(), (std::vector<std::string>{"left"}));
}

TEST_F(MenuTest, AButtonScaledToNothingTakesNoTouch) {
    // A zero scale has no inverse, so a touch cannot be mapped back into the button's space. That
    // must count as a miss, even for a point far away.
    left->setScale(0);  // about to grow in
    touch(TouchPhase::Began, 300, 400);
    touch(TouchPhase::Ended, 300, 400);
    touch(TouchPhase::Began, 100, 240);  // its centre
    touch(TouchPhase::Ended, 100, 240);
    EXPECT_EQ(fired, (std::vector<std::string>{"layer began", "layer ended", "layer began",
                                               "layer ended"}));
}

TEST_F(MenuTest, AlignsItemsAroundItsOriginWithPadding) {
    right->setScaleX(2);  // 80 points wide
    // The row starts at -65: left covers -65 to -25 with centre -45, and right covers -15 to 65
    // with centre 25.
    menu->alignItemsHorizontally(10);
    EXPECT_EQ(left->position(), Point(-45, 0));  // total 40 + 10 + 80 = 130
    EXPECT_EQ(right->position(), Point(25, 0));
    // The column starts at the top, at 22, so the first item's centre is 22 - 10 = 12.
    menu->alignItemsVertically(4);
    EXPECT_EQ(left->position(), Point(0, 12));  // total 20 + 4 + 20 = 44
    EXPECT_EQ(right->position(), Point(0, -12));
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
    MenuItemImage* closer = button("closer", {0, 100});
    // Replaces the callback that button installed, so "closer" is never recorded. The menu is
    // removed while it is still handling the release, and must get through that.
    closer->setCallback([this](Ref*) { menu->removeFromParent(); });
    touch(TouchPhase::Began, 160, 340);
    touch(TouchPhase::Ended, 160, 340);  // the menu and its items die here, under ASan
    touch(TouchPhase::Began, 120, 240);
    touch(TouchPhase::Ended, 120, 240);
    // Only the second touch shows up: the menu claimed the first, and no longer covers the left
    // button's old place.
    EXPECT_EQ(fired, (std::vector<std::string>{"layer began", "layer ended"}));
}

}  // namespace
