// Triangle meshes on the GPU renderer against the software reference: flat and in
// perspective, grids and single quads, shared edges through pixel centres, pictures read
// bottom row first, clamping, tint, blend, mask and scissor, spoilt triangles left out, and
// meshes into a render texture, into that texture itself and onto the screen.

#include <gtest/gtest.h>

#include "support/GlDrawCases.h"

namespace {
using namespace gldraw;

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

}  // namespace
