// The plaster belt: the panel slides in after the X-ray, its belt dragged onto the fracture
// stays on the arm (short of it, back to the panel); a touch on the placed belt opens the
// design board unless a flag of its guard refuses; each bottle gives its paint; strokes stamp
// the canvas and, after the tick, only what lies inside the belt's outline is on the arm; a
// tick with nothing painted bakes the plain belt; the eraser starts afresh; the scissor cuts
// the belt away in 51 moves and the board never opens again.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <ostream>

#include "GameState.h"
#include "engine/base/Color.h"
#include "engine/render/Blend.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "kit/MaskNode.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/RoomTest.h"

namespace engine {
// Google Test finds this by argument-dependent lookup, so it must stand in the colour's own
// namespace. The braces turn each channel into an int, which keeps a byte-wide channel from
// printing as a character.
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
}  // namespace engine

namespace {

using engine::TouchPhase;
using gametest::GuardCase;

constexpr const char* kSelectionSound = "all selection tool sound.m4a";
// The belt on the board, in window points: 100 x 240 around (160, 284).
constexpr float kBeltLeft = 110, kBeltBottom = 164, kBeltTop = 404;
// The middle of the box above: 110 + 100 / 2 = 160 across and 164 + 240 / 2 = 284 up.
constexpr engine::Point kBeltMiddle{160, 284};
constexpr engine::Color4B kTransparent{0, 0, 0, 0};

// The brush picture's own shading leaves a stamp within a level or two of its paint.
bool closeTo(engine::Color4B got, engine::Color4B want) {
    // The channels widen to int before the subtraction, so a darker pixel gives a negative
    // difference and not a wrapped one. A want of 124 accepts 122 to 126, while alpha must match
    // exactly.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && got.a == want.a;
}

// Brings the room step by step to the state a test needs: the panel shown, then the belt placed,
// then the board open. Each helper runs the one before it, so a test calls just the furthest one.
// They all leave the room in the shared member, which the pixel helper for the belt and the tests
// themselves read afterwards.
class PlasterTest : public gametest::RoomTest {
protected:
    // The X-ray has just brought the belt panel in.
    PlayArea_1* panelShown() {
        room = enterTreatment();
        room->PlasterMenu_Action();
        frames(20);
        return room;
    }

    // The panel's belt dragged onto the fracture and let go.
    PlayArea_1* beltPlaced() {
        // The move onto the fracture is what places the belt; the lift after it only ends the
        // touch. The 30 frames give the panel time to slide out before the test goes on.
        panelShown();
        touchAt(TouchPhase::Began, room->Belt_Panel);
        touchAt(TouchPhase::Moved, room->Fracture_Target);
        touchAt(TouchPhase::Ended, room->Fracture_Target);
        frames(30);
        // An EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a
        // value. A failure here is reported, but the test runs on.
        EXPECT_TRUE(room->Belt_Placed);
        return room;
    }

    // The belt touched: the board opens and its bottles and buttons have arrived.
    PlayArea_1* boardOpen() {
        beltPlaced();
        tap(room->Plaster_Belt);
        // The last bottle waits 0.7 s, which is 42 frames, before it starts to slide; 80 frames
        // cover its way in too.
        frames(80);
        EXPECT_TRUE(room->Design_View_Open);
        return room;
    }

    // The pixel whose lower-left corner is at window point (x, y), at content scale 1.
    static engine::Color4B canvasPixel(const engine::RenderTexture* canvas, engine::Point at) {
        // Window points count up from the bottom and image rows count down from the top, hence the
        // flip by height - 1. The canvas covers the window from its lower-left corner, so x needs
        // no shift.
        const engine::Image& image = canvas->texture()->image();
        return image.pixel(static_cast<int>(at.x), image.height() - 1 - static_cast<int>(at.y));
    }
    // The pixel of the arm's belt picture that stood at window point (x, y) on the board.
    engine::Color4B beltPixel(engine::Point at) const {
        // Shifts the point into the belt's box and counts rows from its top: (160, 250) gives
        // column 160 - 110 = 50 and row 404 - 1 - 250 = 153. This holds only at one pixel a point;
        // at content scale 2 a test has to read the texture directly.
        const engine::Image& image = room->Plaster_Belt->texture()->image();
        return image.pixel(static_cast<int>(at.x - kBeltLeft),
                           static_cast<int>(kBeltTop) - 1 - static_cast<int>(at.y));
    }
    // The unpainted picture from the texture cache, the yardstick for what the tick bakes and what
    // the eraser restores.
    static const engine::Image& plainBelt() {
        return engine::TextureCache::instance().addImage("belt_iphone.png")->image();
    }

    // Null until one of the helpers above has run, so a test calls a helper before it touches the
    // room.
    PlayArea_1* room = nullptr;
};

// ---- the belt panel ----

TEST_F(PlasterTest, AfterTheXrayThePanelSlidesInButNotOnceTheBeltIsOn) {
    panelShown();
    EXPECT_EQ(room->Plaster_Flag, 1);
    EXPECT_EQ(room->Belt_Panel->position(), PlayArea_1::design(564, 288));
    EXPECT_EQ(room->Belt_Panel_Back->position(), PlayArea_1::design(619, 318));

    // No lift follows here: the move alone must place the belt and bring the flag down to 0.
    touchAt(TouchPhase::Began, room->Belt_Panel);
    touchAt(TouchPhase::Moved, room->Fracture_Target);
    frames(20);
    EXPECT_EQ(room->Plaster_Flag, 0);
    // The same call that brought the panel in must now do nothing: the flag stays 0 and the belt
    // panel stays at its outside position.
    room->PlasterMenu_Action();
    frames(20);
    EXPECT_EQ(room->Plaster_Flag, 0);
    EXPECT_EQ(room->Belt_Panel->position(), PlayArea_1::design(1200, 288));
}

TEST_F(PlasterTest, TheBeltDraggedOntoTheFractureStaysOnTheArmAndThePanelLeaves) {
    panelShown();
    touchAt(TouchPhase::Began, room->Belt_Panel);
    EXPECT_EQ(room->Plaster_Flag, 2);
    EXPECT_EQ(played(kSelectionSound), 1);
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled());
    EXPECT_FALSE(room->Setting_Menu->isVisible());

    // Short of the fracture the belt simply follows the finger, to the very point, and is not
    // placed.
    const engine::Point between = PlayArea_1::design(500, 500);
    touchAt(TouchPhase::Moved, between);
    EXPECT_EQ(room->Belt_Panel->position(), between);
    EXPECT_FALSE(room->Belt_Placed);

    touchAt(TouchPhase::Moved, room->Fracture_Target);
    EXPECT_EQ(room->Plaster_Flag, 0) << "placed, then the panel hidden at once";
    EXPECT_TRUE(room->Belt_Placed);
    EXPECT_TRUE(room->Plaster_Belt->isVisible());
    EXPECT_EQ(room->Plaster_Belt->zOrder(), 500);
    EXPECT_EQ(room->Plaster_Belt->parent(), room->Hand_Layer);
    EXPECT_FALSE(room->Belt_Panel->isVisible());
    EXPECT_EQ(played("partical.m4a"), 1) << "the praise";
    EXPECT_TRUE(room->Scrolling_View->isDragEnabled());
    EXPECT_TRUE(room->Setting_Menu->isVisible());
    // The belt picture of the panel is hidden at once, but its back slides out and needs these
    // frames to arrive.
    frames(20);
    EXPECT_EQ(room->Belt_Panel_Back->position(), PlayArea_1::design(1200, 318));
}

TEST_F(PlasterTest, LetGoShortOfTheFractureTheBeltGoesBackToThePanel) {
    panelShown();
    // Raised by hand, so that the check after the lift proves the lift clears it.
    room->Tool_In_Use = true;
    touchAt(TouchPhase::Began, room->Belt_Panel);
    touchAt(TouchPhase::Moved, PlayArea_1::design(500, 500));
    touchAt(TouchPhase::Ended, PlayArea_1::design(500, 500));
    EXPECT_EQ(room->Plaster_Flag, 1);
    EXPECT_FALSE(room->Tool_In_Use);
    EXPECT_FALSE(room->Belt_Placed);
    frames(20);
    EXPECT_EQ(room->Belt_Panel->position(), PlayArea_1::design(564, 288));
    EXPECT_FALSE(room->Scrolling_View->isDragEnabled()) << "the panel waits for the belt";

    // The flag went back to 1 and not to 0, which is what lets a second touch take the belt.
    touchAt(TouchPhase::Began, room->Belt_Panel);
    EXPECT_EQ(room->Plaster_Flag, 2) << "it can be taken again";
}

// ---- opening the design board ----

class PlasterOpenGuardTest : public PlasterTest, public ::testing::WithParamInterface<GuardCase> {};

// Places the belt first, then raises one flag at most, so a refusal can come only from that flag.
TEST_P(PlasterOpenGuardTest, TheBoardOpensOnlyOnAPlacedWholeBeltWithNoBoardShown) {
    const GuardCase& c = GetParam();
    beltPlaced();
    // Taking the belt from the panel has already played this sound, so the checks below compare
    // with the count so far and not with zero.
    const int sounds = played(kSelectionSound);
    if (c.raise) c.raise(*room);
    touchAt(TouchPhase::Began, room->Plaster_Belt);
    // Whether the view flag is up is not checked here, because the BoardOpen case raises it
    // itself. The missing nodes, the unchanged sound count and the disabled bottle show the
    // refusal in every case.
    if (c.raise) {
        EXPECT_EQ(room->Belt_Design, nullptr);
        EXPECT_EQ(room->Design_Canvas, nullptr);
        EXPECT_EQ(played(kSelectionSound), sounds);
        EXPECT_FALSE(room->Color_Bottle[0]->isEnabled());
    } else {
        EXPECT_TRUE(room->Design_View_Open);
        EXPECT_EQ(room->Design_Menu_Open, 1);
        ASSERT_NE(room->Belt_Design, nullptr);
        EXPECT_NE(room->Design_Canvas, nullptr);
        EXPECT_NE(room->Design_Mask, nullptr);
        EXPECT_EQ(played(kSelectionSound), sounds + 1);
        for (const ORPButtonImage* button :
             {room->Scissor_Button, room->Eraser_Button, room->Correct_Button,
              room->Color_Bottle[0], room->Color_Bottle[7]})
            EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(room->Plaster_Board_Bg->position(), PlayArea_1::design(384, 512));
    }
}

// NotPlaced and Cut spoil the belt, BoardOpen and DesignMenu the board's state. A null raise marks
// the case in which the board must open.
const GuardCase kOpenGuardCases[] = {
    {"Free", nullptr},
    {"NotPlaced", [](PlayArea_1& r) { r.Belt_Placed = false; }},
    {"BoardOpen", [](PlayArea_1& r) { r.Design_View_Open = true; }},
    {"Cut", [](PlayArea_1& r) { r.Belt_Cut = true; }},
    {"DesignMenu", [](PlayArea_1& r) { r.Design_Menu_Open = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Guards, PlasterOpenGuardTest, ::testing::ValuesIn(kOpenGuardCases),
                         gametest::CaseName());

// ---- the bottles ----

struct BottleCase {
    const char* name;
    // Counts from 0, so Bottle1 is index 0 and Bottle8 is index 7.
    std::size_t bottle;
    engine::Color3B paint;
};

void PrintTo(const BottleCase& c, std::ostream* os) {
    *os << c.name;
}

class PlasterBottleTest : public PlasterTest, public ::testing::WithParamInterface<BottleCase> {};

TEST_P(PlasterBottleTest, EachBottleGivesTheBrushItsPaint) {
    const BottleCase& c = GetParam();
    boardOpen();
    // Raised by hand, to show that choosing a paint also puts the scissor out of use.
    room->Scissor_Active = true;
    const int clicks = played("Button.m4a");
    tap(room->Color_Bottle[c.bottle]);
    EXPECT_EQ(room->Design_Brush->color(), c.paint);
    EXPECT_TRUE(room->Design_Painting);
    EXPECT_FALSE(room->Scissor_Active);
    EXPECT_EQ(room->Design_Brush->blendFunc(), engine::kBlendPremultiplied);
    EXPECT_EQ(played("Button.m4a"), clicks + 1);
    // The tap animates the bottle; after these frames it must be back at its resting scale.
    frames(13);
    EXPECT_FLOAT_EQ(room->Color_Bottle[c.bottle]->scale(), PlayArea_1::fitAverage());
}

// All eight paints differ, so two bottles wired the wrong way round would fail.
const BottleCase kBottleCases[] = {
    {"Bottle1", 0, {124, 180, 252}}, {"Bottle2", 1, {216, 140, 70}}, {"Bottle3", 2, {204, 61, 163}},
    {"Bottle4", 3, {163, 38, 14}},   {"Bottle5", 4, {174, 124, 34}}, {"Bottle6", 5, {204, 48, 218}},
    {"Bottle7", 6, {204, 68, 62}},   {"Bottle8", 7, {166, 255, 76}},
};

INSTANTIATE_TEST_SUITE_P(Paints, PlasterBottleTest, ::testing::ValuesIn(kBottleCases),
                         gametest::CaseName());

// ---- painting and the tick ----

TEST_F(PlasterTest, PaintPastTheOutlineIsOnTheCanvasButOnlyWhatIsInsideIsBakedIn) {
    boardOpen();
    tap(room->Color_Bottle[0]);
    const engine::Point inside{160, 250};
    // For an oval filling the 100 x 240 box, the point lies 45 / 50 = 0.9 across and 114 / 120 =
    // 0.95 up from the middle; the squares add up to about 1.71, well over the 1 of the outline.
    const engine::Point corner{205, 398};  // in the belt's box, outside its oval
    stroke({{160, 220}, inside, {160, 300}, {185, 350}, corner});
    // Read before the tick, because the tick removes the canvas and sets its member to null.
    const engine::Color4B painted = canvasPixel(room->Design_Canvas, inside);
    EXPECT_TRUE(closeTo(painted, {124, 180, 252, 255})) << ::testing::PrintToString(painted);
    const engine::Color4B cornerPaint = canvasPixel(room->Design_Canvas, corner);
    EXPECT_TRUE(closeTo(cornerPaint, {124, 180, 252, 255})) << "painted, under the board";
    EXPECT_FALSE(room->Design_Erased);

    tap(room->Correct_Button);
    for (const char* line : {"1.1", "1.6", "1.12"})
        EXPECT_TRUE(logged(line)) << line;
    // Compared with the pixel read from the canvas and not with the nominal paint, so the bake has
    // to keep the colour exactly, without the tolerance used above.
    EXPECT_EQ(beltPixel(inside), painted);
    EXPECT_EQ(beltPixel(corner), kTransparent);
    // The flip belongs to the baked picture: a reopened board shows its belt flipped as well, and
    // the eraser takes the flip off together with the baked picture.
    EXPECT_TRUE(room->Plaster_Belt->isFlipY());
    EXPECT_FALSE(room->Design_View_Open);
    EXPECT_EQ(room->Design_Menu_Open, 0);
    EXPECT_FALSE(room->Design_Painting);
    EXPECT_FALSE(room->Color_Bottle[0]->isEnabled());
    // The three pointers have different types, and the cast to their common base lets one list
    // hold them.
    for (const engine::Node* gone : {static_cast<const engine::Node*>(room->Belt_Design),
                                     static_cast<const engine::Node*>(room->Design_Canvas),
                                     static_cast<const engine::Node*>(room->Design_Mask)})
        EXPECT_EQ(gone, nullptr);
}

// Opaque and clear pixels bake exactly; the belt's soft edge is kept at most as opaque.
TEST_F(PlasterTest, ATickWithNothingPaintedBakesThePlainBelt) {
    boardOpen();
    tap(room->Correct_Button);
    const engine::Image& baked = room->Plaster_Belt->texture()->image();
    const engine::Image& belt = plainBelt();
    // Fatal, because the loop below reads both images at the same coordinates and relies on equal
    // sizes.
    ASSERT_EQ(baked.width(), belt.width());
    ASSERT_EQ(baked.height(), belt.height());
    // Mismatches are summed up, so a bad bake fails with one total and not with a line for every
    // pixel.
    int differing = 0, edge = 0;
    for (int y = 0; y < belt.height(); ++y) {
        for (int x = 0; x < belt.width(); ++x) {
            const engine::Color4B want = belt.pixel(x, y);
            const engine::Color4B got = baked.pixel(x, y);
            if (want.a == 0 || want.a == 255) {
                differing += got == want ? 0 : 1;
            } else {
                ++edge;
                EXPECT_LE(got.a, want.a);
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Without a half-transparent pixel the check on the soft edge would never have run, and the
    // test would pass without proving it.
    EXPECT_GT(edge, 0) << "the outline is a real shape";
    EXPECT_EQ(baked.pixel(0, 0), kTransparent) << "the box's corner is outside the belt";
}

struct StrokeCase {
    const char* name;
    float length;  // window points
    bool marks;
};

void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlasterStrokeTest : public PlasterTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(PlasterStrokeTest, AStrokeOfOnePointOrLessLeavesNoMark) {
    const StrokeCase& c = GetParam();
    boardOpen();
    tap(room->Color_Bottle[2]);
    // A copy, since the stroke changes the canvas's own image; a reference would compare the
    // picture with itself.
    const engine::Image before = room->Design_Canvas->texture()->image();
    stroke({kBeltMiddle, {kBeltMiddle.x + c.length, kBeltMiddle.y}});
    const engine::Image& after = room->Design_Canvas->texture()->image();
    if (c.marks)
        EXPECT_NE(after, before);
    else
        EXPECT_EQ(after, before);
}

// The cases stand on both sides of the limit: a move of exactly 1 point still leaves nothing, and
// 2 points leave a mark.
const StrokeCase kStrokeCases[] = {
    {"Still", 0, false},
    {"OnePoint", 1, false},
    {"TwoPoints", 2, true},
};

INSTANTIATE_TEST_SUITE_P(Strokes, PlasterStrokeTest, ::testing::ValuesIn(kStrokeCases),
                         gametest::CaseName());

TEST_F(PlasterTest, OutsideTheBeltsBoxTheBrushDoesNotPaint) {
    boardOpen();
    tap(room->Color_Bottle[0]);
    const engine::Image before = room->Design_Canvas->texture()->image();
    // The box ends at x 210 and starts at y 164, so all three points lie outside it. The steps of
    // 20 points are long enough to paint, so only the place can be the reason for a clean canvas.
    stroke({{260, 100}, {280, 100}, {300, 100}});
    EXPECT_EQ(room->Design_Canvas->texture()->image(), before);
}

// The tick's removals leave no member behind, so a second board and tick find none gone.
TEST_F(PlasterTest, ReopenedTheBoardStartsFromTheBakedDesignAndTheEraserFromAPlainBelt) {
    boardOpen();
    tap(room->Color_Bottle[7]);
    // Runs through (160, 280) and (160, 260), the two points the checks after the eraser read.
    stroke({{160, 240}, {160, 280}, {160, 320}});
    tap(room->Correct_Button);
    // Lets the closing menu finish its way out, so the second opening starts from rest.
    frames(90);

    tap(room->Plaster_Belt);
    ASSERT_TRUE(room->Design_View_Open);
    ASSERT_NE(room->Belt_Design, nullptr);
    // The board's belt shares the arm's baked texture, so the earlier design is what the player
    // goes on painting.
    EXPECT_EQ(room->Belt_Design->texture(), room->Plaster_Belt->texture());
    EXPECT_TRUE(room->Belt_Design->isFlipY());
    frames(80);

    tap(room->Eraser_Button);
    EXPECT_TRUE(room->Design_Erased);
    EXPECT_FALSE(room->Design_Painting);
    EXPECT_TRUE(showsPicture(room->Belt_Design, "belt_iphone.png"));
    EXPECT_FALSE(room->Belt_Design->isFlipY());
    EXPECT_EQ(canvasPixel(room->Design_Canvas, {160, 280}), kTransparent);
    EXPECT_TRUE(room->Star_Particle->isActive());

    tap(room->Correct_Button);
    // Row 403 - 260 = 143 and column 160 - 110 = 50 name the same pixel on both sides, one that
    // the stroke had covered.
    EXPECT_EQ(beltPixel({160, 260}), plainBelt().pixel(50, 403 - 260)) << "the paint is gone";
}

// Render textures hold two pixels a point in the window: the belt must show its whole
// picture at its own size, not a corner of it at twice the size.
TEST_F(PlasterTest, OnAScale2WindowTheBakedBeltKeepsItsSizeAndShowsItsWholePicture) {
    // Set before the board opens, so that its render textures are created at the doubled scale.
    director().setContentScale(2);
    boardOpen();
    const engine::Size size = room->Plaster_Belt->contentSize();
    tap(room->Correct_Button);
    const engine::Texture* texture = room->Plaster_Belt->texture();
    // The belt's 100 x 240 points at two pixels a point.
    ASSERT_EQ(texture->width(), 200);
    ASSERT_EQ(texture->height(), 480);
    EXPECT_EQ(room->Plaster_Belt->contentSize(), size);
    // The rectangle counts pixels while the content size counts points. A rectangle left at 100 x
    // 240 would show only a quarter of the picture.
    EXPECT_EQ(room->Plaster_Belt->textureRect().size, (engine::Size{200, 480}));
    const engine::Image& belt = plainBelt();
    EXPECT_EQ(texture->image().pixel(100, 80), belt.pixel(50, 40)) << "upper middle, upright";
    EXPECT_EQ(texture->image().pixel(1, 1), kTransparent);
}

// ---- the scissor ----

class PlasterScissorTest : public PlasterTest {
protected:
    // The scissor pressed on its button and moved onto the belt n times.
    void cut(int moves) {
        touchAt(TouchPhase::Began, room->Scissor_Button);
        // The moves swing between y 304 and 264, so each one really changes the place and stays
        // inside the box. The touch is left down, and the caller moves on or lifts it.
        for (int i = 0; i < moves; ++i)
            touchAt(TouchPhase::Moved, {kBeltMiddle.x, kBeltMiddle.y + (i % 2 == 0 ? 20 : -20)});
    }
    bool buttonShows(const char* file) const {
        const auto* image =
            dynamic_cast<const engine::Sprite*>(room->Scissor_Button->normalImage());
        // The cast gives null if the button's picture is no sprite, and that counts as not showing
        // the file.
        return image && showsPicture(image, file);
    }
};

TEST_F(PlasterScissorTest, FiftyMovesFadeTheBeltAndTheNextCutsItAwayForGood) {
    boardOpen();
    cut(50);
    EXPECT_TRUE(room->Scissor_Active);
    EXPECT_FALSE(room->Belt_Cut);
    // Each move on the belt takes 5 off the opacity: 255 - 50 * 5 = 5. The next one uses up the
    // rest, which is why the cut comes with move 51.
    EXPECT_EQ(room->Belt_Design->opacity(), 5);
    EXPECT_EQ(played("Scissor.m4a"), 1) << "one loop for the whole cut";
    EXPECT_TRUE(buttonShows("blank-btn.png"));

    touchAt(TouchPhase::Moved, kBeltMiddle);
    EXPECT_TRUE(room->Belt_Cut);
    EXPECT_FALSE(room->Scissor_Active);
    EXPECT_FALSE(room->Plaster_Belt->isVisible());
    EXPECT_FALSE(room->Design_View_Open);
    EXPECT_EQ(room->Design_Menu_Open, 0);
    EXPECT_EQ(room->Design_Canvas, nullptr);
    EXPECT_EQ(room->Design_Mask, nullptr);
    EXPECT_EQ(room->Belt_Design, nullptr);
    EXPECT_TRUE(logged("1.12"));
    EXPECT_EQ(room->Scissor->position(), PlayArea_1::design(10000, 10000));
    EXPECT_EQ(room->Scissor->runningActionCount(), 0u);
    // The finger lifts after the board's nodes are gone, so the lift must cope with null members.
    touchAt(TouchPhase::Ended, kBeltMiddle);
    // The menu has left by now, so the refusal below comes from the cut belt and not from a board
    // still closing.
    frames(90);

    const int sounds = played(kSelectionSound);
    tap(room->Plaster_Belt);
    EXPECT_FALSE(room->Design_View_Open) << "cut for good";
    EXPECT_EQ(room->Belt_Design, nullptr);
    EXPECT_EQ(played(kSelectionSound), sounds);
    // Called directly, as the closed board no longer offers the button.
    room->eraserbtn_Action();
    EXPECT_EQ(room->Belt_Design, nullptr) << "nor does the eraser bring it back";
}

TEST_F(PlasterScissorTest, OffTheBeltTheSoundStopsAndLiftingPutsTheScissorAway) {
    boardOpen();
    cut(3);
    EXPECT_TRUE(room->Scissor_Sound_On);
    // Well outside the belt's box. The scissor stays in the hand, but the sound stops and the
    // fading pauses at 255 - 15 = 240.
    touchAt(TouchPhase::Moved, {300, 60});
    EXPECT_FALSE(room->Scissor_Sound_On);
    EXPECT_EQ(room->Belt_Design->opacity(), 255 - 3 * 5) << "no cut off the belt";

    touchAt(TouchPhase::Ended, {300, 60});
    EXPECT_FALSE(room->Scissor_Active);
    EXPECT_EQ(room->Scissor->position(), PlayArea_1::design(10000, 10000));
    EXPECT_TRUE(buttonShows("BTN_Scissor.png"));
    // A fresh touch on the belt itself: the fade must stay at 240, because lifting gave up the
    // scissor and only its button takes it again.
    touchAt(TouchPhase::Began, kBeltMiddle);
    touchAt(TouchPhase::Moved, {kBeltMiddle.x, kBeltMiddle.y + 20});
    EXPECT_EQ(room->Belt_Design->opacity(), 255 - 3 * 5) << "the scissor is no longer chosen";
}

}  // namespace
