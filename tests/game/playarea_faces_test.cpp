// The patient in the treatment room: the rig's pictures, layers and drawing order; no random
// expression during the help, the first one 15 s after it, each chain ending in the normal
// face and the blink at its time, each expression ending with the parts and frames where its
// table puts them, and the face leaning towards the finger by the patient's own factors.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace {

// Base of the parameterised suites below too. Tests start an expression on a running room, let
// game time pass and read back the parts' positions, pictures and scales. Logs and sounds are
// judged from the recorded trace.
class PlayAreaFacesTest : public gametest::GameTest {
protected:
    // Counts log entries equal to the whole text, not entries that contain it. That matters for a
    // search as short as "2", which would otherwise also match any message with that digit in it.
    std::size_t logged(const std::string& text) const {
        const auto logs = traced("log");
        return std::count(logs.begin(), logs.end(), text);
    }
    // Compares texture identity: the image must hold the very texture object the cache keeps under
    // this file name, so the key has to be spelled exactly as the room loaded it.
    static bool shows(const ORPImage* image, const std::string& file) {
        return image->texture() == engine::TextureCache::instance().textureForKey(file);
    }
    // The follow-up steps an expression schedules, held back to see where it ends.
    void holdFollowUps(PlayArea_1* room) {
        // Call this after the expression has started and before time runs, because the steps exist
        // only once the expression has scheduled them. It is used for every table row, whether or
        // not that expression schedules a step.
        room->unschedule(&PlayArea_1::NormalExpression);
        room->unschedule(&PlayArea_1::NormalExpression1);
        room->unschedule(&PlayArea_1::LeftEyeExpression);
        room->unschedule(&PlayArea_1::fun_eyeResume);
    }
};

// Checks both sides of the 15 s limit, counted from the end of the help and not from the start of
// the room. At 14.9 s nothing has happened; at 15.1 s exactly one expression has begun.
TEST_F(PlayAreaFacesTest, NoRandomExpressionDuringTheHelpAndTheFirstAt15Seconds) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    runFor(5);
    EXPECT_EQ(logged("unschedule Breathing"), 0u) << "the help is still running";
    // Ends the help at once, so the 15 s count starts here.
    room->SkipAction();
    runFor(14.9);
    EXPECT_EQ(logged("unschedule Breathing"), 0u);
    runFor(0.2);
    EXPECT_EQ(logged("unschedule Breathing"), 1u);
    EXPECT_TRUE(room->Tool_In_Use) << "a random expression must not be disturbed";
    // An odd draw logs 2 and coughs; an even one logs 1 and looks right.
    const bool cough = logged("2") > 0;
    // The expression is drawn at random, so the test accepts either branch but requires the sound
    // to agree with the logged draw. The file name is searched inside each trace line, which may
    // hold more than the name.
    const auto effects = traced("effect");
    const std::string expected = cough ? "Coughing (1).m4a" : "Looking Left & Right (2).m4a";
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [&](const std::string& line) {
        return line.find(expected) != std::string::npos;
    }));
    // Three seconds outlast both possible chains: the cough rests after 1.6 s and the look right
    // and left after 2.2 s.
    runFor(3);
    EXPECT_FALSE(room->Tool_In_Use) << "every chain ends in a normal face";
}

using Expression = void (PlayArea_1::*)(float);
using Part = ORPImage* PlayArea_1::*;
using Home = engine::Point PlayArea_1::*;

// Where a part ends: a design offset (times W, H) plus a window-point offset from home.
struct EndRow {
    // Used, together with the part's name, for the test's name and its failure message; it selects
    // nothing.
    const char* expression;
    Expression play;
    const char* part;
    // The image and its home are separate member pointers, so a new row must name the same part in
    // both. Nothing here would notice a mismatch except a failing position.
    Part image;
    Home home;
    // Multiplied by fitX and fitY when checked, so these offsets follow the window's size.
    float dx, dy;    // design units
    // Added to y as it stands, without the fit. A cough row with -4 expects the nose exactly 4
    // window points below home at any window size.
    float windowDy;  // window points
};

// GoogleTest finds this by argument lookup and prints the row in a failure message; it has to stay
// in the same namespace as the type, or the row is printed as raw bytes.
void PrintTo(const EndRow& row, std::ostream* os) {
    *os << row.expression << " " << row.part;
}

// Each pair of expression and part may appear once, since the pair becomes the test's name and
// GoogleTest refuses duplicates. Cough rows use the window offset alone and the other moving rows
// use design units alone. The confused pupil has zero offsets because its wandering ends at home.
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

// Inherits the fixture's helpers and adds a row as parameter, so every row gets a fresh room.
class PlayAreaFaceEndsTest : public PlayAreaFacesTest,
                             public ::testing::WithParamInterface<EndRow> {};

// Starts the row's expression directly and compares one part with its home plus the row's offsets.
// The expression is called through a member pointer, which carries no default argument, so the
// float has to be passed.
TEST_P(PlayAreaFaceEndsTest, TheExpressionEndsWhereItsTablePutsThePart) {
    const EndRow& row = GetParam();
    PlayArea_1* room = runScreen<PlayArea_1>();
    // Taken off the scheduler so that it cannot run in the middle of the expression being
    // measured.
    room->unschedule(&PlayArea_1::Indication_Show);
    (room->*row.play)(0);
    holdFollowUps(room);
    // Two seconds let the expression's own movement finish. Without holding the follow-ups, the
    // look right would already have handed over at 1.2 s and the cough settled at 1.6 s, and the
    // part would be measured in another face.
    runFor(2.0);
    const engine::Point home = room->*row.home;
    const ORPImage* part = room->*row.image;
    // For the left pupil in the look right, with offsets 10 and 4, this expects home.x + 10 * fitX
    // and home.y + 4 * fitY.
    EXPECT_NEAR(part->position().x, home.x + row.dx * PlayArea_1::fitX(), 1e-3f);
    EXPECT_NEAR(part->position().y, home.y + row.dy * PlayArea_1::fitY() + row.windowDy, 1e-3f);
}

// Builds names such as "Right_Nose". GoogleTest accepts only letters, digits and underscores here,
// so both strings of a row must keep to them.
INSTANTIATE_TEST_SUITE_P(Table, PlayAreaFaceEndsTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndRow>& row) {
                             return std::string(row.param.expression) + "_" + row.param.part;
                         });

// Follows the layers rather than the single parts. Each look leaves a layer shifted but its
// rotation back at zero, and the normal face then takes the face layer home.
TEST_F(PlayAreaFacesTest, TheLooksTiltTheHeadThereAndBack) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    room->RightEyeExpression();
    holdFollowUps(room);
    runFor(1.1);
    const float h = PlayArea_1::fitY();
    EXPECT_NEAR(room->Face_Layer->position().y, room->Face_Layer_Home.y + 5 * h, 1e-3f);
    EXPECT_NEAR(room->Head_Layer->rotation(), 0, 1e-3f);
    // Started by hand, because the step that would have led from the right look to the left one
    // was just held back.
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
    // Waits twice as long as the second normal face gets below, so a scale still at 0.995 means it
    // was left alone and not that its animation was unfinished.
    runFor(1.0);
    EXPECT_NEAR(room->Face->scaleY(), 0.995f * PlayArea_1::fitY(), 1e-5f);
    room->NormalExpression1();
    // The tolerance of 1e-5 is far finer than the 0.005 between the two scales, so the two states
    // cannot be confused.
    runFor(0.5);
    EXPECT_NEAR(room->Face->scaleY(), PlayArea_1::fitY(), 1e-5f);
}

TEST_F(PlayAreaFacesTest, TheCoughBouncesTheHeadFarAndTheBodyLittle) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    // Taken before the cough starts, since the hop is measured against the place where each layer
    // stood.
    const float headStart = room->Head_Layer->position().y;
    const float bodyStart = room->Body_Layer->position().y;
    room->Khasi_Expression();
    runFor(0.25);  // the middle of the first hop
    const float h = PlayArea_1::fitY();
    // The head dips ten times as far as the body, 50 design units against 5. The tolerances are
    // wider than elsewhere because the layers are read in mid-movement and not at rest.
    EXPECT_NEAR(room->Head_Layer->position().y, headStart - 50 * h, 0.2f);
    EXPECT_NEAR(room->Body_Layer->position().y, bodyStart - 5 * h, 0.05f);
    // This reaches 1.55 s, just before the cough settles at 1.6 s, so it is the bounce itself that
    // returns the head and not the normal face that follows.
    runFor(1.3);
    EXPECT_NEAR(room->Head_Layer->position().y, headStart, 1e-3f);
}

// Each factor is a share of the distance from a part's home to the finger. A positive one moves
// the part towards the finger, a negative one away from it. For patient 1 and a finger 100 to the
// right, the face layer moves 1.5 right, the face 1 left and the ears 2 left.
struct LeanRow {
    int patient;
    float faceLayer, face, ears;
};
void PrintTo(const LeanRow& row, std::ostream* os) {
    *os << "patient " << row.patient;
}
// Patient 7 stands for a number outside 1 to 4. For the lean it shares the first patient's
// factors, although the rig gives such a number the fourth patient's places, so the two fallbacks
// must not be merged.
const LeanRow kLeans[] = {{1, 0.015f, -0.01f, -0.02f},
                          {2, 0.01f, -0.005f, -0.01f},
                          {4, 0.01f, -0.005f, -0.01f},
                          {7, 0.015f, -0.01f, -0.02f}};

class PlayAreaFaceLeanTest : public PlayAreaFacesTest,
                             public ::testing::WithParamInterface<LeanRow> {};

// Calls the lean methods directly after setting the touch point, with no touch event and no frame
// in between: the positions have to be right as soon as the call returns.
TEST_P(PlayAreaFaceLeanTest, TheFaceLeansTowardsTheFingerByThePatientsFactors) {
    const LeanRow& row = GetParam();
    // Set before the screen runs, because the room's first frame already shows the patient's
    // pictures.
    Character_Selected = row.patient;
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->Touch_Location = PlayArea_1::design(768, 512);
    room->fun_faceRotateStart();
    // Home plus a share of the way to the finger. With a factor of 0.015, a finger 200 from home
    // moves the layer by 3.
    const engine::Point face =
        room->Face_Layer_Home + (room->Touch_Location - room->Face_Layer_Home) * row.faceLayer;
    const engine::Point ear =
        room->Ear_L_Home + (room->Touch_Location - room->Ear_L_Home) * row.ears;
    EXPECT_NEAR(room->Face_Layer->position().x, face.x, 1e-3f);
    EXPECT_NEAR(room->Ear_L->position().x, ear.x, 1e-3f);
    EXPECT_NEAR(room->Face->position().x,
                room->Face_Home.x + (room->Touch_Location.x - room->Face_Home.x) * row.face, 1e-3f);
    // The pupils lean the same for every patient: 2 % at the touch, 2.5 % as it moves.
    for (auto [lean, share] : {std::pair{&PlayArea_1::fun_eyeRotateInit, 0.02f},
                               {&PlayArea_1::fun_eyeRotateStart, 0.025f}}) {
        (room->*lean)();
        // Both shares are measured from home, not from where the pupil stands, so the second call
        // replaces the first lean instead of adding to it: at a distance of 100 the pupil goes to
        // 2 and then 2.5, not 4.5.
        const engine::Point eye =
            room->Eyeball_R_Home + (room->Touch_Location - room->Eyeball_R_Home) * share;
        EXPECT_NEAR(room->Eyeball_R->position().x, eye.x, 1e-3f);
        EXPECT_NEAR(room->Eyeball_R->position().y, eye.y, 1e-3f);
    }
    // Unlike the lean, the way back takes time, so the ear is checked after 1.6 s.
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

// The rig: each picture on its layer in drawing order, named with the patient's number, even
// one outside 1 to 4 (which takes the fourth patient's places); the back hair and the eye
// and fever marks are the same pictures for everyone.
std::string forPatient(const char* pattern, int patient) {
    // Replaces the first "%d" alone, so "char%d_nose.png" becomes "char7_nose.png" for patient 7,
    // and a name without it comes back unchanged. The pattern must not be null; the rig test
    // checks that before it calls.
    std::string file = pattern;
    if (const auto at = file.find("%d"); at != std::string::npos)
        file.replace(at, 2, std::to_string(patient));
    return file;
}

// One layer of the room and the parts expected on it. A null file name means that the part's place
// and order are checked but its picture is not compared in the loop.
struct RigLayer {
    ORPLayer* PlayArea_1::*layer;
    std::vector<std::pair<Part, const char*>> parts;  // drawn in this order
};

// The order decides what covers what: the eye's redness lies over the white but under the pupil,
// the eyelids cover the pupil, and the top hair covers the fever mark. The back hair's names hold
// a fixed 1, so they do not change with the patient.
const RigLayer kRig[] = {
    {&PlayArea_1::Head_Layer,
     {{&PlayArea_1::Ear_L_Shadow, "Char_%d_Left_Ear_shedow.png"},
      {&PlayArea_1::Ear_R_Shadow, "Char_%d_Right_shedow.png"},
      {&PlayArea_1::Face_Shadow, "Char_%d_Face_shedow.png"},
      {&PlayArea_1::Ear_L, "char%d_ear_L.png"},
      {&PlayArea_1::Ear_R, "char%d_ear_R.png"},
      {&PlayArea_1::Face, "char%d_face.png"}}},
    {&PlayArea_1::Hair_Back_Layer,
     {{&PlayArea_1::Hair_Back_Hair, "Char_1_Hair_Hair-Back.png"},
      {&PlayArea_1::Hair_Back, "Char_1_Hair-Back.png"}}},
    {&PlayArea_1::Body_Layer, {{&PlayArea_1::Body, "char_%d_body.png"}}},
    {&PlayArea_1::Face_Layer,
     {{&PlayArea_1::Hair_Top_Shadow, "Char_%d_Hair Top_shedow.png"},
      {&PlayArea_1::Lips, "char%d_lips_14.png"},
      {&PlayArea_1::Nose, "char%d_nose.png"},
      {&PlayArea_1::White_Part_L, "char%d_white_part_L.png"},
      {&PlayArea_1::White_Part_R, "char%d_white_part_R.png"},
      {&PlayArea_1::Eye_Injury_L, "Dropper_Injury_Left.png"},
      {&PlayArea_1::Eye_Injury_R, "Dropper_Injury_Right.png"},
      {&PlayArea_1::Eyeball_L, "char%d_eyeball_L.png"},
      {&PlayArea_1::Eyeball_R, "char%d_eyeball_R.png"},
      {&PlayArea_1::Eye_Ani_L, nullptr},  // blinking from the first frame
      {&PlayArea_1::Eye_Ani_R, nullptr},
      {&PlayArea_1::Fever_Mark, "Red_Injury_Temprature.png"},
      {&PlayArea_1::Hair_Top, "Char_%d_Hair Top.png"}}},
    {&PlayArea_1::Leg_Layer, {{&PlayArea_1::Leg, "char_%d_leg.png"}}},
    {&PlayArea_1::Hand_Layer, {{&PlayArea_1::Hand, "char_%d_hand.png"}}},
};

class PlayAreaRigTest : public PlayAreaFacesTest, public ::testing::WithParamInterface<int> {};

// Walks each layer's children once per part and requires their positions to rise in the table's
// order. Other children may stand between them, since only the relative order is compared.
TEST_P(PlayAreaRigTest, EveryPictureIsOnItsLayerInDrawingOrder) {
    const int patient = GetParam();
    Character_Selected = patient;
    PlayArea_1* room = runScreen<PlayArea_1>();
    for (const RigLayer& layer : kRig) {
        const auto& drawn = (room->*layer.layer)->children();
        // Starts at the first child, and the comparison below allows equality, so the first part
        // may itself be the first child.
        auto previous = drawn.begin();
        for (const auto& [member, pattern] : layer.parts) {
            ORPImage* image = room->*member;
            const std::string what = pattern ? pattern : "an eyelid";
            const auto at = std::find(drawn.begin(), drawn.end(), image);
            // Has to stop the test here: with an absent part the iterator would be the end, which
            // would pass the order check and then spoil it for the parts that follow.
            ASSERT_NE(at, drawn.end()) << what << " is on another layer";
            EXPECT_TRUE(at >= previous) << what << " is drawn out of order";
            previous = at;
            if (pattern) {
                EXPECT_TRUE(shows(image, forPatient(pattern, patient))) << what;
            }
        }
    }
    // The eyelids have no file name in the table, so the left one's opening picture is checked
    // here, for the number 7 as well.
    EXPECT_TRUE(shows(room->Eye_Ani_L, forPatient("char%d_eye_ani_L_5.png", patient)))
        << "the first frame already shows the blink's first picture";
    EXPECT_NEAR(room->Fever_Mark->position().x, PlayArea_1::design(343, 615).x, 1e-3f);
}

// Patient 2 is an ordinary number and 7 lies outside 1 to 4, so both ways of choosing the places
// are run.
INSTANTIATE_TEST_SUITE_P(Patients, PlayAreaRigTest, ::testing::Values(2, 7),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return "patient" + std::to_string(row.param);
                         });

// Each chain ends in the normal face and then, 0.8 s later, the blink: a cough settles at
// 1.6 s, the look right hands over to the left at 1.2 s and settles 1 s later. The cough's
// settling leaves a blink already due where it is.
struct ChainRow {
    const char* name;
    Expression start;
    // This and the two times below are seconds from the start of the chain, not from each other.
    double toolNormalAt;  // a tool's normal face during the chain; 0: none
    double restAt;        // Tool_In_Use is cleared
    double blinkAt;       // the blink starts over
};

void PrintTo(const ChainRow& row, std::ostream* os) {
    *os << row.name;
}

// The blink comes 0.8 s after the rest: 1.6 + 0.8 = 2.4 for the cough and 1.2 + 1 + 0.8 = 3.0 for
// the look. In the last row a tool's normal face rests at 1.0, so the blink is due at 1.8; the
// cough's own settling at 1.6 falls in between and must not push it to 2.4.
const ChainRow kChains[] = {
    {"cough", &PlayArea_1::Khasi_Expression, 0, 1.6, 2.4},
    {"look", &PlayArea_1::RightEyeExpression, 0, 2.2, 3.0},
    {"coughWithAToolsNormalFace", &PlayArea_1::Khasi_Expression, 1.0, 1.0, 1.8},
};

class PlayAreaFaceChainTest : public PlayAreaFacesTest,
                              public ::testing::WithParamInterface<ChainRow> {};

// Looks 0.05 s before and after the rest, then just before the blink and inside it, so a step that
// comes too early fails as well as one that comes too late.
TEST_P(PlayAreaFaceChainTest, TheChainRestsAndBlinksAtItsTimes) {
    const ChainRow& row = GetParam();
    Character_Selected = 1;
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    const double start = director().now();
    // Runs to a time counted from the chain's start. Working out the remainder from the clock each
    // time keeps small overshoots of the frames from adding up over the calls.
    auto runUntil = [&](double t) { runFor(start + t - director().now()); };
    room->Tool_In_Use = true;  // as the random expression leaves it
    (room->*row.start)(0);
    runUntil(row.restAt - 0.05);
    EXPECT_TRUE(room->Tool_In_Use);
    // Here the tool's normal face falls exactly on the rest time, so this call is what clears
    // Tool_In_Use, well before the cough would have done so.
    if (row.toolNormalAt > 0) {
        runUntil(row.toolNormalAt);
        room->NormalExpression();
    }
    runUntil(row.restAt + 0.05);
    EXPECT_FALSE(room->Tool_In_Use);
    // The blink's pictures are counted from 5, so its sixth picture is number 10.
    const std::string open = "char1_eye_ani_L_5.png", shut = "char1_eye_ani_L_10.png";
    runUntil(row.blinkAt - 0.05);
    EXPECT_TRUE(shows(room->Eye_Ani_L, open)) << "the eyes are open until the blink";
    runUntil(row.blinkAt + 0.55);  // the blink's sixth picture
    EXPECT_TRUE(shows(room->Eye_Ani_L, shut));
    EXPECT_TRUE(shows(room->Eye_Ani_R, "char1_eye_ani_R_10.png"));
}

INSTANTIATE_TEST_SUITE_P(Chains, PlayAreaFaceChainTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<ChainRow>& row) {
                             return std::string(row.param.name);
                         });

// The pictures and sizes each expression ends on: lips and eyelids on their last frame, lips
// and eye whites at their scale (times the fit, or times k).
struct FrameRow {
    const char* name;
    Expression play;
    const char* lips;  // patient 3's picture
    int eyelid;
    // In each pair one number is zero, which chooses the base of the scale: the fit stretches x
    // and y separately, while k is the average fit and is the same for both. The cough's 0 and 0.8
    // give lips of 0.8 * k on both axes; the happy face's 0.9 and 0 give 0.9 * w by 0.9 * h.
    float lipsFit, lipsK;
    float whitesFit, whitesK;
};

void PrintTo(const FrameRow& row, std::ostream* os) {
    *os << row.name;
}

// The two normal faces end on the same pictures and differ only in the base of their scale: the
// one after a cough uses k, as the cough itself does.
const FrameRow kFrames[] = {
    {"Normal", &PlayArea_1::NormalExpression, "char3_lips_14.png", 5, 1, 0, 1, 0},
    {"NormalAfterCough", &PlayArea_1::NormalExpression1, "char3_lips_14.png", 5, 0, 1, 0, 1},
    {"Cough", &PlayArea_1::Khasi_Expression, "char3_cough_lips_2.png", 15, 0, 0.8f, 0, 1},
    {"Right", &PlayArea_1::RightEyeExpression, "char3_lips_5.png", 1, 1, 0, 1, 0},
    {"Left", &PlayArea_1::LeftEyeExpression, "char3_lips_5.png", 1, 1, 0, 1, 0},
    {"Happy", &PlayArea_1::HappyExpression, "char3_lips_17.png", 1, 0.9f, 0, 1, 0},
    {"Tired", &PlayArea_1::tiredExpression, "char3_lips_10.png", 5, 1, 0, 1, 0},
    {"Weird", &PlayArea_1::WeiredExpression, "char3_lips_13.png", 15, 1, 0, 1, 0},
    {"Confused", &PlayArea_1::ConfusedExpression, "char3_lips_11.png", 16, 1, 0, 1, 0},
};

class PlayAreaFaceFramesTest : public PlayAreaFacesTest,
                               public ::testing::WithParamInterface<FrameRow> {};

TEST_P(PlayAreaFaceFramesTest, TheExpressionEndsOnItsPicturesAndSizes) {
    const FrameRow& row = GetParam();
    // The lip pictures in the table are spelled out for patient 3, so the two must change
    // together.
    Character_Selected = 3;
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    // The lips start out mirrored, yet the scale expected below is the plain positive one, so a
    // mirroring left from before must not show in the expression's final size.
    room->Lips->applyFlipX(true);
    (room->*row.play)(0);
    holdFollowUps(room);
    runFor(2.0);
    const float w = PlayArea_1::fitX(), h = PlayArea_1::fitY(), k = PlayArea_1::fitAverage();
    EXPECT_TRUE(shows(room->Lips, row.lips));
    const std::string frame = std::to_string(row.eyelid) + ".png";
    EXPECT_TRUE(shows(room->Eye_Ani_L, "char3_eye_ani_L_" + frame));
    EXPECT_TRUE(shows(room->Eye_Ani_R, "char3_eye_ani_R_" + frame));
    // With one of the two shares zero, the sum is simply the scale on the base the row has chosen.
    EXPECT_NEAR(room->Lips->scaleX(), row.lipsFit * w + row.lipsK * k, 1e-5f);
    EXPECT_NEAR(room->Lips->scaleY(), row.lipsFit * h + row.lipsK * k, 1e-5f);
    EXPECT_NEAR(room->White_Part_L->scaleY(), row.whitesFit * h + row.whitesK * k, 1e-5f);
    EXPECT_NEAR(room->White_Part_R->scaleX(), row.whitesFit * w + row.whitesK * k, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayAreaFaceFramesTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameRow>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(PlayAreaFacesTest, TheConfusedPupilsWanderFromWhereTheFingerLeftThem) {
    PlayArea_1* room = runScreen<PlayArea_1>();
    room->unschedule(&PlayArea_1::Indication_Show);
    // Six window points to the side, as a finger's lean might leave the pupil.
    const engine::Point aside = room->Eyeball_L_Home + engine::Point{6, 0};
    room->Eyeball_L->setPosition(aside);
    room->ConfusedExpression();
    frames(1);
    const engine::Point at = room->Eyeball_L->position();
    // After one frame the pupil may have covered less than 2 of its 6 points. A reset to home
    // before the wandering would put it near 0 and fail here.
    EXPECT_GT(at.x, room->Eyeball_L_Home.x + 4) << "no jump home before the wandering";
    runFor(0.2);
    // The first stop is counted from home, 13 design units left and 12 down, and not from the
    // place where the pupil started, so the finger's lean does not carry over into the path.
    const engine::Point first =
        room->Eyeball_L_Home + engine::Point{-13 * PlayArea_1::fitX(), -12 * PlayArea_1::fitY()};
    EXPECT_NEAR(room->Eyeball_L->position().x, first.x, 1e-3f);
    EXPECT_NEAR(room->Eyeball_L->position().y, first.y, 1e-3f);
}

}  // namespace
