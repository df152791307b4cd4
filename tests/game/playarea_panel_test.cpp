// The treatment room's tool panel: locked for the help and free after it, a press on an icon
// starts its tool only on its own page and only after the help, the skip label speaks the
// device's language, and the plaster design menu comes in and goes out.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "GameState.h"
#include "engine/platform/Language.h"
#include "engine/scene/Label.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace {

using gametest::view;

class PlayAreaPanelTest : public gametest::GameTest {
protected:
    PlayArea_1* enterRoom() {
        PlayArea_1* room = runScreen<PlayArea_1>();
        frames(60);  // the panel has slid in and rests on page 1
        return room;
    }
    // A still press: the icon's recognizer reports it on the next frame.
    void pressDown(double designX, double designY) {
        director().queueTouch(engine::TouchPhase::Began, 1, view(designX, designY));
        frames(2);
    }
    void lift(double designX, double designY) {
        director().queueTouch(engine::TouchPhase::Ended, 1, view(designX, designY));
        frames(1);
    }
};

TEST_F(PlayAreaPanelTest, TheHelpKeepsThePanelLockedAndTheThermometerFlagRaised) {
    PlayArea_1* room = enterRoom();
    EXPECT_EQ(Which_Page, 1);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_EQ(room->Thermometer_Flag, 1);

    pressDown(136, 74);
    EXPECT_FALSE(room->Tool_In_Use) << "no tool starts during the help";
    lift(136, 74);

    room->SkipAction();
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_EQ(room->Thermometer_Flag, 0);
}

// The help holds the thermometer's flag at 1 with no thermometer in the hand: a finger
// dragged and lifted meanwhile must neither move the icon nor free the panel.
TEST_F(PlayAreaPanelTest, AFingerDuringTheHelpLeavesThePanelLockedAndTheIconInPlace) {
    PlayArea_1* room = enterRoom();
    const engine::Point iconHome = room->Thermometer_Icon->position();
    director().queueTouch(engine::TouchPhase::Began, 1, view(600, 600));
    frames(1);
    director().queueTouch(engine::TouchPhase::Moved, 1, view(475, 489));
    frames(1);
    director().queueTouch(engine::TouchPhase::Ended, 1, view(475, 489));
    frames(1);

    EXPECT_EQ(room->Thermometer_Flag, 1);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_EQ(room->Thermometer_Icon->position(), iconHome);
}

// Page 2 at rest stands where page 1 was: the thermometer's recognizer still sees its area
// under the finger, and the tool's page check refuses.
TEST_F(PlayAreaPanelTest, APressOnTheThermometerIconStartsItOnlyOnPageOne) {
    PlayArea_1* room = enterRoom();
    room->SkipAction();
    room->Scrolling_View->moveToPage(2);
    frames(30);
    ASSERT_EQ(Which_Page, 2);
    pressDown(136, 74);
    EXPECT_EQ(room->Thermometer_Flag, 0);
    EXPECT_FALSE(room->Tool_In_Use);
    lift(136, 74);

    room->Scrolling_View->moveToPage(1);
    frames(30);
    ASSERT_EQ(Which_Page, 1);
    pressDown(136, 74);
    EXPECT_EQ(room->Thermometer_Flag, 1);
    EXPECT_TRUE(room->Tool_In_Use);
}

TEST_F(PlayAreaPanelTest, TheIconsStandOnTheirPages) {
    PlayArea_1* room = enterRoom();
    const struct {
        ORPImage* icon;
        int page;
    } cases[] = {{room->Thermometer_Icon, 1},
                 {room->Syrup_Bottle, 1},
                 {room->Cream_Icon, 2},
                 {room->Xray_Icon, 3},
                 {room->Paint_Icon, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(c.icon->parent(), room->Page_Array[static_cast<std::size_t>(c.page - 1)]);
}

struct SkipCase {
    const char* language;
    const char* text;
    float fontSize;
};
void PrintTo(const SkipCase& c, std::ostream* out) {
    *out << c.language;
}

class PlayAreaSkipLabelTest : public PlayAreaPanelTest,
                              public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PlayAreaSkipLabelTest, TheSkipLabelSpeaksTheDevicesLanguage) {
    engine::Language::setOverride(GetParam().language);
    PlayArea_1* room = enterRoom();
    EXPECT_EQ(room->Skip_Label->string(), GetParam().text);
    EXPECT_EQ(room->Skip_Label->fontSize(), GetParam().fontSize);
    EXPECT_EQ(room->Skip_Label->fontName(), "impact_3.ttf");
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayAreaSkipLabelTest,
                         ::testing::Values(SkipCase{"ru", "пропускать", 20},
                                           SkipCase{"ja", "スキップ", 30},
                                           SkipCase{"es", "omitir", 30}, SkipCase{"fr", "Skip", 40},
                                           SkipCase{"en", "Skip", 40}),
                         [](const ::testing::TestParamInfo<SkipCase>& param) {
                             return std::string(param.param.language);
                         });

// The plaster board builds the menu's nodes later; these stand in for them at the board's
// start positions: bottles off the sides, buttons at scale 0, the board background parked.
class PlayAreaDesignMenuTest : public PlayAreaPanelTest {
protected:
    struct Slot {
        float wait, x, y;
    };
    static constexpr std::array<Slot, 8> kSlots = {{{0.0f, 177, 788},
                                                    {0.1f, 593, 788},
                                                    {0.2f, 172, 651},
                                                    {0.3f, 590, 645},
                                                    {0.4f, 176, 519},
                                                    {0.5f, 588, 515},
                                                    {0.6f, 180, 373},
                                                    {0.7f, 593, 373}}};
    static float leaveX(std::size_t bottle) { return bottle % 2 == 0 ? -300 : 1000; }

    void SetUp() override {
        PlayAreaPanelTest::SetUp();
        room = enterRoom();
        room->SkipAction();
        for (std::size_t i = 0; i < kSlots.size(); ++i) {
            const engine::Point at = PlayArea_1::design(leaveX(i), kSlots[i].y);
            room->Color_Menu[i] = ORPButton::btnAdd(
                ORPButtonImage::imageAdd("Color1_Bottle.png", "Color1_Bottle.png"), room, at.x,
                at.y);
        }
        ORPButtonImage** buttons[] = {&room->Eraser_Button, &room->Scissor_Button,
                                      &room->Correct_Button};
        for (ORPButtonImage** button : buttons) {
            *button = ORPButtonImage::imageAdd("BTN_Eraser.png", "BTN_Eraser.png");
            (*button)->setScale(0);
            ORPButton::btnAdd(*button, room, 100, 100);
        }
        room->Belt_Design = ORPImage::imageAdd(room, "belt_iphone.png");
        room->Plaster_Belt = ORPImage::imageAdd(room, "belt_iphone.png");
        room->Belt_Design->setOpacity(0);
        room->Plaster_Belt->setOpacity(0);
        room->Plaster_Board_Bg = ORPImage::imageAdd(room, "BG_Plaster_Board-copy_Iphone5.png");
        room->Plaster_Board_Bg->setPosition(parked());
    }

    static engine::Point parked() { return PlayArea_1::design(10000, 10000); }
    std::array<ORPButtonImage*, 3> buttons() const {
        return {room->Eraser_Button, room->Scissor_Button, room->Correct_Button};
    }
    static void expectAt(const engine::Node* node, engine::Point at) {
        EXPECT_NEAR(node->position().x, at.x, 0.01);
        EXPECT_NEAR(node->position().y, at.y, 0.01);
    }

    PlayArea_1* room = nullptr;
};

TEST_F(PlayAreaDesignMenuTest, ShowingBringsTheBottlesInOneAfterAnotherAndScalesTheButtonsIn) {
    room->func_Show_Menu();
    EXPECT_EQ(room->Design_Menu_Open, 1);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_FALSE(room->Setting_Menu->isVisible());
    EXPECT_TRUE(room->Plaster_Dim->isVisible());
    EXPECT_EQ(room->Belt_Design->opacity(), 255);
    EXPECT_EQ(room->Plaster_Belt->opacity(), 255);
    expectAt(room->Plaster_Board_Bg, PlayArea_1::design(384, 512));

    // Each bottle leaves its start in the first frame after its wait.
    std::array<int, 8> firstMoved{};
    for (int frame = 1; frame <= 80; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < kSlots.size(); ++i) {
            const float startX = PlayArea_1::design(leaveX(i), 0).x;
            if (firstMoved[i] == 0 && room->Color_Menu[i]->position().x != startX)
                firstMoved[i] = frame;
        }
    }
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        SCOPED_TRACE("bottle " + std::to_string(i + 1));
        EXPECT_NEAR(firstMoved[i], std::lround(kSlots[i].wait * 60) + 1, 1);
        expectAt(room->Color_Menu[i], PlayArea_1::design(kSlots[i].x, kSlots[i].y));
    }
    for (ORPButtonImage* button : buttons()) {
        EXPECT_NEAR(button->scaleX(), PlayArea_1::fitAverage(), 1e-4);
        EXPECT_NEAR(button->scaleY(), PlayArea_1::fitAverage(), 1e-4);
    }
}

TEST_F(PlayAreaDesignMenuTest, HidingRightAfterShowingTurnsEverythingBackAndClearsTheBoardLater) {
    room->func_Show_Menu();
    frames(18);  // 0.3 s: bottle 1 is on its way in, the buttons not yet
    const float bottleOneX = room->Color_Menu[0]->position().x;
    room->func_Hide_Menu();
    EXPECT_EQ(room->Design_Menu_Open, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Setting_Menu->isVisible());
    frames(6);
    EXPECT_LT(room->Color_Menu[0]->position().x, bottleOneX) << "bottle 1 turned back";

    frames(47);  // 0.88 s after the hide
    EXPECT_TRUE(room->Plaster_Dim->isVisible());
    expectAt(room->Plaster_Board_Bg, PlayArea_1::design(384, 512));
    frames(30);
    EXPECT_FALSE(room->Plaster_Dim->isVisible());
    expectAt(room->Plaster_Board_Bg, parked());
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        SCOPED_TRACE("bottle " + std::to_string(i + 1));
        expectAt(room->Color_Menu[i], PlayArea_1::design(leaveX(i), kSlots[i].y));
    }
    for (ORPButtonImage* button : buttons())
        EXPECT_NEAR(button->scaleX(), 0, 1e-4);
}

// A hide leaves the backdrop and the board background a delayed leave; a menu opened again
// within it keeps both.
TEST_F(PlayAreaDesignMenuTest, ShowingSoonAfterHidingKeepsTheBackdropAndTheBoard) {
    room->func_Show_Menu();
    frames(90);
    room->func_Hide_Menu();
    frames(12);
    room->func_Show_Menu();
    frames(90);
    EXPECT_TRUE(room->Plaster_Dim->isVisible());
    expectAt(room->Plaster_Board_Bg, PlayArea_1::design(384, 512));
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        expectAt(room->Color_Menu[i], PlayArea_1::design(kSlots[i].x, kSlots[i].y));
    for (ORPButtonImage* button : buttons())
        EXPECT_NEAR(button->scaleX(), PlayArea_1::fitAverage(), 1e-4);
}

// Until the plaster board exists the menu only locks and frees the room around it.
TEST_F(PlayAreaPanelTest, TheDesignMenuWithoutItsBoardLocksAndFreesTheRoom) {
    PlayArea_1* room = enterRoom();
    room->SkipAction();
    room->func_Show_Menu();
    EXPECT_EQ(room->Design_Menu_Open, 1);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Plaster_Dim->isVisible());
    frames(60);
    room->func_Hide_Menu();
    EXPECT_EQ(room->Design_Menu_Open, 0);
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    frames(60);
    EXPECT_FALSE(room->Plaster_Dim->isVisible());
}

}  // namespace
