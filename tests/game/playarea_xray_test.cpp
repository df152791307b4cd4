// The X-ray viewer: its start refuses while any flag of its guard list is raised or another
// page shows; the finger finds the fracture only strictly inside its box, and only once per
// room; the tap joins the bone, the lifted viewer returns a second later and its return
// gives the reward; let go while searching it goes home at once. Drawn, the cover is clear
// inside the window's shape and opaque around it, so the bone shows there on the screen.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GameState.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "kit/ORPImage.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace {

using engine::TouchPhase;
using gametest::GuardCase;

engine::Point designPoint(float x, float y) {
    return PlayArea_1::design(x, y);
}

class XrayGuardTest : public gametest::RoomTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(XrayGuardTest, StartsOnlyWhenNoGuardFlagIsRaised) {
    const GuardCase& c = GetParam();
    PlayArea_1* room = enterTreatment();
    Which_Page = 3;
    if (c.raise) c.raise(*room);
    room->Xray_Action();
    if (c.raise) {
        EXPECT_EQ(room->Xray_Flag, 0);
        EXPECT_FALSE(logged("Xray detected"));
        EXPECT_TRUE(room->Xray_Icon->isVisible());
        EXPECT_EQ(played("x ray.m4a"), 0);
    } else {
        EXPECT_EQ(room->Xray_Flag, 1);
        EXPECT_TRUE(logged("Xray detected"));
        EXPECT_FALSE(room->Xray_Icon->isVisible());
        EXPECT_EQ(played("x ray.m4a"), 1);
        EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel is locked";
        const engine::Point home = designPoint(713, 206);
        EXPECT_FLOAT_EQ(room->Xray_Frame->position().x, home.x);
        EXPECT_FLOAT_EQ(room->Xray_Frame->position().y, home.y);
        const engine::Point bone = designPoint(368, 470);  // patient 4's, the default
        EXPECT_FLOAT_EQ(room->Xray_Bone->position().x, bone.x);
        EXPECT_FLOAT_EQ(room->Xray_Bone->position().y, bone.y);
    }
}

const GuardCase kGuardCases[] = {
    {"Free", nullptr},
    {"OtherPage", [](PlayArea_1&) { Which_Page = 2; }},
    {"Zoom", [](PlayArea_1& r) { r.Zoom_Open = 1; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
    {"Toys", [](PlayArea_1& r) { r.Toy_Flag = 10; }},
    {"Plaster", [](PlayArea_1& r) { r.Plaster_Flag = 1; }},
    {"Oxygen", [](PlayArea_1& r) { r.Oxygen_Flag = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, XrayGuardTest, ::testing::ValuesIn(kGuardCases),
                         gametest::CaseName());

class XrayTest : public gametest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        Character_Selected = 1;
    }

    // The panel on page 3, the viewer taken by a press on its icon.
    PlayArea_1* viewerInHand() {
        PlayArea_1* room = enterTreatmentOnPage(3);
        touchAt(TouchPhase::Began, room->Xray_Icon);
        frames(2);
        EXPECT_EQ(room->Xray_Flag, 1);
        return room;
    }

    // The viewer held over the fracture, the finger still down.
    PlayArea_1* fractureFound() {
        PlayArea_1* room = viewerInHand();
        touchAt(TouchPhase::Moved, designPoint(430, 350));
        EXPECT_EQ(room->Xray_Flag, 2);
        return room;
    }

    // The fracture tapped, then the finger lifted from it.
    PlayArea_1* fractureTappedAndLifted() {
        PlayArea_1* room = fractureFound();
        touchAt(TouchPhase::Ended, designPoint(430, 350));
        touchAt(TouchPhase::Began, room->Fracture_Target);
        EXPECT_EQ(room->Xray_Flag, 3);
        touchAt(TouchPhase::Ended, room->Fracture_Target);
        return room;
    }
};

struct BoxCase {
    const char* name;
    float x, y;  // design units
    bool found;
};

class XrayBoxTest : public XrayTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(XrayBoxTest, TheFractureIsFoundOnlyStrictlyInsideItsBox) {
    const BoxCase& c = GetParam();
    PlayArea_1* room = viewerInHand();
    touchAt(TouchPhase::Moved, designPoint(c.x, c.y));
    if (c.found) {
        EXPECT_EQ(room->Xray_Flag, 2);
        EXPECT_TRUE(room->Tool_In_Use);
        EXPECT_EQ(played("oh no i have a frecture.m4a"), 1);
        const engine::Point snap = designPoint(268, 333);
        EXPECT_FLOAT_EQ(room->Xray_Window->position().x, snap.x);
        EXPECT_FLOAT_EQ(room->Xray_Window->position().y, snap.y);
        EXPECT_FLOAT_EQ(room->Xray_Window->anchorPoint().x, 0.5f);
        EXPECT_LT(room->Hint_Arrow_2->position().x, 1000.0f) << "the arrow over the fracture";
    } else {
        EXPECT_EQ(room->Xray_Flag, 1);
        EXPECT_EQ(played("oh no i have a frecture.m4a"), 0);
        EXPECT_NEAR(room->Xray_Window->position().x, designPoint(c.x, 0).x, 0.01f)
            << "the viewer follows the finger";
    }
}

const BoxCase kBoxCases[] = {
    {"Middle", 430, 350, true},         {"NearLowerLeft", 401, 321, true},
    {"NearUpperRight", 459, 379, true}, {"LeftOfIt", 399, 350, false},
    {"RightOfIt", 461, 350, false},     {"BelowIt", 430, 319, false},
    {"AboveIt", 430, 381, false},       {"FarAway", 600, 700, false},
};

INSTANTIATE_TEST_SUITE_P(Box, XrayBoxTest, ::testing::ValuesIn(kBoxCases), gametest::CaseName());

TEST_F(XrayTest, LiftingTheFingerWhileTheFractureWaitsForItsTapDoesNothing) {
    PlayArea_1* room = fractureFound();
    const engine::Point snapped = room->Xray_Frame->position();
    touchAt(TouchPhase::Ended, designPoint(430, 350));
    frames(60);
    EXPECT_EQ(room->Xray_Flag, 2);
    EXPECT_EQ(room->Xray_Frame->position(), snapped);
}

TEST_F(XrayTest, TheTapJoinsTheBone) {
    PlayArea_1* room = fractureFound();
    touchAt(TouchPhase::Ended, designPoint(430, 350));
    ASSERT_TRUE(showsPicture(room->Xray_Bone, "xray_char_1_broken.png"));
    touchAt(TouchPhase::Began, room->Fracture_Target);
    EXPECT_EQ(room->Xray_Flag, 3);
    EXPECT_TRUE(showsPicture(room->Xray_Bone, "xray_char_1_joint.png"));
    EXPECT_TRUE(room->Xray_Reward_Pending);
    EXPECT_TRUE(room->Xray_Done);
    EXPECT_GT(room->Hint_Arrow_2->position().x, 1000.0f) << "the arrow parked";
}

TEST_F(XrayTest, TheViewerReturnsASecondAfterTheLiftAndItsReturnRewards) {
    PlayArea_1* room = fractureTappedAndLifted();
    const engine::Point snapped = room->Xray_Glass->position();
    runFor(0.95);
    EXPECT_EQ(room->Xray_Glass->position(), snapped) << "still waiting";
    EXPECT_FALSE(Injury_Complete[11]);
    runFor(0.4);  // the wait and the 0.3 s move are over
    EXPECT_EQ(room->Xray_Flag, 0);
    EXPECT_TRUE(Injury_Complete[11]);
    EXPECT_FALSE(room->Xray_Reward_Pending);
    EXPECT_EQ(played("partical.m4a"), 1) << "the praise";
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_TRUE(room->Xray_Icon->isVisible());
    EXPECT_FALSE(room->Xray_Bone->isVisible());
    EXPECT_GT(room->Xray_Cover->position().x, 1000.0f) << "the cover parked";
    EXPECT_FLOAT_EQ(room->Xray_Glass->anchorPoint().x, 0.95f);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the plaster belt takes over";
    EXPECT_EQ(room->Plaster_Flag, 1) << "the belt panel comes in";
}

TEST_F(XrayTest, TheFractureIsFoundOnceOnly) {
    PlayArea_1* room = fractureTappedAndLifted();
    runFor(1.5);
    ASSERT_EQ(room->Xray_Flag, 0);
    room->Plaster_Flag = 0;  // the belt panel would keep the viewer shut
    room->Scrolling_View->SetTouchOff(false);

    touchAt(TouchPhase::Began, room->Xray_Icon);
    frames(2);
    ASSERT_EQ(room->Xray_Flag, 1);
    touchAt(TouchPhase::Moved, designPoint(430, 350));
    EXPECT_EQ(room->Xray_Flag, 1) << "the window still follows";
    EXPECT_EQ(played("oh no i have a frecture.m4a"), 1);
    touchAt(TouchPhase::Ended, designPoint(430, 350));
    runFor(0.5);
    EXPECT_EQ(room->Xray_Flag, 0);
    EXPECT_EQ(played("partical.m4a"), 1) << "no second reward";
}

TEST_F(XrayTest, LetGoWhileSearchingTheViewerGoesHomeAtOnce) {
    PlayArea_1* room = viewerInHand();
    touchAt(TouchPhase::Moved, designPoint(600, 700));
    touchAt(TouchPhase::Ended, designPoint(600, 700));
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    runFor(0.35);
    EXPECT_EQ(room->Xray_Flag, 0);
    EXPECT_TRUE(room->Xray_Icon->isVisible());
    EXPECT_FALSE(Injury_Complete[11]);
    EXPECT_EQ(played("partical.m4a"), 0);
    EXPECT_FALSE(room->Xray_Reward_Pending);
}

// ---- pixels ----

class XrayPixelTest : public XrayTest {
protected:
    // One frame drawn to the screen (only then: drawing every frame is slow).
    const engine::Image& drawFrame() {
        director().setRenderer(&renderer);
        director().drawScene();
        return renderer.screen();
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        XrayTest::TearDown();
    }

    // The pixel under a design point, rows from the top.
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        const engine::Point p = designPoint(x, y);
        return image.pixel(static_cast<int>(p.x), image.height() - 1 - static_cast<int>(p.y));
    }
    static bool near(engine::Color4B a, engine::Color4B b) {
        constexpr int kSlack = 2;
        return std::abs(a.r - b.r) <= kSlack && std::abs(a.g - b.g) <= kSlack &&
               std::abs(a.b - b.b) <= kSlack && a.a == b.a;
    }

    engine::Renderer renderer;
};

// The finger at (430, 650): the window (300 x 240, anchored near its right edge) spans x 145
// to 445 and y 530 to 770, over the top of patient 1's bone (x 149 to 589, y 186 to 746).
TEST_F(XrayPixelTest, TheCoverIsClearInsideTheWindowsShapeAndTheBoneShowsThere) {
    PlayArea_1* room = viewerInHand();
    touchAt(TouchPhase::Moved, designPoint(430, 650));
    ASSERT_EQ(room->Xray_Flag, 1);
    const engine::Image cover = room->Xray_Cover->makeImage();
    ASSERT_EQ(cover.width(), 320);

    EXPECT_EQ(at(cover, 250, 600).a, 0) << "inside the window";
    const engine::Color4B kept = at(cover, 250, 600);
    EXPECT_GT(kept.r + kept.g + kept.b, 0) << "the alpha-only pass keeps the snapshot's colour";
    EXPECT_EQ(at(cover, 400, 700).a, 0) << "inside the window";
    EXPECT_EQ(at(cover, 600, 600).a, 255) << "beside the window";
    EXPECT_EQ(at(cover, 300, 450).a, 255) << "below the window";
    EXPECT_EQ(at(cover, 150, 535).a, 255) << "in the window's box, outside its rounded corner";

    // The frame and the glass lie over the window on the screen; set aside, the bone shows.
    room->Xray_Frame->setVisible(false);
    room->Xray_Glass->setVisible(false);
    const engine::Image& screen = drawFrame();
    const engine::Color4B bone{0xEC, 0xEF, 0xF1, 255};
    EXPECT_TRUE(near(at(screen, 250, 600), bone)) << "the bone through the window";
    EXPECT_TRUE(near(at(screen, 200, 720), bone));
    EXPECT_FALSE(near(at(screen, 300, 450), bone)) << "the bone is covered outside it";
    EXPECT_EQ(at(screen, 300, 450), at(cover, 300, 450)) << "there the snapshot shows";
}

TEST_F(XrayPixelTest, TheWindowFollowsTheFingerOnEveryMove) {
    PlayArea_1* room = viewerInHand();
    touchAt(TouchPhase::Moved, designPoint(430, 650));
    ASSERT_EQ(at(room->Xray_Cover->makeImage(), 250, 600).a, 0);
    touchAt(TouchPhase::Moved, designPoint(700, 650));
    const engine::Image cover = room->Xray_Cover->makeImage();
    EXPECT_EQ(at(cover, 250, 600).a, 255) << "the old place is covered again";
    EXPECT_EQ(at(cover, 550, 650).a, 0) << "the new place is clear";
}

}  // namespace
