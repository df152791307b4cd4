// Where quads land: transforms (scale, rotation, translation, content scale), flips, the
// pixel-centre rule at shared edges, sampling, the scissor, clip polygons, and transforms
// no picture can come from. Results are drawn as little pictures, one letter per pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

constexpr Color4B kA{255, 0, 0, 255};
constexpr Color4B kB{0, 255, 0, 255};
constexpr Color4B kC{0, 0, 255, 255};
constexpr Color4B kD{255, 255, 255, 255};
constexpr Color4B kHalf{0, 0, 0, 128};

std::string letterOf(Color4B c) {
    static const std::map<std::vector<int>, char> letters = {{{0, 0, 0, 0}, '.'},
                                                             {{255, 0, 0, 255}, 'A'},
                                                             {{0, 255, 0, 255}, 'B'},
                                                             {{0, 0, 255, 255}, 'C'},
                                                             {{255, 255, 255, 255}, 'D'}};
    auto found = letters.find({c.r, c.g, c.b, c.a});
    return std::string(1, found == letters.end() ? '?' : found->second);
}

// The image as rows of letters, top row first.
std::vector<std::string> picture(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += letterOf(image.pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

Texture* textureOf(int width, int height, const std::vector<Color4B>& pixels, bool aliased) {
    Image image(width, height);
    for (int i = 0; i < width * height; ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    Texture* texture = Texture::create(image);
    texture->setAliased(aliased);
    return texture;
}

// A B on top, C D below.
Texture* fourColours() {
    return textureOf(2, 2, {kA, kB, kC, kD}, true);
}

TexturedQuad wholeOf(Texture* texture, Rect area) {
    return {texture,
            {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
            area};
}

class GeometryTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer.pushTarget(target, 1);
    }
    Image target{8, 8};
    Renderer renderer;
};

TEST_F(GeometryTest, ScaledQuadLandsOnTheTransformedRectangle) {
    const AffineTransform t =
        AffineTransform::scaling(2, 1).then(AffineTransform::translation(1, 2));
    renderer.drawQuad(wholeOf(fourColours(), {0, 0, 2, 2}), t);
    EXPECT_EQ(picture(target),
              (std::vector<std::string>{"........", "........", "........", "........",  //
                                        ".AABB...", ".CCDD...", "........", "........"}));
}

TEST_F(GeometryTest, RotationTurnsThePictureClockwise) {
    const AffineTransform t =
        AffineTransform::rotationClockwise(90).then(AffineTransform::translation(3, 5));
    renderer.drawQuad(wholeOf(fourColours(), {0, 0, 2, 2}), t);
    EXPECT_EQ(picture(target),
              (std::vector<std::string>{"........", "........", "........", "...CA...",  //
                                        "...DB...", "........", "........", "........"}));
}

TEST_F(GeometryTest, RotatedQuadCoversThePixelsWhoseCentresItContains) {
    // A square of side 4 turned 45 degrees about the target's centre: a diamond holding the
    // pixel centres within 2√2 (in the city-block sense: |dx| + |dy| <= 2).
    const AffineTransform t =
        AffineTransform::rotationClockwise(45).then(AffineTransform::translation(4, 4));
    renderer.drawQuad(wholeOf(textureOf(1, 1, {kD}, false), {-2, -2, 4, 4}), t);
    EXPECT_EQ(picture(target),
              (std::vector<std::string>{"........", "........", "...DD...", "..DDDD..",  //
                                        "..DDDD..", "...DD...", "........", "........"}));
}

struct FlipCase {
    std::string name;
    bool flipX, flipY, rowsFromBottom;
    std::string top, bottom;
};
void PrintTo(const FlipCase& c, std::ostream* out) {
    *out << c.name;
}

class FlipTest : public GeometryTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, MirrorsThePictureInsideItsArea) {
    const FlipCase& c = GetParam();
    Texture* texture = fourColours();
    texture->setRowsFromBottom(c.rowsFromBottom);
    TexturedQuad quad = wholeOf(texture, {0, 0, 2, 2});
    quad.flipX = c.flipX;
    quad.flipY = c.flipY;
    renderer.drawQuad(quad, AffineTransform::translation(0, 6));
    const std::vector<std::string> rows = picture(target);
    EXPECT_EQ(rows[0].substr(0, 2), c.top);
    EXPECT_EQ(rows[1].substr(0, 2), c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Flips, FlipTest,
    ::testing::Values(FlipCase{"None", false, false, false, "AB", "CD"},
                      FlipCase{"LeftRight", true, false, false, "BA", "DC"},
                      FlipCase{"TopBottom", false, true, false, "CD", "AB"},
                      FlipCase{"Both", true, true, false, "DC", "BA"},
                      // Render-texture order: upside down until flipped, as its users expect.
                      FlipCase{"RowsFromBottom", false, false, true, "CD", "AB"},
                      FlipCase{"RowsFromBottomFlipped", false, true, true, "AB", "CD"}),
    [](const auto& test) { return test.param.name; });

TEST_F(GeometryTest, NeighbouringQuadsShareEdgesWithoutGapsOrOverlap) {
    // Edges through pixel centres, and edges at an angle: every covered pixel is blended
    // exactly once (alpha 128, never 192), and together the pieces cover what one quad does.
    Texture* half = textureOf(1, 1, {kHalf}, false);
    for (float degrees : {0.0f, 30.0f}) {
        Image pieces(8, 8), whole(8, 8);
        const AffineTransform t =
            AffineTransform::rotationClockwise(degrees).then(AffineTransform::translation(0.5f, 0));
        renderer.pushTarget(pieces, 1);
        const float edges[] = {0, 2, 3.3f, 5.5f, 8};  // shifted by 0.5: 2.5 is a pixel centre
        for (int i = 0; i + 1 < 5; ++i) {
            renderer.drawQuad(wholeOf(half, {edges[i], 0, edges[i + 1] - edges[i], 8}), t);
        }
        renderer.popTarget();
        renderer.pushTarget(whole, 1);
        renderer.drawQuad(wholeOf(half, {0, 0, 8, 8}), t);
        renderer.popTarget();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(pieces.pixel(x, y).a, whole.pixel(x, y).a)
                    << "pixel " << x << "," << y << " at " << degrees << " degrees";
                ASSERT_NE(whole.pixel(x, y).a, 192);
            }
        }
    }
}

TEST_F(GeometryTest, BilinearBlendsNeighboursAndNearestPicksOne) {
    // Black and white texels stretched over four pixels: centres fall at texel positions
    // 0.25, 0.75, 1.25 and 1.75.
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    for (bool nearest : {false, true}) {
        Image row(4, 1);
        renderer.pushTarget(row, 1);
        renderer.drawQuad(wholeOf(textureOf(2, 1, {black, white}, nearest), {0, 0, 4, 1}),
                          AffineTransform::identity());
        renderer.popTarget();
        std::vector<int> greys;
        for (int x = 0; x < 4; ++x)
            greys.push_back(row.pixel(x, 0).r);
        EXPECT_EQ(greys, nearest ? (std::vector<int>{0, 0, 255, 255})
                                 : (std::vector<int>{0, 64, 191, 255}));
    }
}

TEST_F(GeometryTest, TurnedQuadsSampleLikeUnturnedOnes) {
    // The same stretch turned a quarter clockwise, into a column: the pixel-by-pixel
    // sampler must give what the row sampler gave above, top to bottom.
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    const AffineTransform quarterTurn{0, -1, 1, 0, 0, 4};  // (x, y) -> (y, 4 - x)
    Image column(1, 4);
    renderer.pushTarget(column, 1);
    renderer.drawQuad(wholeOf(textureOf(2, 1, {black, white}, false), {0, 0, 4, 1}), quarterTurn);
    renderer.popTarget();
    std::vector<int> greys;
    for (int y = 0; y < 4; ++y)
        greys.push_back(column.pixel(0, y).r);
    EXPECT_EQ(greys, (std::vector<int>{0, 64, 191, 255}));
}

TEST_F(GeometryTest, BilinearNeverReadsOutsideTheTextureRectangle) {
    // The middle texel of an atlas row, magnified: its neighbours must not bleed in.
    Texture* atlas = textureOf(3, 1, {kA, kB, kC}, false);
    renderer.drawQuad({atlas, {1, 0, 1, 1}, {0, 0, 8, 8}}, AffineTransform::identity());
    for (const std::string& row : picture(target))
        EXPECT_EQ(row, "BBBBBBBB");
}

TEST_F(GeometryTest, ScissorLimitsDrawsAndClears) {
    renderer.setScissor({2, 1, 3, 2});  // points, y up: rows 5 and 6 from the top
    renderer.drawQuad(wholeOf(textureOf(1, 1, {kA}, false), {0, 0, 8, 8}),
                      AffineTransform::identity());
    renderer.setColorMask({false, true, false, false});
    renderer.clear({0, 255, 0, 0});  // only green, only inside the scissor
    renderer.setColorMask(kColorMaskAll);
    renderer.clearScissor();
    renderer.drawQuad(wholeOf(textureOf(1, 1, {kC}, false), {0, 0, 1, 1}),
                      AffineTransform::identity());
    EXPECT_EQ(picture(target),
              (std::vector<std::string>{"........", "........", "........", "........",  //
                                        "........", "..???...", "..???...", "C......."}));
    EXPECT_EQ(target.pixel(2, 5), (Color4B{255, 255, 0, 255}));
}

TEST_F(GeometryTest, ScissorBelongsToTheTargetItWasSetOn) {
    renderer.setScissor({0, 0, 1, 1});
    Image inner(2, 2);
    renderer.pushTarget(inner, 1);
    EXPECT_FALSE(renderer.scissorPixels());
    renderer.drawQuad(wholeOf(textureOf(1, 1, {kA}, false), {0, 0, 2, 2}),
                      AffineTransform::identity());
    renderer.popTarget();
    EXPECT_EQ(picture(inner), (std::vector<std::string>{"AA", "AA"}));
    EXPECT_EQ(renderer.scissorPixels(), (PixelRect{0, 7, 1, 8}));
}

TEST_F(GeometryTest, ClipPolygonKeepsOnlyItsInside) {
    // A triangle over the quad's lower-left half, given in either winding.
    const std::vector<Point> counterClockwise{{0, 0}, {4, 0}, {0, 4}};
    const std::vector<Point> clockwise{{0, 0}, {0, 4}, {4, 0}};
    for (const auto& polygon : {counterClockwise, clockwise}) {
        Image image(4, 4);
        renderer.pushTarget(image, 1);
        renderer.drawQuad(wholeOf(textureOf(1, 1, {kD}, false), {0, 0, 4, 4}),
                          AffineTransform::identity(), polygon);
        renderer.popTarget();
        EXPECT_EQ(picture(image), (std::vector<std::string>{"D...", "DD..", "DDD.", "DDDD"}));
    }
}

TEST_F(GeometryTest, TransformsWithoutAPictureDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<AffineTransform> transforms = {
        {nan, 0, 0, 1, 0, 0},
        {1, 0, 0, 1, inf, 0},
        AffineTransform::scaling(0, 1),
        AffineTransform::translation(54665464.0f, 6465465856.0f),  // "far outside the screen"
        AffineTransform::translation(-3e38f, 3e38f),
        AffineTransform::scaling(1e-20f, 1e-20f)};
    for (const AffineTransform& t : transforms) {
        renderer.drawQuad(wholeOf(textureOf(1, 1, {kA}, false), {0, 0, 1, 1}), t);
        renderer.drawSolidRect({0, 0, 1, 1}, kA, kBlendPremultiplied, t);
    }
    renderer.drawQuad(wholeOf(textureOf(1, 1, {kA}, false), {0, 0, nan, 1}),
                      AffineTransform::identity());
    EXPECT_EQ(target, Image(8, 8));
}

TEST_F(GeometryTest, HugeScaleCoversTheWholeTarget) {
    // The target sits just inside the upper right quarter of the quad: texel B.
    renderer.drawQuad(wholeOf(fourColours(), {-1, -1, 2, 2}), AffineTransform::scaling(1000, 1000));
    for (const std::string& row : picture(target))
        EXPECT_EQ(row, "BBBBBBBB");
    // Past the precision of any coordinate: still every pixel, and no overflow.
    Image far(8, 8);
    renderer.pushTarget(far, 1);
    renderer.drawQuad(wholeOf(fourColours(), {-1, -1, 2, 2}),
                      AffineTransform::scaling(1e30f, 1e30f));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(far.pixel(x, y).a, 255);
    }
}

TEST_F(GeometryTest, PixelsPerPointScaleEveryDraw) {
    Image doubled(4, 4);
    renderer.pushTarget(doubled, 2);
    renderer.drawQuad(wholeOf(textureOf(1, 1, {kA}, false), {0, 0, 1, 1}),
                      AffineTransform::translation(1, 0));
    renderer.setScissor({0, 0, 2, 0.5f});
    EXPECT_EQ(renderer.scissorPixels(), (PixelRect{0, 3, 4, 4}));
    renderer.popTarget();
    EXPECT_EQ(picture(doubled), (std::vector<std::string>{"....", "....", "..AA", "..AA"}));
}

}  // namespace
