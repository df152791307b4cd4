// The level screen's four patients: how they are built, and how they come alive. Every
// 2 s one patient looks left, looks right or blinks (with its sound); each look ends with
// the parts where the variant puts them; the rest step then repeats every 0.6 s.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "screens/LevelScreen.h"
#include "support/GameTest.h"

namespace {

// Checks how the level screen builds its four patients and what their expressions do to them.
// Expected values start in the 768 by 1024 design space: design() turns positions into window
// points, and kW, kH and kA are the stretch across, the stretch up and their mean, about 0.417,
// 0.469 and 0.443. The expression tests call the play methods directly, then either hold back the
// rest step to see how a face ends or let it run to time its repeats. They finish within the first
// 2 s, before the screen makes a face by itself; the last test runs for 40 s and reads the trace.
constexpr float kW = 320.0f / 768, kH = 480.0f / 1024, kA = (kW + kH) / 2;

engine::Point design(float x, float y) {
    return {static_cast<float>(x * 320.0 / 768), static_cast<float>(y * 480.0 / 1024)};
}

bool shows(const ORPImage* image, const std::string& file) {
    // Compares texture objects, not names, so the file must be spelled exactly like the key its
    // texture is cached under.
    return image->texture() == engine::TextureCache::instance().textureForKey(file);
}

// "level_char2_ear_L.png": a patient's part picture.
std::string partFile(int patient, const std::string& part) {
    return "level_char" + std::to_string(patient) + "_" + part + ".png";
}

// For example, patient 2, side L and frame 8 give "level_char2_eye_ani_L_8.png".
std::string eyelidFile(int patient, char side, int frame) {
    return partFile(patient, std::string("eye_ani_") + side + "_" + std::to_string(frame));
}

void expectAt(const ORPImage* image, engine::Point at, const std::string& what) {
    EXPECT_NEAR(image->fetchPositionX(), at.x, 1e-3f) << what;
    EXPECT_NEAR(image->fetchPositionY(), at.y, 1e-3f) << what;
}

// The tolerance is tighter than for positions because scales are small: kW and kA differ by only
// about 0.026.
void expectScale(const ORPImage* image, float sx, float sy, const std::string& what) {
    EXPECT_NEAR(image->fetchScaleX(), sx, 1e-5f) << what;
    EXPECT_NEAR(image->fetchScaleY(), sy, 1e-5f) << what;
}

class LevelFacesTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        screen = runScreen<LevelScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // The rest step that follows every expression, held back to see the expression's end.
    void holdRest() { screen->unschedule(&LevelScreen::NormalExpression); }

    LevelScreen* screen = nullptr;
};

// One row of the build table: a part's file, where it stands in the left and right slot.
struct PartRow {
    // The member pointer lets one loop read the same part from any patient's Face, so a row serves
    // all four patients. Positions are in design units.
    const char* name;
    const char* file;  // the part of the picture name after the patient number
    engine::Point left, right;
    ORPImage* LevelScreen::Face::*part;
};
// Body and hair have no row: their picture names follow no common pattern, and the hair also
// stands at a different height on patients 1 and 3. The build test checks them separately.
const PartRow kParts[] = {
    {"ear_L", "ear_L", {98, 521}, {478, 510}, &LevelScreen::Face::ear_L},
    {"ear_R", "ear_R", {304, 523}, {687, 513}, &LevelScreen::Face::ear_R},
    {"face", "face", {201, 541}, {584, 531}, &LevelScreen::Face::face},
    {"lips", "lips_14", {207, 474}, {587, 464}, &LevelScreen::Face::lips},
    {"nose", "nose", {209, 493}, {588, 486}, &LevelScreen::Face::nose},
    {"white_part_L", "white_part_L", {153, 522}, {534, 512}, &LevelScreen::Face::white_part_L},
    {"white_part_R", "white_part_R", {251, 520}, {631, 513}, &LevelScreen::Face::white_part_R},
    {"eyeball_L", "eyeball_L", {156, 521}, {536, 513}, &LevelScreen::Face::eyeball_L},
    {"eyeball_R", "eyeball_R", {248, 522}, {629, 514}, &LevelScreen::Face::eyeball_R},
    {"eye_ani_L", "eye_ani_L_1", {156, 525}, {537, 515}, &LevelScreen::Face::eye_ani_L},
    {"eye_ani_R", "eye_ani_R_1", {249, 525}, {630, 516}, &LevelScreen::Face::eye_ani_R},
};

TEST_F(LevelFacesTest, PatientsAreBuiltPartByPartInTheirSlotsAndPages) {
    const char* bodies[] = {"level_character_1.png", "level_character_2.png",
                            "level_Cherecter_3.png", "level_cherecter_4.png"};
    const char* hairs[] = {"level_character-_1-frount-hair.png", "level_character_2-hair.png",
                           "level_character_3-hair.png", "level_character_4-hair.png"};
    const engine::Point hairAt[] = {{202, 595}, {582, 561}, {195, 628}, {582, 561}};
    for (int p = 0; p < LevelScreen::kPatientCount; ++p) {
        const LevelScreen::Face& f = screen->partsOf(p);
        // Indices 0 and 2, patients 1 and 3, stand in the left slot; 1 and 3 stand in the right
        // one.
        const bool left = p % 2 == 0;
        const std::string who = "patient " + std::to_string(p + 1) + " ";
        EXPECT_TRUE(shows(f.body, bodies[p])) << who;
        expectAt(f.body, left ? design(210, 287) : design(587, 292), who + "body");
        EXPECT_TRUE(shows(f.hair, hairs[p])) << who;
        expectAt(f.hair, design(hairAt[p].x, hairAt[p].y), who + "hair");
        for (const PartRow& row : kParts) {
            const ORPImage* image = f.*row.part;
            const engine::Point at = left ? row.left : row.right;
            EXPECT_TRUE(shows(image, partFile(p + 1, row.file))) << who << row.name;
            expectAt(image, design(at.x, at.y), who + row.name);
            // Eyeballs are built with the mean factor on both axes, which keeps them round; the
            // other parts in the table are stretched by kW across and kH up.
            const bool eyeball = std::string(row.name).starts_with("eyeball");
            expectScale(image, eyeball ? kA : kW, eyeball ? kA : kH, who + row.name);
        }
    }
    EXPECT_TRUE(shows(screen->hairBack(), "level_character_hair_back.png"));
    expectAt(screen->hairBack(), design(209, 475), "hair_back");
}

TEST_F(LevelFacesTest, EachPageHoldsItsTwoPatientsInCreationOrder) {
    for (const int page : {1, 2}) {
        // Page 1 takes indices 0 and 1, page 2 takes 2 and 3. Comparing whole vectors also catches
        // an extra or missing child. Because each zOrder is 0, the order of creation is all that
        // ranks the parts, so moving a creation line in the screen can change what covers what.
        std::vector<engine::Node*> expected;
        for (int p = (page - 1) * 2; p < page * 2; ++p) {
            const LevelScreen::Face& f = screen->partsOf(p);
            expected.push_back(f.body);
            // There is one back hair piece, and it comes straight after patient 1's body, ahead of
            // the ears and the face.
            if (p == 0) expected.push_back(screen->hairBack());
            for (ORPImage* part :
                 {f.ear_L, f.ear_R, f.face, f.lips, f.nose, f.white_part_L, f.white_part_R,
                  f.eyeball_L, f.eyeball_R, f.eye_ani_L, f.eye_ani_R, f.hair})
                expected.push_back(part);
        }
        EXPECT_EQ(screen->pageLayer(page)->children(), expected) << "page " << page;
        for (const engine::Node* child : expected)
            EXPECT_EQ(child->zOrder(), 0);
    }
}

// The variant tests add their offsets to these home positions, so a home that differs from the
// built position would shift their expected values too.
TEST_F(LevelFacesTest, HomePositionsAreWherePartsWereBuilt) {
    for (int p = 0; p < LevelScreen::kPatientCount; ++p) {
        const LevelScreen::Face& f = screen->partsOf(p);
        const LevelScreen::FaceHome& h = screen->homeOf(p);
        EXPECT_EQ(h.body, f.body->fetchPosition());
        EXPECT_EQ(h.hair, f.hair->fetchPosition());
        EXPECT_EQ(h.lips, f.lips->fetchPosition());
        EXPECT_EQ(h.eyeball_L, f.eyeball_L->fetchPosition());
        EXPECT_EQ(h.eye_ani_R, f.eye_ani_R->fetchPosition());
        EXPECT_EQ(h.white_part_L, f.white_part_L->fetchPosition());
        EXPECT_EQ(h.ear_R, f.ear_R->fetchPosition());
    }
    EXPECT_EQ(screen->hairBackHomePosition(), screen->hairBack()->fetchPosition());
}

// The order matters: describe() uses the value as an index into its array of names.
enum class Kind { Left, Right, Blink };

// Where one expression variant leaves the parts it moves (offsets in design units).
struct VariantCase {
    Kind kind;
    // Looks have variants 1 to 3. A blink has only one form, so its 0 serves the test name and is
    // not passed to the screen.
    int variant;
    // Offsets from the pupils' home positions. They can differ between the eyes: left variant 2
    // moves one pupil by -10 and the other by -8.
    engine::Point leftPupil, rightPupil;
    float pupilScaleX, pupilScaleY;  // times the fit factors
    // Number of the eyelid picture left showing. The two sides differ only in left variant 3,
    // which ends on 1 and 3.
    int leftLastFrame, rightLastFrame;
    float faceScaleY;  // times the fit height
    float hairLift;    // design units
    // How long the lips keep hopping: 0.3 s, except 0.1 s for right variant 3.
    float mouthSeconds;
};

std::string describe(const VariantCase& c) {
    const char* kinds[] = {"left", "right", "blink"};
    return std::string(kinds[static_cast<int>(c.kind)]) + " " + std::to_string(c.variant);
}

class LevelVariantTest : public LevelFacesTest, public ::testing::WithParamInterface<VariantCase> {
protected:
    void play(int p) {
        const VariantCase& c = GetParam();
        if (c.kind == Kind::Left) screen->playLeftEye(p, c.variant);
        if (c.kind == Kind::Right) screen->playRightEye(p, c.variant);
        if (c.kind == Kind::Blink) screen->playBlink(p);
    }
};

TEST_P(LevelVariantTest, MovesItsPatientsPartsAndNoOneElses) {
    const VariantCase& c = GetParam();
    // One patient from each page and each slot. Only index 0 has the back hair, so the pair shows
    // it both moving and still.
    for (const int p : {0, 3}) {
        const std::string who = describe(c) + ", patient " + std::to_string(p + 1) + " ";
        play(p);
        EXPECT_EQ(screen->expressionPatient(), p);
        const LevelScreen::Face& f = screen->partsOf(p);
        const bool blink = c.kind == Kind::Blink;
        for (ORPImage* moving : {f.face, f.hair, f.ear_L, f.ear_R, f.lips, f.eye_ani_L, f.eye_ani_R,
                                 f.eyeball_L, f.eyeball_R})
            EXPECT_GT(moving->fetchRunAction(), 0) << who;
        for (ORPImage* part : {f.nose, f.white_part_L, f.white_part_R})
            EXPECT_EQ(part->fetchRunAction() > 0, blink) << who;
        EXPECT_EQ(screen->hairBack()->fetchRunAction() > 0, p == 0) << who;
        // Indices 1 and 2 are never played in this test, so their faces must stay still in both
        // rounds.
        for (int other = 1; other < 3; ++other)
            EXPECT_EQ(screen->partsOf(other).face->fetchRunAction(), 0) << who;
        // This has to come after play(), which schedules the rest step anew. The 0.8 s then lets
        // the first patient's moves run out, so that the back hair is still when the second
        // patient is checked.
        holdRest();
        runFor(0.8);
    }
}

TEST_P(LevelVariantTest, EndsWithThePartsWhereTheVariantPutsThem) {
    const VariantCase& c = GetParam();
    // Index 1 is patient 2, which is why the picture names below carry a 2.
    const int p = 1;
    const std::string who = describe(c) + ": ";
    const LevelScreen::Face& f = screen->partsOf(p);
    const LevelScreen::FaceHome& home = screen->homeOf(p);
    play(p);
    holdRest();
    // One frame past the given time the hopping must be over; the further 0.8 s lets the slower
    // parts reach their final places before they are measured.
    runFor(c.mouthSeconds + 1.0 / 60);
    EXPECT_EQ(f.lips->fetchRunAction(), 0) << who << "the mouth has stopped hopping";
    runFor(0.8);

    // An offset of -10 design units across is about -4.17 points, added to the home position.
    expectAt(f.eyeball_L, home.eyeball_L + design(c.leftPupil.x, c.leftPupil.y), who + "eyeball_L");
    expectAt(f.eyeball_R, home.eyeball_R + design(c.rightPupil.x, c.rightPupil.y),
             who + "eyeball_R");
    // The variant's factors multiply the stretched fit, not the mean one the pupils were built
    // with: 0.9 * kW is 0.375 and 1.05 * kH about 0.492.
    expectScale(f.eyeball_L, c.pupilScaleX * kW, c.pupilScaleY * kH, who + "eyeball_L");
    expectScale(f.eyeball_R, c.pupilScaleX * kW, c.pupilScaleY * kH, who + "eyeball_R");
    EXPECT_TRUE(shows(f.eye_ani_L, eyelidFile(2, 'L', c.leftLastFrame))) << who;
    EXPECT_TRUE(shows(f.eye_ani_R, eyelidFile(2, 'R', c.rightLastFrame))) << who;
    expectScale(f.face, kW, c.faceScaleY * kH, who + "face");
    expectAt(f.hair, home.hair + engine::Point{0, c.hairLift * kH}, who + "hair");
    expectAt(f.ear_L, home.ear_L, who + "ear_L");
    expectAt(f.ear_R, home.ear_R, who + "ear_R");
    expectAt(f.nose, home.nose, who + "nose");
    expectAt(f.lips, home.lips, who + "lips");
    // The lips were built with kW and kH but end a face at the mean scale, so this is not a return
    // to the built state.
    expectScale(f.lips, kA, kA, who + "lips");
    EXPECT_TRUE(shows(f.lips, "level_char2_lips_14.png")) << who;
    // A blink also moves the whites of the eyes and leaves them at the mean scale; a look does not
    // touch them, so they keep their built stretch.
    const float whiteX = c.kind == Kind::Blink ? kA : kW;
    const float whiteY = c.kind == Kind::Blink ? kA : kH;
    expectScale(f.white_part_L, whiteX, whiteY, who + "white_part_L");
    expectScale(f.white_part_R, whiteX, whiteY, who + "white_part_R");
}

INSTANTIATE_TEST_SUITE_P(
    EveryVariant, LevelVariantTest,
    ::testing::Values(
        VariantCase{Kind::Left, 1, {-10, 0}, {-10, 0}, 0.9f, 1.05f, 8, 8, 1.05f, 0, 0.3f},
        VariantCase{Kind::Left, 2, {-10, 5}, {-8, 5}, 1, 1, 5, 5, 1.05f, 0, 0.3f},
        VariantCase{Kind::Left, 3, {-8, -8}, {-8, -8}, 1, 1, 1, 3, 1.05f, 0, 0.3f},
        VariantCase{Kind::Right, 1, {10, 0}, {10, 0}, 0.9f, 1.05f, 8, 8, 1.05f, 5, 0.3f},
        VariantCase{Kind::Right, 2, {10, -10}, {10, -10}, 0.9f, 1.05f, 5, 5, 1.05f, 5, 0.3f},
        VariantCase{Kind::Right, 3, {10, 0}, {10, 0}, 0.9f, 1.05f, 1, 1, 1.05f, 5, 0.1f},
        VariantCase{Kind::Blink, 0, {0, 0}, {0, 0}, 1, 1, 5, 5, 0.95f, -5, 0.3f}));

TEST_F(LevelFacesTest, TheRestStepSettlesTheFaceAndRepeatsEverySixTenths) {
    const int p = 2;
    const LevelScreen::Face& f = screen->partsOf(p);
    const LevelScreen::FaceHome& home = screen->homeOf(p);
    const double start = director().now();
    // This variant moves the pupils by (10, -10), stretches the face and lifts the hair, so the
    // checks at the end can tell that the rest step has undone it.
    screen->playRightEye(p, 2);
    // A rest step starts the mouth hopping again: note when it leaves a still spell.
    std::vector<long> hops;
    // Starting with false keeps the expression's own hopping out of the list, since a hop counts
    // only after a frame in which the lips were still.
    bool still = false;
    while (director().now() < start + 1.9) {
        frames(1);
        const bool hopping = f.lips->fetchRunAction() > 0;
        // Times 60 turns seconds into a frame number, and rounding removes the small errors of the
        // summed frame times.
        if (still && hopping) hops.push_back(std::lround((director().now() - start) * 60));
        still = !hopping;
    }
    // 0.6, 1.2 and 1.8 s in frames, counted from the frame after the call.
    EXPECT_EQ(hops, (std::vector<long>{1 + 36, 1 + 72, 1 + 108}));

    expectScale(f.face, kW, kH, "face");
    expectAt(f.hair, home.hair, "hair");
    for (ORPImage* pupil : {f.eyeball_L, f.eyeball_R})
        expectScale(pupil, kA, kA, "eyeball");
    expectAt(f.eyeball_L, home.eyeball_L, "eyeball_L");
    // The look left the whites at their built stretch, so the mean scale here is the work of the
    // rest step.
    expectScale(f.white_part_R, kA, kA, "white_part_R");
    EXPECT_TRUE(shows(f.eye_ani_L, "level_char3_eye_ani_L_5.png"));
}

TEST_F(LevelFacesTest, AnExpressionPutsThePendingRestStepOff) {
    const int p = 1;
    const LevelScreen::Face& f = screen->partsOf(p);
    const double start = director().now();
    screen->playLeftEye(p, 1);
    // Half of the 0.6 s wait has passed, so the first rest step is still pending when the second
    // expression starts.
    runFor(0.3);
    screen->playRightEye(p, 1);  // 0.3 s in: the rest moves to 0.9 s
    std::vector<long> hops;
    bool still = false;
    while (director().now() < start + 1.6) {
        frames(1);
        const bool hopping = f.lips->fetchRunAction() > 0;
        if (still && hopping) hops.push_back(std::lround((director().now() - start) * 60));
        still = !hopping;
    }
    // A rest step left over from the first call would be due at 0.6 s, frame 37. Instead the wait
    // starts again at 0.3 s: 54 frames to 0.9 s, then 36 more to 1.5 s, each plus the one frame
    // after the call.
    EXPECT_EQ(hops, (std::vector<long>{1 + 54, 1 + 90}));  // 0.9 and 1.5 s
}

TEST_F(LevelFacesTest, EveryTwoSecondsOnePatientMakesAFaceWithItsSound) {
    // Twenty expressions fall at 2, 4, up to 40 s; the extra 0.2 s makes sure the last one is in
    // the trace.
    runFor(40.2);
    std::vector<std::pair<double, std::string>> sounds, faces;
    for (const std::string& line : engine::Trace::instance().captured()) {
        // A trace line opens with its time, so stod reads the number and stops at the space; the
        // text after that space holds the kind and the message.
        const double at = std::stod(line);
        const std::string rest = line.substr(line.find(' ') + 1);
        if (rest.starts_with("effect play ") && rest.ends_with("\"Eye Close.m4a\" loop=0"))
            sounds.emplace_back(at, "close");
        if (rest.starts_with("effect play ") && rest.ends_with("\"Eye Blink.m4a\" loop=0"))
            sounds.emplace_back(at, "blink");
        if (rest.starts_with("log ") && rest.find("For Character") != std::string::npos)
            faces.emplace_back(at, rest.substr(4));
    }
    // The loop pairs the two lists by index, so both sizes are asserted before any element is
    // read.
    ASSERT_EQ(sounds.size(), 20u);
    ASSERT_EQ(faces.size(), 20u);
    int seen[3] = {0, 0, 0};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_NEAR(faces[i].first, 2.0 * static_cast<double>(i + 1), 0.02) << faces[i].second;
        // Exact equality holds because the sound and the log line of one expression carry the same
        // time stamp.
        EXPECT_EQ(sounds[i].first, faces[i].first);
        int patient = -1;
        const std::string& text = faces[i].second;
        const bool blink = text.starts_with("BlinkingEyeExpression For Character ");
        const bool look = text.starts_with("LeftEye For Character ") ||
                          text.starts_with("RightEyeExpression For Character ");
        ASSERT_TRUE(blink || look) << text;
        // Slot 2 counts blinks, 0 left looks and 1 right looks; among the looks, the first letter
        // of the message decides.
        seen[blink ? 2 : text[0] == 'L' ? 0 : 1] += 1;
        EXPECT_EQ(sounds[i].second, blink ? "blink" : "close") << text;
        // The patient is the last word of the message and is logged as an index from 0 to 3, not
        // as the 1 to 4 used in picture names.
        patient = std::stoi(text.substr(text.rfind(' ') + 1));
        EXPECT_GE(patient, 0);
        EXPECT_LE(patient, 3);
    }
    for (const int count : seen)
        EXPECT_GT(count, 0);
}

}  // namespace
