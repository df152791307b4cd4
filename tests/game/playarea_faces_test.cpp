// The patient's faces in the treatment room: no random expression during the help, the
// first one 15 s after it, each expression ending with the parts where its table puts them,
// and the face leaning towards the finger by the patient's own factors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameState.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace {

class PlayAreaFacesTest : public gametest::GameTest {
protected:
    void runFor(double seconds) {
        const double until = director().now() + seconds;
        while (director().now() + 1e-9 < until)
            frames(1);
    }
    std::size_t logged(const std::string& text) const {
        const auto logs = traced("log");
        return std::count(logs.begin(), logs.end(), text);
    }
    // The follow-up steps an expression schedules, held back to see where it ends.
    void holdFollowUps(PlayArea_1* room) {
        room->unschedule(&PlayArea_1::NormalExpression);
        room->unschedule(&PlayArea_1::NormalExpression1);
        room->unschedule(&PlayArea_1::LeftEyeExpression);
        room->unschedule(&PlayArea_1::fun_eyeResume);
    }
};

TEST_F(PlayAreaFacesTest, NoRandomExpressionDuringTheHelpAndTheFirstAt15Seconds) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    runFor(5);
    EXPECT_EQ(logged("unschedule Breathing"), 0u) << "the help is still running";
    room->SkipAction();
    runFor(14.9);
    EXPECT_EQ(logged("unschedule Breathing"), 0u);
    runFor(0.2);
    EXPECT_EQ(logged("unschedule Breathing"), 1u);
    EXPECT_TRUE(room->Tool_In_Use) << "a random expression must not be disturbed";
    // An odd draw logs 2 and coughs; an even one logs 1 and looks right.
    const bool cough = logged("2") > 0;
    const auto effects = traced("effect");
    const std::string expected = cough ? "Coughing (1).m4a" : "Looking Left & Right (2).m4a";
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [&](const std::string& line) {
        return line.find(expected) != std::string::npos;
    }));
    runFor(3);
    EXPECT_FALSE(room->Tool_In_Use) << "every chain ends in a normal face";
}

using Expression = void (PlayArea_1::*)(float);
using Part = ORPImage* PlayArea_1::*;
using Home = engine::Point PlayArea_1::*;

// Where a part ends: a design offset (times W, H) plus a window-point offset from home.
struct EndRow {
    const char* expression;
    Expression play;
    const char* part;
    Part image;
    Home home;
    float dx, dy;    // design units
    float windowDy;  // window points
};

const EndRow kEnds[] = {
    {"Normal", &PlayArea_1::NormalExpression, "Lips", &PlayArea_1::Lips, &PlayArea_1::Lips_Home, 0,
     0, 0},
    {"Normal", &PlayArea_1::NormalExpression, "Eyeball_L", &PlayArea_1::Eyeball_L,
     &PlayArea_1::Eyeball_L_Home, 0, 0, 0},
    {"Normal", &PlayArea_1::NormalExpression, "Ear_R", &PlayArea_1::Ear_R, &PlayArea_1::Ear_R_Home,
     0, 0, 0},
    {"Cough", &PlayArea_1::Khasi_Expression, "Hair_Top", &PlayArea_1::Hair_Top,
     &PlayArea_1::Hair_Top_Home, 0, 0, -2},
    {"Cough", &PlayArea_1::Khasi_Expression, "Ear_L", &PlayArea_1::Ear_L, &PlayArea_1::Ear_L_Home,
     0, 0, -2},
    {"Cough", &PlayArea_1::Khasi_Expression, "Nose", &PlayArea_1::Nose, &PlayArea_1::Nose_Home, 0,
     0, -4},
    {"Cough", &PlayArea_1::Khasi_Expression, "Lips", &PlayArea_1::Lips, &PlayArea_1::Lips_Home, 0,
     0, -4},
    {"Cough", &PlayArea_1::Khasi_Expression, "Eye_Ani_R", &PlayArea_1::Eye_Ani_R,
     &PlayArea_1::Eye_Ani_R_Home, 0, 0, -2},
    {"Right", &PlayArea_1::RightEyeExpression, "Hair_Top", &PlayArea_1::Hair_Top,
     &PlayArea_1::Hair_Top_Home, 0, 2, 0},
    {"Right", &PlayArea_1::RightEyeExpression, "Nose", &PlayArea_1::Nose, &PlayArea_1::Nose_Home, 0,
     -2, 0},
    {"Right", &PlayArea_1::RightEyeExpression, "Lips", &PlayArea_1::Lips, &PlayArea_1::Lips_Home, 0,
     0, 0},
    {"Right", &PlayArea_1::RightEyeExpression, "White_Part_R", &PlayArea_1::White_Part_R,
     &PlayArea_1::White_Part_R_Home, 0, -1, 0},
    {"Right", &PlayArea_1::RightEyeExpression, "Eyeball_L", &PlayArea_1::Eyeball_L,
     &PlayArea_1::Eyeball_L_Home, 10, 4, 0},
    {"Right", &PlayArea_1::RightEyeExpression, "Eyeball_R", &PlayArea_1::Eyeball_R,
     &PlayArea_1::Eyeball_R_Home, 10, 3, 0},
    {"Left", &PlayArea_1::LeftEyeExpression, "Ear_L", &PlayArea_1::Ear_L, &PlayArea_1::Ear_L_Home,
     0, 2, 0},
    {"Left", &PlayArea_1::LeftEyeExpression, "White_Part_L", &PlayArea_1::White_Part_L,
     &PlayArea_1::White_Part_L_Home, 0, -2, 0},
    {"Left", &PlayArea_1::LeftEyeExpression, "Eyeball_R", &PlayArea_1::Eyeball_R,
     &PlayArea_1::Eyeball_R_Home, -10, 3, 0},
    {"Happy", &PlayArea_1::HappyExpression, "Hair_Top_Shadow", &PlayArea_1::Hair_Top_Shadow,
     &PlayArea_1::Hair_Top_Shadow_Home, 0, 5, 0},
    {"Happy", &PlayArea_1::HappyExpression, "Nose", &PlayArea_1::Nose, &PlayArea_1::Nose_Home, 0, 3,
     0},
    {"Happy", &PlayArea_1::HappyExpression, "Eye_Ani_L", &PlayArea_1::Eye_Ani_L,
     &PlayArea_1::Eye_Ani_L_Home, 0, 5, 0},
    {"Happy", &PlayArea_1::HappyExpression, "Eyeball_R", &PlayArea_1::Eyeball_R,
     &PlayArea_1::Eyeball_R_Home, 0, 5, 0},
    {"Tired", &PlayArea_1::tiredExpression, "Hair_Top", &PlayArea_1::Hair_Top,
     &PlayArea_1::Hair_Top_Home, 0, -10, 0},
    {"Tired", &PlayArea_1::tiredExpression, "Ear_R", &PlayArea_1::Ear_R, &PlayArea_1::Ear_R_Home, 0,
     -5, 0},
    {"Tired", &PlayArea_1::tiredExpression, "Eyeball_L", &PlayArea_1::Eyeball_L,
     &PlayArea_1::Eyeball_L_Home, 0, -7, 0},
    {"Weird", &PlayArea_1::WeiredExpression, "Ear_L", &PlayArea_1::Ear_L, &PlayArea_1::Ear_L_Home,
     0, -7, 0},
    {"Weird", &PlayArea_1::WeiredExpression, "Nose", &PlayArea_1::Nose, &PlayArea_1::Nose_Home, 0,
     -4, 0},
    {"Weird", &PlayArea_1::WeiredExpression, "Eyeball_R", &PlayArea_1::Eyeball_R,
     &PlayArea_1::Eyeball_R_Home, 0, -15, 0},
    {"Confused", &PlayArea_1::ConfusedExpression, "Hair_Top", &PlayArea_1::Hair_Top,
     &PlayArea_1::Hair_Top_Home, 0, -5, 0},
    {"Confused", &PlayArea_1::ConfusedExpression, "Eyeball_L", &PlayArea_1::Eyeball_L,
     &PlayArea_1::Eyeball_L_Home, 0, 0, 0},
};

class PlayAreaFaceEndsTest : public PlayAreaFacesTest,
                             public ::testing::WithParamInterface<EndRow> {};

TEST_P(PlayAreaFaceEndsTest, TheExpressionEndsWhereItsTablePutsThePart) {
    const EndRow& row = GetParam();
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    (room->*row.play)(0);
    holdFollowUps(room);
    runFor(2.0);
    const engine::Point home = room->*row.home;
    const ORPImage* part = room->*row.image;
    EXPECT_NEAR(part->position().x, home.x + row.dx * PlayArea_1::fitX(), 1e-3f);
    EXPECT_NEAR(part->position().y, home.y + row.dy * PlayArea_1::fitY() + row.windowDy, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayAreaFaceEndsTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndRow>& row) {
                             return std::string(row.param.expression) + "_" + row.param.part;
                         });

TEST_F(PlayAreaFacesTest, TheLooksTiltTheHeadThereAndBack) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    room->RightEyeExpression();
    holdFollowUps(room);
    runFor(1.1);
    const float h = PlayArea_1::fitY();
    EXPECT_NEAR(room->Face_Layer->position().y, room->Face_Layer_Home.y + 5 * h, 1e-3f);
    EXPECT_NEAR(room->Head_Layer->rotation(), 0, 1e-3f);
    room->LeftEyeExpression();
    holdFollowUps(room);
    runFor(1.1);
    EXPECT_NEAR(room->Head_Layer->position().y, room->Head_Layer_Home.y - 10 * h, 1e-3f);
    EXPECT_NEAR(room->Face_Layer->rotation(), 0, 1e-3f);
    room->NormalExpression();
    runFor(0.5);
    EXPECT_NEAR(room->Face_Layer->position().y, room->Face_Layer_Home.y, 1e-3f);
}

TEST_F(PlayAreaFacesTest, NormalKeepsTheTiredFaceScaleUntilTheCoughSettles) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    room->tiredExpression();
    runFor(0.3);
    room->NormalExpression();
    runFor(1.0);
    EXPECT_NEAR(room->Face->scaleY(), 0.995f * PlayArea_1::fitY(), 1e-5f);
    room->NormalExpression1();
    runFor(0.5);
    EXPECT_NEAR(room->Face->scaleY(), PlayArea_1::fitY(), 1e-5f);
}

TEST_F(PlayAreaFacesTest, TheCoughBouncesTheHeadFarAndTheBodyLittle) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    const float headStart = room->Head_Layer->position().y;
    const float bodyStart = room->Body_Layer->position().y;
    room->Khasi_Expression();
    runFor(0.25);  // the middle of the first hop
    const float h = PlayArea_1::fitY();
    EXPECT_NEAR(room->Head_Layer->position().y, headStart - 50 * h, 0.2f);
    EXPECT_NEAR(room->Body_Layer->position().y, bodyStart - 5 * h, 0.05f);
    runFor(1.3);
    EXPECT_NEAR(room->Head_Layer->position().y, headStart, 1e-3f);
}

struct LeanRow {
    int patient;
    float faceLayer, ears;
};
const LeanRow kLeans[] = {
    {1, 0.015f, -0.02f}, {2, 0.01f, -0.01f}, {4, 0.01f, -0.01f}, {7, 0.015f, -0.02f}};

class PlayAreaFaceLeanTest : public PlayAreaFacesTest,
                             public ::testing::WithParamInterface<LeanRow> {};

TEST_P(PlayAreaFaceLeanTest, TheFaceLeansTowardsTheFingerByThePatientsFactors) {
    const LeanRow& row = GetParam();
    Character_Selected = row.patient;
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->Touch_Location = PlayArea_1::design(768, 512);
    room->fun_faceRotateStart();
    const engine::Point face =
        room->Face_Layer_Home + (room->Touch_Location - room->Face_Layer_Home) * row.faceLayer;
    const engine::Point ear =
        room->Ear_L_Home + (room->Touch_Location - room->Ear_L_Home) * row.ears;
    EXPECT_NEAR(room->Face_Layer->position().x, face.x, 1e-3f);
    EXPECT_NEAR(room->Ear_L->position().x, ear.x, 1e-3f);
    room->fun_faceRotateStop();
    runFor(1.6);
    EXPECT_NEAR(room->Ear_L->position().x, room->Ear_L_Home.x, 1e-3f);
    EXPECT_TRUE(
        director().scheduler().isScheduled(room, engine::selector(&PlayArea_1::RandomExpression)))
        << "lifting the finger restarts the random expressions";
}

INSTANTIATE_TEST_SUITE_P(Patients, PlayAreaFaceLeanTest, ::testing::ValuesIn(kLeans),
                         [](const ::testing::TestParamInfo<LeanRow>& row) {
                             return "patient" + std::to_string(row.param.patient);
                         });

}  // namespace
