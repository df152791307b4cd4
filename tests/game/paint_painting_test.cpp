// The paint view's drawing: brush stamps per stroke, the eraser, the multicolour cycle, the
// pencils and shapes on the brush, clip-art stamps dragged, mirrored and pinched, the clean
// tool, the stroke sounds and the canvas's place between the patient's parts.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "DesignSpace.h"
#include "GameState.h"
#include "engine/render/Blend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPScrollview.h"
#include "support/PaintTest.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Point;
using engine::TouchPhase;

// Plays touches and button presses against a live paint view and judges them by canvas pixels, the
// view's fields and the trace. SetUp enters the view once per test, and the tests reach into it
// through the shared pointer. Where exact counts or colours matter, a one-texel brush is installed
// before the stroke, so that a stamp touches a single pixel. The clip-art tests build on the same
// fixture by first placing stamps and letting their flight finish. The last test renders a full
// frame to check how the canvas is layered with the patient.
class PaintingTest : public gametest::PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        view = enterPaintView();
    }

    // A brush of one texel, drawn pixel for pixel.
    void useTexelBrush(Color4B texel, const char* key) {
        // The two callers pass different keys, so that each texel has its own entry in the texture
        // cache.
        engine::Image image(1, 1);
        image.fill(texel);
        engine::Texture* texture = engine::TextureCache::instance().addImage(image, key);
        // Aliased sampling takes the texel as it is, without blending it with its surroundings.
        texture->setAliased(true);
        view->brush->setTexture(texture);
        // The sprite still carries the rectangle of its former, larger texture, so it is cut down
        // to the single texel.
        view->brush->setTextureRect({0, 0, 1, 1});
        view->brush->setScale(1);
    }
    // A texel that adds itself to its pixel: every stamp raises the canvas's alpha by one,
    // so the alpha summed over the canvas counts the stamps.
    void useCountingBrush() {
        useTexelBrush({1, 1, 1, 1}, "one texel");
        // White leaves the texel's value unchanged when the brush colour tints it.
        view->brush->setColor({255, 255, 255});
        // One plus one adds the texel to what is there, so two stamps on the same pixel count as
        // two. A channel holds at most 255, so more stamps than that on one pixel would be lost.
        view->brush->setBlendFunc({engine::BlendFactor::One, engine::BlendFactor::One});
        // Keeps the colour cycle from replacing the white set above.
        view->multiColor = 0;
    }
    // One opaque white texel, drawn over: each stamp shows the brush's colour at its pixel.
    void usePointBrush() { useTexelBrush({255, 255, 255, 255}, "white texel"); }
    // The sum is a stamp count only with the counting brush. With other brushes just zero has a
    // meaning: nothing is left on the canvas.
    int stampsOnCanvas() const {
        const engine::Image image = view->canvas->makeImage();
        int sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += image.pixel(x, y).a;
        return sum;
    }
    Color3B brushColor() const { return view->brush->color(); }

    PaintView* view = nullptr;
};

// ---- stamps along a stroke ----

struct SegmentCase {
    const char* name;
    // The move's offset from the touch-down, in points.
    float dx, dy;
    int stamps;  // along the move, after the dot of the touch-down
};

// GoogleTest finds this overload by argument and prints the case's name instead of its raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) {
    *os << c.name;
}

class SegmentStamps : public PaintingTest, public ::testing::WithParamInterface<SegmentCase> {};

// One stamp per point of length from the previous point to the current one, both included.
TEST_P(SegmentStamps, AMoveStampsOncePerPointOfItsLengthAndOnceMore) {
    const SegmentCase& c = GetParam();
    useCountingBrush();
    // Half coordinates are pixel centres, so a stamp covers one pixel instead of straddling two.
    const Point from{100.5f, 200.5f};
    touchAt(TouchPhase::Began, from);
    ASSERT_EQ(stampsOnCanvas(), 1) << "a touch-down leaves one dot";
    touchAt(TouchPhase::Moved, {from.x + c.dx, from.y + c.dy});
    // The 1 is the dot of the touch-down. The move stamps its starting point again, so a 100 point
    // move brings the sum to 102.
    EXPECT_EQ(stampsOnCanvas(), 1 + c.stamps);
    touchAt(TouchPhase::Ended, {from.x + c.dx, from.y + c.dy});
    EXPECT_EQ(stampsOnCanvas(), 1 + c.stamps) << "lifting draws nothing";
}

// The slanted move has length 100 as well, from the square root of 60² + 80². A move shorter than
// one point rounds down to no full step and still leaves one stamp.
INSTANTIATE_TEST_SUITE_P(Lengths, SegmentStamps,
                         ::testing::Values(SegmentCase{"Across100", 100, 0, 101},
                                           SegmentCase{"Slanted100", 60, -80, 101},
                                           SegmentCase{"UnderOnePoint", 0.5f, 0, 1},
                                           SegmentCase{"NoMovement", 0, 0, 1}),
                         gametest::CaseName());

TEST_F(PaintingTest, StampsLineTheSegmentFromThePreviousPointToTheCurrentOne) {
    usePointBrush();
    view->multiColor = 0;
    view->brush->setColor({0, 0, 255});
    stroke({100.5f, 300.5f}, {150.5f, 300.5f});
    for (const float x : {100.5f, 125.5f, 150.5f})
        EXPECT_EQ(canvasAt(view, x, 300.5f), (Color4B{0, 0, 255, 255})) << x;
    // One pixel beyond either end must be blank, which shows that the stroke does not overshoot.
    EXPECT_EQ(canvasAt(view, 151.5f, 300.5f).a, 0);
    EXPECT_EQ(canvasAt(view, 99.5f, 300.5f).a, 0);
}

TEST_F(PaintingTest, ClipArtModesNeitherPaintNorErase) {
    useCountingBrush();
    for (const int mode : {PaintView::ClipArt1, PaintView::ClipArt2}) {
        // Set directly, since pressing a picture button would place a stamp for the stroke to
        // drag.
        view->paintMode = mode;
        stroke({100.5f, 200.5f}, {200.5f, 200.5f});
    }
    EXPECT_EQ(stampsOnCanvas(), 0);
    // A counter-check that the brush still works: without it, zero stamps above could just mean a
    // broken setup. Ten points give 11 stamps after the dot.
    view->paintMode = PaintView::Shapes;
    stroke({100.5f, 200.5f}, {110.5f, 200.5f});
    EXPECT_EQ(stampsOnCanvas(), 1 + 11) << "shapes paint as the brush does";
}

// ---- the eraser ----

TEST_F(PaintingTest, TheEraserRemovesPaintWhereTheBrushIsOpaqueAndNowhereElse) {
    // Fills with opaque red as floats from 0 to 1, which read back as bytes, 255 for 1.
    view->canvas->clear({1, 0, 0, 1});
    // Buttons are indexed from 0 and pencils numbered from 1, so index 0 is pencil 1, the eraser.
    press(view->brushButtons[0]);
    stroke({100, 200}, {200, 200});
    for (const float x : {100.0f, 150.0f, 200.0f})
        EXPECT_EQ(canvasAt(view, x, 200).a, 0) << "on the stroke at x " << x;
    EXPECT_EQ(canvasAt(view, 150, 240), (Color4B{255, 0, 0, 255})) << "beside the stroke";
    EXPECT_EQ(canvasAt(view, 60, 200), (Color4B{255, 0, 0, 255})) << "before its start";
}

// ---- pencils and shapes ----

struct PencilCase {
    const char* name;
    // The pencil's number, from 1; its button is at n - 1.
    int n;
    int multiColor;
    int eraserOn;
    // The brush colour after the pick. For the eraser and the multicolour pencil it is the green
    // picked before, because they leave the colour alone.
    Color3B brush;
    engine::BlendFunc blend;
};

void PrintTo(const PencilCase& c, std::ostream* os) {
    *os << c.name;
}

class PencilPicks : public PaintingTest, public ::testing::WithParamInterface<PencilCase> {};

// The colour table and the two special pencils, each picked after a solid green.
TEST_P(PencilPicks, APencilSetsTheBrushColourEraserAndBlending) {
    const PencilCase& c = GetParam();
    // Starting from a known solid colour makes an untouched colour distinguishable from one that
    // was set.
    press(view->brushButtons[11]);  // pencil 12, (120, 236, 50)
    press(view->brushButtons[static_cast<std::size_t>(c.n - 1)]);
    EXPECT_EQ(view->multiColor, c.multiColor);
    EXPECT_EQ(view->eraserOn, c.eraserOn);
    EXPECT_EQ(view->paintMode, PaintView::Paint);
    EXPECT_EQ(brushColor(), c.brush);
    EXPECT_EQ(view->brush->blendFunc(), c.blend);
    EXPECT_TRUE(logged(std::to_string(c.n)));
    // One sound for the green pencil and one for the pencil under test.
    EXPECT_EQ(played("Button.m4a"), 2);
}

constexpr Color3B kGreen{120, 236, 50};
INSTANTIATE_TEST_SUITE_P(
    Table, PencilPicks,
    ::testing::Values(PencilCase{"Eraser", 1, 0, 1, kGreen, engine::kBlendErase},
                      PencilCase{"MulticolourKeepsTheLastSolidColour", 2, 1, 0, kGreen,
                                 engine::kBlendPremultiplied},
                      PencilCase{"Red", 3, 0, 0, {235, 0, 0}, engine::kBlendPremultiplied},
                      PencilCase{"Black", 11, 0, 0, {0, 0, 0}, engine::kBlendPremultiplied},
                      PencilCase{"Skin", 21, 0, 0, {222, 191, 163}, engine::kBlendPremultiplied},
                      PencilCase{"Last", 24, 0, 0, {38, 43, 26}, engine::kBlendPremultiplied}),
    gametest::CaseName());

TEST_F(PaintingTest, TheEraserTurnsMulticolourOffAndASolidColourRestoresNormalBlending) {
    ASSERT_EQ(view->multiColor, 1) << "the view opens with the multicolour brush";
    press(view->brushButtons[0]);
    EXPECT_EQ(view->multiColor, 0);
    EXPECT_EQ(view->brush->blendFunc(), engine::kBlendErase);
    press(view->brushButtons[4]);  // pencil 5
    EXPECT_EQ(view->eraserOn, 0);
    EXPECT_EQ(view->brush->blendFunc(), engine::kBlendPremultiplied);
    EXPECT_EQ(brushColor(), (Color3B{100, 150, 236}));
}

TEST_F(PaintingTest, APickedPencilHopsAndSnapsBackWithItsTip) {
    const Point pencilAt = view->brushButtons[6]->position();
    const Point tipAt = view->colorButtons[6]->position();
    press(view->brushButtons[6]);
    // Still within the hop, so pencil and tip must both stand higher than before.
    runFor(0.075);
    EXPECT_GT(view->brushButtons[6]->position().y, pencilAt.y);
    EXPECT_GT(view->colorButtons[6]->position().y, tipAt.y);
    runFor(0.2);
    // The tolerance absorbs float rounding left over from moving up and down again.
    EXPECT_NEAR(view->brushButtons[6]->position().y, pencilAt.y, 1e-3);
    EXPECT_NEAR(view->colorButtons[6]->position().y, tipAt.y, 1e-3);
}

TEST_F(PaintingTest, AShapeBecomesTheBrushTipAndLeavesColourAndBlendingAlone) {
    // The eraser goes first because its blending differs from the normal one; a shape that reset
    // the blending would be noticed.
    press(view->brushButtons[0]);
    press(view->shapeButtons[2]);
    EXPECT_EQ(view->brush->texture(),
              engine::TextureCache::instance().textureForKey("paint_shape3.png"));
    EXPECT_EQ(view->brush->blendFunc(), engine::kBlendErase);
    EXPECT_EQ(view->eraserOn, 1);
}

// ---- the multicolour cycle ----

struct RainbowCase {
    // Steps since the start, not since the previous row. The rows must therefore ascend.
    int steps;
    Color3B color;
    int phase;
};

// The circle has six phases of 255 steps, and each step moves one channel by one: 6 * 255 = 1530.
// The phase number changes on the step that completes a ramp, so step 255 has blue at 255 and
// already reports phase 2; step 256 then takes the first unit off red.
TEST_F(PaintingTest, TheMulticolourCycleGoesRoundTheHueCircleIn1530Steps) {
    const RainbowCase cases[] = {
        {0, {255, 0, 0}, 1},     {1, {255, 0, 1}, 1},      {255, {255, 0, 255}, 2},
        {256, {254, 0, 255}, 2}, {510, {0, 0, 255}, 3},    {765, {0, 255, 255}, 4},
        {1020, {0, 255, 0}, 5},  {1275, {255, 255, 0}, 6}, {1529, {255, 1, 0}, 6},
        {1530, {255, 0, 0}, 1},  {1531, {255, 0, 1}, 1},
    };
    int done = 0;
    for (const RainbowCase& c : cases) {
        // Goes on from the previous row instead of starting over, so the cycle runs through once
        // for the whole table.
        for (; done < c.steps; ++done)
            view->Change_Color_Scheduler();
        const Color3B rainbow{static_cast<uint8_t>(view->rainbowR),
                              static_cast<uint8_t>(view->rainbowG),
                              static_cast<uint8_t>(view->rainbowB)};
        EXPECT_EQ(rainbow, c.color) << "after " << c.steps << " steps";
        EXPECT_EQ(view->rainbowPhase, c.phase) << "after " << c.steps << " steps";
        // Before the first step the cycle has not yet coloured the brush, so only the view's own
        // values can be compared.
        if (c.steps > 0) {
            EXPECT_EQ(brushColor(), c.color) << "after " << c.steps << " steps";
        }
    }
}

// Stamp k of a stroke wears the colour of k steps; the next stroke goes on from there.
TEST_F(PaintingTest, TheColourChangesAlongTheStrokeAndTheCycleGoesOnInTheNextOne) {
    usePointBrush();
    const float y = 300.5f;
    // Stamp i of the move lies at x 100.5 + i, so 355.5 shows step 255 and 356.5 step 256. The 300
    // point move makes 301 stamps, steps 0 to 300, and the next stroke starts at step 301. Red has
    // been falling since step 255, which gives 255 - (301 - 255) = 209.
    stroke({100.5f, y}, {400.5f, y});
    EXPECT_EQ(canvasAt(view, 100.5f, y), (Color4B{255, 0, 0, 255})) << "step 0";
    EXPECT_EQ(canvasAt(view, 355.5f, y), (Color4B{255, 0, 255, 255})) << "step 255";
    EXPECT_EQ(canvasAt(view, 356.5f, y), (Color4B{254, 0, 255, 255})) << "step 256";
    stroke({100.5f, y + 10}, {110.5f, y + 10});
    EXPECT_EQ(canvasAt(view, 100.5f, y + 10), (Color4B{209, 0, 255, 255})) << "step 301";
}

// ---- clip-art stamps ----

class StampTest : public PaintingTest {
protected:
    // A stamp of the first set placed and flown to the patient.
    engine::Sprite* placeStamp(int k = 1) {
        // Opens the set first, then picks picture k, counted from 1. The 0.6 s let the flight end;
        // a stamp returned earlier would still be on its way to flightEnd().
        press(view->clipArt1Button);
        press(view->clipArt1Buttons[static_cast<std::size_t>(k - 1)]);
        runFor(0.6);
        return view->lastStamp;
    }
    // Given in design units and converted to the points that touches and stamp positions use.
    Point flightEnd() const { return DesignSpace::point(370, 450); }
};

TEST_F(StampTest, AStampFliesFromThePanelToThePatientWithAVoice) {
    // The flight starts from these globals, so they are set before the picture is pressed.
    getposX = 200;
    getposY = 30;
    press(view->clipArt1Button);
    press(view->clipArt1Buttons[3]);
    engine::Sprite* stamp = view->lastStamp;
    ASSERT_NE(stamp, nullptr);
    // Read before time passes, while the stamp is still at its starting point.
    EXPECT_EQ(stamp->position(), (Point{200, 30}));
    EXPECT_EQ(stamp->tag(), PaintView::kFirstStampTag);
    EXPECT_EQ(stamp->name(), "stamp[0]");
    EXPECT_EQ(stamp->texture(), engine::TextureCache::instance().textureForKey("ClipArt1_4.png"));
    runFor(0.6);
    EXPECT_EQ(stamp->position(), flightEnd());
    EXPECT_EQ(view->stampCount, 1);
    // Adds up all ten clips, so the check holds whichever of them was played.
    int voices = 0;
    for (int n = 1; n <= 10; ++n)
        voices += played("clip " + std::to_string(n) + ".m4a");
    EXPECT_EQ(voices, 1);
}

TEST_F(StampTest, TheNewestStampUnderTheFingerIsTheOneTaken) {
    // Both stamps end on the same spot, so only their age can decide which one is taken.
    engine::Sprite* older = placeStamp(1);
    engine::Sprite* newer = placeStamp(2);
    EXPECT_EQ(view->stampAt(flightEnd()), newer->tag());
    touchAt(TouchPhase::Began, flightEnd());
    EXPECT_EQ(view->selectedStamp, newer->tag());
    touchAt(TouchPhase::Moved, flightEnd() + Point{40, 60});
    EXPECT_EQ(newer->position(), (flightEnd() + Point{40, 60}));
    EXPECT_EQ(older->position(), flightEnd());
    EXPECT_EQ(newer->zOrder(), 10);
    EXPECT_EQ(older->zOrder(), 9);
    touchAt(TouchPhase::Ended, flightEnd() + Point{40, 60});
    // Zero stands for no stamp, both here and as the result of stampAt.
    EXPECT_EQ(view->selectedStamp, 0);
    EXPECT_EQ(view->stampAt(Point{5, 5}), 0) << "nothing there";
}

TEST_F(StampTest, ADraggedStampStopsAbove165UnitsButStillMirrorsByDirection) {
    engine::Sprite* stamp = placeStamp();
    // The limit is given in design units, so it is scaled to points by the height factor.
    const float floor = PaintView::kDragFloorY * DesignSpace::fitY();
    touchAt(TouchPhase::Began, flightEnd());
    touchAt(TouchPhase::Moved, {flightEnd().x + 30, floor + 1});
    EXPECT_EQ(stamp->position(), (Point{flightEnd().x + 30, floor + 1}));
    EXPECT_TRUE(stamp->isFlipX()) << "moving right";
    // Exactly at the limit is already too low: the whole move is dropped, x included, so the stamp
    // keeps its +30 rather than going to +10. The mirroring is worked out all the same.
    touchAt(TouchPhase::Moved, {flightEnd().x + 10, floor});
    EXPECT_EQ(stamp->position(), (Point{flightEnd().x + 30, floor + 1})) << "at the floor";
    EXPECT_FALSE(stamp->isFlipX()) << "moving left";
    touchAt(TouchPhase::Moved, {flightEnd().x + 40, floor - 20});
    EXPECT_EQ(stamp->position(), (Point{flightEnd().x + 30, floor + 1})) << "below it";
    EXPECT_TRUE(stamp->isFlipX());
    touchAt(TouchPhase::Ended, {flightEnd().x + 40, floor - 20});
}

struct PinchCase {
    const char* name;
    // Scales are given in units of A, so the table does not depend on the window size; the check
    // multiplies by A.
    float scale;  // in units of the average factor A
    float ratio;
    float expected;  // in units of A
};

TEST_F(StampTest, APinchScalesWithinAAnd2AAndNotAtAllAboveTwiceTheWidthFactor) {
    const float a = DesignSpace::fitAverage();
    // Halfway between 2 fitX and 2A, expressed in units of A. The assertion below makes sure that
    // this gap exists; otherwise the last row would not test the frozen range.
    const float aboveTwiceWidth = (2 * DesignSpace::fitX() + 2 * a) / 2 / a;
    ASSERT_LT(2 * DesignSpace::fitX(), 2 * a) << "the window is taller than the design";
    // The product of scale and ratio is limited to A and 2A: 1.5 * 0.8 = 1.2 passes, 1.2 * 0.5 =
    // 0.6 is raised to 1, and 1.5 * 3 = 4.5 is cut to 2. The last row ignores its ratio.
    const PinchCase cases[] = {
        {"grows", 1.0f, 1.5f, 1.5f},
        {"shrinks", 1.5f, 0.8f, 1.2f},
        {"clamped at A", 1.2f, 0.5f, 1.0f},
        {"clamped at 2A", 1.5f, 3.0f, 2.0f},
        {"unchanged above 2 fitX", aboveTwiceWidth, 0.5f, aboveTwiceWidth},
    };
    for (const PinchCase& c : cases)
        EXPECT_FLOAT_EQ(PaintView::pinchedScale(c.scale * a, c.ratio), c.expected * a) << c.name;
}

// Two fingers moving apart in one frame: the stamp grows and stays under them.
TEST_F(StampTest, TwoFingersSpreadingGrowTheStampUpTo2A) {
    engine::Sprite* stamp = placeStamp();
    const Point c = flightEnd();
    touchAt(TouchPhase::Began, c + Point{-10, 0}, 1);
    touchAt(TouchPhase::Began, c + Point{10, 0}, 2);
    // Both moves are queued before a single frame, so the view sees them together. The queue takes
    // y downwards from the top, hence the subtraction from the window height.
    director().queueTouch(TouchPhase::Moved, 1, {c.x - 15, kWindowHeight - c.y});
    director().queueTouch(TouchPhase::Moved, 2, {c.x + 15, kWindowHeight - c.y});
    frames(1);
    const float a = DesignSpace::fitAverage();
    EXPECT_EQ(view->touchCount, 2);
    // The fingers go from 20 to 30 points apart, a ratio of 1.5, applied to the stamp's starting
    // scale of fitX.
    EXPECT_FLOAT_EQ(stamp->scaleX(), 1.5f * DesignSpace::fitX()) << "the spread grew by half";
    EXPECT_NEAR(stamp->position().x, c.x, 1e-3) << "the stamp stays between the fingers";
    // From 30 to 70 points the ratio is about 2.33, which would exceed the upper limit, so the
    // scale stops at 2A.
    director().queueTouch(TouchPhase::Moved, 1, {c.x - 35, kWindowHeight - c.y});
    director().queueTouch(TouchPhase::Moved, 2, {c.x + 35, kWindowHeight - c.y});
    frames(1);
    EXPECT_FLOAT_EQ(stamp->scaleX(), 2 * a);
    EXPECT_FLOAT_EQ(stamp->scaleY(), 2 * a);
    touchAt(TouchPhase::Ended, c, 2);
    EXPECT_EQ(view->touchCount, 1);
    touchAt(TouchPhase::Ended, c, 1);
}

// ---- clean ----

TEST_F(StampTest, CleanClearsTheCanvasAndSendsEveryStampFarAway) {
    stroke({100, 200}, {200, 260});
    placeStamp(1);
    placeStamp(2);
    press(view->cleanButton);
    EXPECT_EQ(stampsOnCanvas(), 0);
    for (const int tag : {PaintView::kFirstStampTag, PaintView::kFirstStampTag + 1}) {
        // Cleaning moves stamps out of reach instead of deleting them, so their tags still resolve
        // and the count stays at 2.
        const engine::Sprite* stamp = view->stampWithTag(tag);
        ASSERT_NE(stamp, nullptr) << "stamps stay in the scene";
        EXPECT_GT(stamp->position().x, 1e7f);
    }
    EXPECT_EQ(view->stampCount, 2);
    EXPECT_EQ(view->paintMode, PaintView::ClipArt1) << "the mode stays";
    EXPECT_EQ(view->stampAt(flightEnd()), 0);
}

// Cleaned while it was still flying in, a stamp must not land on the patient after all.
TEST_F(StampTest, AStampCleanedInFlightStaysAway) {
    press(view->clipArt1Button);
    press(view->clipArt1Buttons[0]);
    // Short enough that the stamp is still in the air when the clean button is pressed.
    runFor(0.2);
    press(view->cleanButton);
    // Runs well past the time at which the flight would have ended. A move action left running
    // would bring the stamp back to the patient within it.
    runFor(1.0);
    EXPECT_GT(view->lastStamp->position().x, 1e7f);
}

// ---- stroke sounds ----

TEST_F(PaintingTest, AStrokeLoopsItsSoundOnceUntilTheFingerLifts) {
    touchAt(TouchPhase::Began, {100, 200});
    EXPECT_EQ(played("brush.m4a"), 0) << "a dot is silent";
    // Three moves within one stroke must start the loop once, not three times.
    for (int i = 1; i <= 3; ++i)
        touchAt(TouchPhase::Moved, {100.0f + 10 * i, 200});
    EXPECT_EQ(played("brush.m4a"), 1);
    EXPECT_TRUE(view->strokeSoundOn);
    touchAt(TouchPhase::Ended, {130, 200});
    EXPECT_FALSE(view->strokeSoundOn);
    const std::vector<std::string> effects = traced("effect");
    // The id is kept after the sound has stopped, so it can be matched against the last effect
    // line.
    EXPECT_EQ(effects.back(), "stop " + std::to_string(view->strokeSoundId));

    press(view->brushButtons[0]);
    stroke({100, 200}, {150, 200});
    EXPECT_EQ(played("eraser.m4a"), 1);
    // Matches the logged text literally, in this spelling.
    EXPECT_TRUE(logged("earaser"));
}

// A touch the system takes away mid-stroke must not leave the brush's loop running.
TEST_F(PaintingTest, ACancelledStrokeStopsItsSound) {
    touchAt(TouchPhase::Began, {100, 200});
    touchAt(TouchPhase::Moved, {140, 200});
    ASSERT_TRUE(view->strokeSoundOn);
    touchAt(TouchPhase::Cancelled, {140, 200});
    EXPECT_FALSE(view->strokeSoundOn);
    EXPECT_EQ(traced("effect").back(), "stop " + std::to_string(view->strokeSoundId));
}

// ---- the canvas between the patient's parts ----

TEST_F(PaintingTest, PaintCoversBodyAndFaceButNotTheEyesAndTheHairCoversThePaint) {
    // Opaque green shows wherever the canvas lies on top, so other colours belong to parts drawn
    // above it.
    view->canvas->clear({0, 1, 0, 1});
    engine::Renderer renderer;
    director().setRenderer(&renderer);
    director().drawScene();
    // The renderer is local to this test, so the director must let go of it before it is
    // destroyed.
    director().setRenderer(nullptr);
    const engine::Image& frame = renderer.screen();
    // Design points count y upwards and image rows count from the top, so the row is height - 1 -
    // y.
    const auto at = [&frame](float x, float y) {
        const Point p = DesignSpace::point(x, y);
        return frame.pixel(static_cast<int>(p.x), frame.height() - 1 - static_cast<int>(p.y));
    };
    const Color4B green{0, 255, 0, 255};
    EXPECT_EQ(at(330, 440), green) << "the face";
    EXPECT_EQ(at(300, 150), green) << "the body";
    EXPECT_EQ(at(270, 532), (Color4B{255, 255, 255, 255})) << "the white of the left eye";
    const Color4B hair = at(405, 700);
    EXPECT_NE(hair, green) << "under the hair";
    // Tests only for more red than blue, which is enough for brown and does not depend on the
    // artwork's exact shade.
    EXPECT_GT(hair.r, hair.b) << "the brown hair shows over the paint";
}

}  // namespace
