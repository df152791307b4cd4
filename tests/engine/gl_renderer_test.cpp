// The GPU renderer against the software reference: the draws the render tests pin down
// (sampling, transforms, blend factors, the colour mask, the scissor, clip polygons, solid
// rectangles, clears, render textures read bottom row first, triangle meshes flat and in
// perspective), drawn by both over the same picture and compared within two levels per
// channel with the same pixels covered; and what only the GPU renderer has to get right:
// uploads when a picture changes, read-backs, a picture drawn into itself, and the copies it
// lets go.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/GlSideBySide.h"

namespace {
using namespace engine;

constexpr int kTargetWidth = 64, kTargetHeight = 48;  // pixels, two per point
constexpr float kPixelsPerPoint = 2;

// A picture whose every texel differs, half of them translucent (premultiplied).
Texture* gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto a = static_cast<uint8_t>((x + y) % 2 == 0 ? 255 : 40 + 20 * x);
            image.setPixel(x, y,
                           premultiplied({static_cast<uint8_t>(30 * x % 256),
                                          static_cast<uint8_t>(255 - 25 * y),
                                          static_cast<uint8_t>(90 + 13 * (x * y % 11)), a}));
        }
    }
    return Texture::create(image);
}

// Two halves of an atlas: drawing one must never bleed the other in.
Texture* atlas() {
    Image image(16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, x < 8 ? Color4B{250, 20, 20, 255} : Color4B{0, 0, 200, 200});
    }
    return Texture::create(image);
}

// What the target holds before the draw: colours and alphas of every kind.
Image background() {
    Image image(kTargetWidth, kTargetHeight);
    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            const auto a = static_cast<uint8_t>(y < kTargetHeight / 2 ? 255 : 4 * x);
            image.setPixel(
                x, y,
                premultiplied({static_cast<uint8_t>(4 * x), 120, static_cast<uint8_t>(5 * y), a}));
        }
    }
    return image;
}

struct Pictures {
    Texture* gradient = ::gradient(9, 7);
    Texture* atlas = ::atlas();
    Texture* aliased = [] {
        Texture* t = ::gradient(5, 4);
        t->setAliased(true);
        return t;
    }();
    // Read as a render texture is: its storage rows from the bottom up.
    Texture* bottomUp = [] {
        Texture* t = ::gradient(7, 6);
        t->setRowsFromBottom(true);
        return t;
    }();
};

TexturedQuad quadOf(Texture* texture, Rect texels, Rect area) {
    TexturedQuad quad;
    quad.texture = texture;
    quad.textureRect = texels;
    quad.area = area;
    return quad;
}

AffineTransform turned(float degrees, float x, float y) {
    return AffineTransform::rotationClockwise(degrees).then(AffineTransform::translation(x, y));
}

struct DrawCase {
    const char* name;
    std::function<void(Renderer&, const Pictures&)> draw;
};
void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class GlMatchesSoftware : public enginetest::EngineTest,
                          public ::testing::WithParamInterface<DrawCase> {
protected:
    Image drawWith(Renderer& renderer, const Pictures& pictures) {
        Image target = background();
        renderer.pushTarget(target, kPixelsPerPoint);
        GetParam().draw(renderer, pictures);
        renderer.setColorMask(kColorMaskAll);
        renderer.popTarget();
        return target;
    }
    gltest::GpuRenderer gpu;
};

TEST_P(GlMatchesSoftware, WithinTwoLevelsAndTheSameCoverage) {
    GLTEST_START_OR_SKIP(gpu);
    const Pictures pictures;
    Renderer software;
    const Image reference = drawWith(software, pictures);
    EXPECT_NE(reference, background()) << "the case draws nothing to compare";
    EXPECT_TRUE(gltest::matchesReference(reference, drawWith(*gpu, pictures)));
}

const auto identity = AffineTransform::identity();

// A blend pair over the whole gradient, translucent and tinted so every factor shows.
DrawCase blendCase(const char* name, BlendFactor source, BlendFactor destination) {
    return {name, [source, destination](Renderer& r, const Pictures& p) {
                TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {2, 2, 27, 19});
                quad.blend = {source, destination};
                quad.opacity = 200;
                r.drawQuad(quad, identity);
            }};
}

using F = BlendFactor;
INSTANTIATE_TEST_SUITE_P(
    Sampling, GlMatchesSoftware,
    ::testing::Values(
        DrawCase{"OneTexelPerPixel",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {3, 4, 4.5f, 3.5f}), identity);
                 }},
        DrawCase{
            "OnPixelCentresAtHalfPoints",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {3.25f, 4.25f, 4.5f, 3.5f}), identity);
            }},
        DrawCase{
            "MagnifiedBilinear",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {1.3f, 0.7f, 29.1f, 21.7f}), identity);
            }},
        DrawCase{"Minified",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {5, 5, 3.1f, 2.3f}), identity);
                 }},
        DrawCase{
            "Turned",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {-7, -5, 14, 10}), turned(33, 16, 12));
            }},
        DrawCase{"Flipped",
                 [](Renderer& r, const Pictures& p) {
                     TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {2, 3, 20, 15});
                     quad.flipX = quad.flipY = true;
                     r.drawQuad(quad, identity);
                 }},
        DrawCase{"NearestMagnified",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.aliased, {0, 0, 5, 4}, {1, 1, 23.3f, 17.9f}), identity);
                 }},
        DrawCase{"NearestHalvedOnTexelEdges",
                 [](Renderer& r, const Pictures& p) {
                     // Pixel centres fall exactly between texels: the tie must go one way.
                     r.drawQuad(quadOf(p.aliased, {0, 0, 5, 4}, {4, 4, 1.25f, 1}), identity);
                 }},
        // Turned so that pixel centres pass within a thousandth of a pixel of the edges
        // (outside at 20 degrees, inside at 21), finer than GL's grid for corners.
        DrawCase{
            "TurnedEdgesByAHair",
            [](Renderer& r, const Pictures& p) {
                r.drawQuad(quadOf(p.aliased, {0, 0, 5, 4}, {-9, -6, 18, 12}), turned(-20, 15, 12));
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {-9, -6, 18, 12}), turned(-21, 15, 12));
            }},
        DrawCase{"TintAndOpacity",
                 [](Renderer& r, const Pictures& p) {
                     TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {2, 2, 25, 18});
                     quad.color = {200, 90, 255};
                     quad.opacity = 130;
                     r.drawQuad(quad, identity);
                 }},
        DrawCase{"AtlasHalfClampsToItsTexels",
                 [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.atlas, {0, 0, 8, 8}, {1, 1, 14, 20}), identity);
                     r.drawQuad(quadOf(p.atlas, {8, 0, 8, 8}, {16, 1, 14, 20}), turned(3, 0, 0));
                 }},
        DrawCase{"FractionalTexelRectangle", [](Renderer& r, const Pictures& p) {
                     r.drawQuad(quadOf(p.gradient, {1.5f, 0.25f, 5.75f, 4.5f}, {2, 2, 26, 19}),
                                identity);
                 }}));

INSTANTIATE_TEST_SUITE_P(
    Blending, GlMatchesSoftware,
    ::testing::Values(blendCase("PremultipliedOver", F::One, F::OneMinusSrcAlpha),
                      blendCase("Erase", F::Zero, F::OneMinusSrcAlpha),
                      blendCase("StraightAlphaOver", F::SrcAlpha, F::OneMinusSrcAlpha),
                      blendCase("Copy", F::One, F::Zero),
                      blendCase("KeepWhereDestinationIsOpaque", F::DstAlpha, F::Zero),
                      blendCase("Multiply", F::DstColor, F::Zero),
                      blendCase("Screen", F::OneMinusDstColor, F::One),
                      blendCase("DestinationAlphaMix", F::OneMinusDstAlpha, F::DstAlpha),
                      blendCase("SourceColourMix", F::SrcColor, F::OneMinusSrcColor),
                      blendCase("Additive", F::One, F::One),
                      // A value GL does not know counts as Zero, as in the software renderer.
                      blendCase("UnknownFactorIsZero", static_cast<BlendFactor>(0x8001),
                                F::OneMinusSrcAlpha)));

INSTANTIATE_TEST_SUITE_P(
    State, GlMatchesSoftware,
    ::testing::Values(
        DrawCase{"AlphaOnlyErasePunch",
                 [](Renderer& r, const Pictures& p) {
                     // The X-ray window: colours stay, alpha is cut where the window is.
                     r.setColorMask(kColorMaskAlphaOnly);
                     TexturedQuad quad = quadOf(p.gradient, {0, 0, 9, 7}, {4, 3, 20, 16});
                     quad.blend = kBlendErase;
                     r.drawQuad(quad, turned(10, 2, 2));
                 }},
        DrawCase{"ColourMaskOfEachChannel",
                 [](Renderer& r, const Pictures& p) {
                     r.setColorMask({true, false, true, false});
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {1, 1, 14, 20}), identity);
                     r.setColorMask({false, true, false, true});
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {17, 1, 14, 20}), identity);
                 }},
        DrawCase{"Scissor",
                 [](Renderer& r, const Pictures& p) {
                     r.setScissor({5.3f, 4.6f, 13.2f, 9.9f});
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {0, 0, 32, 24}), identity);
                     r.clearScissor();
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {25, 18, 6, 5}), identity);
                 }},
        DrawCase{
            "PieSliceClip",
            [](Renderer& r, const Pictures& p) {
                const std::array<Point, 5> slice{{{10, 9}, {10, 18}, {17, 16}, {19, 8}, {14, 1}}};
                r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {2, 1, 18, 17}), identity, slice);
            }},
        DrawCase{"ClipPolygonTurnedAndReversed",
                 [](Renderer& r, const Pictures& p) {
                     const std::array<Point, 3> wedge{{{0, 0}, {-6, 9}, {8, 7}}};
                     r.drawQuad(quadOf(p.gradient, {0, 0, 9, 7}, {-8, -2, 16, 12}),
                                turned(25, 16, 8), wedge);
                 }},
        DrawCase{
            "SolidRectangles",
            [](Renderer& r, const Pictures&) {
                r.drawSolidRect({1, 1, 12.25f, 7.5f}, {90, 10, 40, 128}, kBlendPremultiplied,
                                identity);
                r.drawSolidRect({-5, -3, 10, 6}, {0, 0, 0, 200}, kBlendErase, turned(40, 20, 14));
            }},
        DrawCase{"ClearWithinMaskAndScissor",
                 [](Renderer& r, const Pictures&) {
                     r.setScissor({3, 3, 10, 8});
                     r.setColorMask({true, true, false, true});
                     r.clear({10, 200, 30, 240});
                     r.clearScissor();
                 }},
        DrawCase{"ManyDrawsInOneRun", [](Renderer& r, const Pictures& p) {
                     // Side by side, so each pixel shows one draw's rounding, not forty's.
                     for (int i = 0; i < 40; ++i) {
                         const Rect cell{static_cast<float>(i % 8) * 4,
                                         static_cast<float>(i / 8) * 4.8f, 3.75f, 4.5f};
                         TexturedQuad quad =
                             quadOf(i % 3 ? p.gradient : p.aliased,
                                    i % 3 ? Rect{0, 0, 9, 7} : Rect{0, 0, 5, 4}, cell);
                         quad.opacity = static_cast<uint8_t>(60 + 4 * i);
                         quad.blend = i % 4 ? kBlendPremultiplied : kBlendErase;
                         r.drawQuad(quad, identity);
                         if (i % 9 == 0)
                             r.drawSolidRect({cell.minX(), cell.minY(), 1, 1}, {0, 50, 0, 50},
                                             kBlendPremultiplied, identity);
                     }
                 }}));

// The corners and triangles a mesh's spans point into.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> triangles;

    uint16_t add(MeshVertex v) {
        vertices.push_back(v);
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    TexturedMesh of(Texture* texture, Rect texels, uint8_t opacity = 255) const {
        TexturedMesh mesh;
        mesh.texture = texture;
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        mesh.texels = texels;
        mesh.opacity = opacity;
        return mesh;
    }
};

// Where a point of the picture lands, from its place on it (0 to 1 across and up).
struct Seen {
    Point position;
    float w = 1;
};
using Placing = std::function<Seen(float across, float up)>;

// A grid of cols x rows cells over the texels, each cell two triangles, the diagonal and the
// winding alternating from cell to cell. With own corners each triangle has corners of its
// own, so that a shared edge may show different texels on its two sides.
Mesh grid(int cols, int rows, Rect texels, const Placing& place, bool ownCorners = false) {
    Mesh mesh;
    const auto corner = [&](int i, int j) {
        const float across = static_cast<float>(i) / static_cast<float>(cols);
        const float up = static_cast<float>(j) / static_cast<float>(rows);
        const Seen seen = place(across, up);
        return MeshVertex{
            seen.position,
            seen.w,
            {texels.minX() + across * texels.size.width, texels.maxY() - up * texels.size.height}};
    };
    const auto index = [&](int i, int j) { return static_cast<uint16_t>(j * (cols + 1) + i); };
    if (!ownCorners) {
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= cols; ++i)
                mesh.add(corner(i, j));
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            std::array<std::pair<int, int>, 4> c{{{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
            if ((i + j) % 2 == 1) c = {c[1], c[2], c[3], c[0]};  // the other diagonal, winding
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) {
                const auto [ci, cj] = c[static_cast<std::size_t>(k)];
                mesh.triangles.push_back(ownCorners ? mesh.add(corner(ci, cj)) : index(ci, cj));
            }
        }
    }
    return mesh;
}

// Lying flat in the area (points).
Placing flat(Rect area) {
    return [area](float across, float up) {
        return Seen{{area.minX() + across * area.size.width, area.minY() + up * area.size.height},
                    1};
    };
}

// The area's picture turned about its vertical middle line, seen from an eye this far
// (points) in front of the window's plane: its left side comes nearer (w below 1).
Placing turnedAboutVertical(Rect area, float degrees, float eyeDistance) {
    return [=](float across, float up) {
        const double angle = degrees * std::numbers::pi / 180;
        const double u = (across - 0.5) * area.size.width;
        const double depth = u * std::sin(angle);  // away from the eye
        const double w = (eyeDistance + depth) / eyeDistance;
        const double x = u * std::cos(angle) / w;
        const double y = (up - 0.5) * area.size.height / w;
        return Seen{{static_cast<float>(area.midX() + x), static_cast<float>(area.midY() + y)},
                    static_cast<float>(w)};
    };
}

// Pixel centres lie on every grid line and diagonal: corners on centres, square cells of
// whole pixels.
const Rect kOnCentres{1.25f, 1.25f, 24, 18};  // pixels 2.5 .. 50.5 by 2.5 .. 38.5
const Rect kGradientTexels{0, 0, 9, 7};

DrawCase meshCase(const char* name, int cols, int rows, Placing place, Texture* Pictures::*picture,
                  Rect texels, uint8_t opacity = 255) {
    return {name, [=](Renderer& r, const Pictures& p) {
                const Mesh mesh = grid(cols, rows, texels, place);
                r.drawMesh(mesh.of(p.*picture, texels, opacity));
            }};
}

const Placing kTurned60 = turnedAboutVertical({4, 2, 24, 20}, 60, 30);

INSTANTIATE_TEST_SUITE_P(
    Meshes, GlMatchesSoftware,
    ::testing::Values(
        meshCase("FlatQuadAsTwoTriangles", 1, 1, flat({3.3f, 2.1f, 24.6f, 18.7f}),
                 &Pictures::gradient, kGradientTexels),
        meshCase("FlatGridTranslucentEdgesOnCentres", 4, 3, flat(kOnCentres), &Pictures::gradient,
                 kGradientTexels, 150),
        meshCase("FlatGridNearestEdgesOnCentres", 4, 3, flat(kOnCentres), &Pictures::aliased,
                 {0, 0, 5, 4}, 170),
        meshCase("FlatGridOffCentres", 5, 4, flat({2.3f, 1.7f, 26.6f, 19.9f}), &Pictures::gradient,
                 kGradientTexels, 200),
        meshCase("Turned60AsOneQuad", 1, 1, kTurned60, &Pictures::gradient, kGradientTexels),
        meshCase("Turned60AsAGrid", 8, 6, kTurned60, &Pictures::gradient, kGradientTexels),
        meshCase("Turned60TranslucentGrid", 8, 6, kTurned60, &Pictures::gradient, kGradientTexels,
                 140),
        meshCase("Turned60Nearest", 8, 6, kTurned60, &Pictures::aliased, {0, 0, 5, 4}),
        meshCase("TurnedBackwardsRowsFromBottom", 3, 2,
                 turnedAboutVertical({5, 3, 22, 18}, -50, 25), &Pictures::bottomUp, {0, 0, 7, 6},
                 220),
        meshCase("NearestRowsFromBottom", 4, 3, flat({2.2f, 1.9f, 25, 19}), &Pictures::bottomUp,
                 {0, 0, 7, 6}),
        DrawCase{"SharedEdgesOnCentresShowOneSideOnly",
                 [](Renderer& r, const Pictures& p) {
                     // Each triangle its own corners, alternately the red and the blue half:
                     // a centre on a shared edge shows whichever triangle holds it.
                     Mesh mesh = grid(4, 3, {0, 0, 16, 8}, flat(kOnCentres), true);
                     for (std::size_t k = 0; k < mesh.vertices.size(); ++k)
                         mesh.vertices[k].texel = {(k / 3) % 2 == 0 ? 3.0f : 12.0f, 4};
                     r.drawMesh(mesh.of(p.atlas, {0, 0, 16, 8}, 200));
                 }},
        DrawCase{"TexelsClampToTheMeshTexels",
                 [](Renderer& r, const Pictures& p) {
                     // The corners reach far into the blue half; sampling stays in the red.
                     Mesh mesh = grid(3, 2, {-3, -2, 17, 12}, kTurned60);
                     r.drawMesh(mesh.of(p.atlas, {0, 0, 8, 8}));
                     Mesh part = grid(2, 2, {0, 0, 9, 7}, flat({20, 14, 10, 8}));
                     r.drawMesh(part.of(p.gradient, {1.5f, 0.25f, 5.75f, 4.5f}));
                 }},
        DrawCase{"TintBlendMaskAndScissor",
                 [](Renderer& r, const Pictures& p) {
                     const Mesh mesh = grid(4, 3, kGradientTexels, kTurned60);
                     TexturedMesh tinted = mesh.of(p.gradient, kGradientTexels, 130);
                     tinted.color = {200, 90, 255};
                     tinted.blend = {F::One, F::One};
                     r.setScissor({5.3f, 4.6f, 19.2f, 13.9f});
                     r.setColorMask({true, false, true, true});
                     r.drawMesh(tinted);
                 }},
        DrawCase{"QuadsAndMeshesInOneRun",
                 [](Renderer& r, const Pictures& p) {
                     // One state for all: their corners share one buffer, w 1 for the quads.
                     r.drawQuad(quadOf(p.gradient, kGradientTexels, {1, 1, 8, 6}), turned(5, 0, 0));
                     const Mesh mesh = grid(2, 2, kGradientTexels, kTurned60);
                     r.drawMesh(mesh.of(p.gradient, kGradientTexels));
                     r.drawQuad(quadOf(p.gradient, kGradientTexels, {22, 15, 8, 6}), identity);
                 }},
        DrawCase{"TrianglesLeftOut", [](Renderer& r, const Pictures& p) {
                     Mesh mesh = grid(2, 1, kGradientTexels, flat({4, 4, 24, 16}));
                     const uint16_t good = 0;
                     const auto bad = [&](Point at, float w, Point texel) {
                         const uint16_t v = mesh.add({at, w, texel});
                         mesh.triangles.insert(mesh.triangles.end(), {good, 1, v});
                     };
                     constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
                     constexpr float kInfinity = std::numeric_limits<float>::infinity();
                     bad({2, 30}, Renderer::kMinMeshW, {0, 0});
                     bad({2, 30}, 0, {0, 0});
                     bad({2, 30}, -1, {0, 0});
                     bad({kNaN, 30}, 1, {0, 0});
                     bad({2, 30}, kInfinity, {0, 0});
                     bad({2, 30}, 1, {0, kNaN});
                     // Just past the span's end lies a corner the mesh does not hold.
                     const uint16_t pastTheEnd = mesh.add({{2, 30}, 1, {0, 0}});
                     mesh.triangles.insert(mesh.triangles.end(), {good, 1, pastTheEnd});
                     mesh.triangles.insert(mesh.triangles.end(), {good, 2, 999});
                     mesh.triangles.insert(mesh.triangles.end(), {good, 1});  // not a whole one
                     TexturedMesh drawn = mesh.of(p.gradient, kGradientTexels);
                     drawn.vertices = drawn.vertices.first(pastTheEnd);
                     drawn.blend = kBlendCopy;  // even a transparent sample would show
                     r.drawMesh(drawn);
                 }}));

class GlRendererTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setContentScale(kPixelsPerPoint);
    }
    // The canvas and the screen that draw() leaves with each renderer, on a 64 x 48 frame.
    void expectCanvasAndScreenMatch(const std::function<std::pair<Image, Image>(Renderer&)>& draw) {
        director().setFrameSize({64, 48});
        Renderer software;
        const auto [referenceCanvas, referenceScreen] = draw(software);
        const auto [canvas, screen] = draw(*gpu);
        EXPECT_TRUE(gltest::matchesReference(referenceCanvas, canvas));
        EXPECT_TRUE(gltest::matchesReference(referenceScreen, screen));
    }
    gltest::GpuRenderer gpu;
};

// A render texture drawn into and then shown upside down by its flipped sprite, as the
// game shows every render texture, read back and on the screen.
TEST_F(GlRendererTest, RenderTexturesReadBottomRowFirstAndReadBack) {
    GLTEST_START_OR_SKIP(gpu);
    const auto draw = [this](Renderer& renderer) {
        RenderTexture::setDrawingRenderer(&renderer);
        Scene* scene = Scene::create();
        RenderTexture* canvas = RenderTexture::create(20, 14);
        canvas->setPosition(12, 10);
        scene->addChild(canvas);
        canvas->beginWithClear({0.2f, 0.4f, 0.6f, 0.5f});
        Sprite* stroke = Sprite::createWithTexture(gradient(9, 7));
        stroke->setPosition(7, 5);
        stroke->setRotation(15);
        canvas->visitNode(stroke);
        canvas->end();
        renderer.beginScene();
        scene->visit(renderer, AffineTransform::identity());
        renderer.endScene();
        std::pair<Image, Image> drawn{canvas->makeImage(), renderer.screen()};
        RenderTexture::setDrawingRenderer(nullptr);
        return drawn;
    };
    expectCanvasAndScreenMatch(draw);
}

// Meshes into a render texture, into that texture itself (from a part of it it does not
// draw over), and onto the screen: there the canvas, read bottom row first, in perspective,
// and a translucent grid whose edges run through pixel centres.
TEST_F(GlRendererTest, MeshesIntoARenderTextureAndOntoTheScreen) {
    GLTEST_START_OR_SKIP(gpu);
    const auto draw = [](Renderer& renderer) {
        RenderTexture::setDrawingRenderer(&renderer);
        const Pictures p;
        RenderTexture* canvas = RenderTexture::create(20, 14);
        canvas->beginWithClear({0.2f, 0.4f, 0.6f, 0.5f});
        const Mesh turned =
            grid(6, 4, kGradientTexels, turnedAboutVertical({1, 1, 16, 12}, 55, 20));
        renderer.drawMesh(turned.of(p.gradient, kGradientTexels, 210));
        canvas->end();
        canvas->begin();
        const Rect topLeft{0, 0, 20, 14};  // of the picture, y down: drawn bottom right
        const Mesh copy = grid(2, 2, topLeft, turnedAboutVertical({10, 0, 10, 7}, 30, 15));
        renderer.drawMesh(copy.of(canvas->texture(), topLeft));
        canvas->end();
        renderer.beginScene();
        const Rect all{0, 0, 40, 28};
        const Mesh shown = grid(5, 4, all, turnedAboutVertical({3, 2, 22, 18}, -40, 26));
        renderer.drawMesh(shown.of(canvas->texture(), all));
        const Mesh over = grid(4, 3, {0, 0, 5, 4}, flat(kOnCentres));
        renderer.drawMesh(over.of(p.aliased, {0, 0, 5, 4}, 120));
        renderer.endScene();
        std::pair<Image, Image> drawn{canvas->makeImage(), renderer.screen()};
        RenderTexture::setDrawingRenderer(nullptr);
        return drawn;
    };
    expectCanvasAndScreenMatch(draw);
}

// A colour layer, a progress bar and a sprite through the director's frame.
TEST_F(GlRendererTest, AFrameOfNodesMatchesTheSoftwareFrame) {
    GLTEST_START_OR_SKIP(gpu);
    director().setFrameSize({64, 48});
    Scene* scene = runScene();
    LayerColor* layer = LayerColor::create({40, 90, 160, 180}, 25, 17);
    layer->setPosition(3, 2);
    scene->addChild(layer);
    Sprite* sprite = Sprite::createWithTexture(gradient(9, 7));
    sprite->setPosition(16, 12);
    sprite->setScale(2.3f);
    sprite->setRotation(-12);
    sprite->setOpacity(220);
    scene->addChild(sprite);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(atlas()));
    bar->setPercentage(60);
    bar->setPosition(24, 6);
    scene->addChild(bar);
    const auto frame = [this](Renderer& renderer) {
        director().setRenderer(&renderer);
        director().drawScene();
        director().setRenderer(nullptr);
        return renderer.screen();
    };
    Renderer software;
    const Image reference = frame(software);
    EXPECT_TRUE(gltest::matchesReference(reference, frame(*gpu)));
}

// The GPU copy follows the picture: written through image(), it is uploaded again.
TEST_F(GlRendererTest, AChangedPictureIsUploadedAgain) {
    GLTEST_START_OR_SKIP(gpu);
    Image one(1, 1);
    one.fill({255, 0, 0, 255});
    Texture* texture = Texture::create(one);
    const auto drawn = [&] {
        Image target(2, 2);
        gpu->pushTarget(target, 1);
        gpu->drawQuad(quadOf(texture, {0, 0, 1, 1}, {0, 0, 2, 2}), identity);
        gpu->popTarget();
        return target.pixel(1, 1);
    };
    EXPECT_EQ(drawn(), (Color4B{255, 0, 0, 255}));
    texture->image().setPixel(0, 0, {0, 0, 255, 255});
    EXPECT_EQ(drawn(), (Color4B{0, 0, 255, 255}));
}

// Two draws of one picture in a run, the picture changed between them: the first still
// shows it as it was, as the software renderer drew it at once.
TEST_F(GlRendererTest, ADrawMadeBeforeAChangeKeepsTheOldPicture) {
    GLTEST_START_OR_SKIP(gpu);
    Image one(1, 1);
    one.fill({255, 0, 0, 255});
    Texture* texture = Texture::create(one);
    Image target(4, 2);
    gpu->pushTarget(target, 1);
    gpu->drawQuad(quadOf(texture, {0, 0, 1, 1}, {0, 0, 2, 2}), identity);
    texture->image().setPixel(0, 0, {0, 255, 0, 255});
    gpu->drawQuad(quadOf(texture, {0, 0, 1, 1}, {2, 0, 2, 2}), identity);
    gpu->popTarget();
    EXPECT_EQ(target.pixel(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(3, 0), (Color4B{0, 255, 0, 255}));
}

// GL leaves sampling a texture while drawing into it undefined; the renderer samples a copy
// of it as it was, as the software renderer reads the picture's rows before it writes them.
TEST_F(GlRendererTest, APictureDrawnIntoItselfReadsItAsItWas) {
    GLTEST_START_OR_SKIP(gpu);
    const auto draw = [](Renderer& renderer) {
        RenderTexture::setDrawingRenderer(&renderer);
        RenderTexture* canvas = RenderTexture::create(8, 8);
        canvas->beginWithClear({1, 0, 0, 1});
        Sprite* half = Sprite::createWithTexture(Texture::createBlank(4, 4));
        half->setPosition(2, 6);
        canvas->visitNode(half);
        canvas->end();
        canvas->begin();
        Sprite* itself = Sprite::createWithTexture(canvas->texture());
        itself->setFlipY(true);
        itself->setPosition(6, 4);
        itself->setScale(0.5f);
        canvas->visitNode(itself);
        canvas->end();
        Image drawn = canvas->makeImage();
        RenderTexture::setDrawingRenderer(nullptr);
        return drawn;
    };
    Renderer software;
    const Image reference = draw(software);
    EXPECT_TRUE(gltest::matchesReference(reference, draw(*gpu)));
}

// A render texture's pixels live on the GPU until read; its copy goes once nothing but the
// renderer holds its texture, so a closed paint view does not keep its canvas.
TEST_F(GlRendererTest, LetsGoOfCopiesNothingElseHolds) {
    GLTEST_START_OR_SKIP(gpu);
    director().setFrameSize({16, 16});
    RenderTexture::setDrawingRenderer(gpu.get());
    {
        RefPtr<RenderTexture> canvas = RenderTexture::create(4, 4);
        canvas->clear({0, 1, 0, 1});
        EXPECT_EQ(gpu->gpuPictures(), 1u);
        gpu->beginScene();
        gpu->endScene();
        EXPECT_EQ(gpu->gpuPictures(), 1u) << "still held by the render texture";
        EXPECT_EQ(canvas->makeImage().pixel(0, 0), (Color4B{0, 255, 0, 255}));
    }
    AutoreleasePool::instance().drain();
    gpu->beginScene();
    gpu->endScene();
    EXPECT_EQ(gpu->gpuPictures(), 0u);
}

// A push with no texture still pairs with its pop, and draws land nowhere.
TEST_F(GlRendererTest, APushWithoutATextureDrawsNowhere) {
    GLTEST_START_OR_SKIP(gpu);
    Image target(2, 2);
    gpu->pushTarget(target, 1);
    gpu->pushTarget(static_cast<Texture*>(nullptr), 1);
    gpu->clear({255, 255, 255, 255});
    gpu->popTarget();
    gpu->popTarget();
    EXPECT_EQ(target.pixel(0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{
                  "RENDER: pushTarget() needs a texture; draws go nowhere until popTarget()"}));
}

}  // namespace
