// The treatment room's tool panel: locked for the help and free after it, a press on an icon
// starts its tool only on its own page and only after the help, and the skip label speaks
// the device's language.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameState.h"
#include "engine/platform/Language.h"
#include "engine/scene/Label.h"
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

}  // namespace
