// Textured meshes in the software renderer: a flat mesh tiles exactly like the quad it cuts
// up (no pixel drawn twice or missed along the edges its triangles share), texels follow
// the projection where w varies, triangles that cannot be drawn are left out, and screen
// draws land alike on any number of threads and are skipped when a frame repeats them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/PixelMath.h"
#include "engine/render/RasterKernels.h"
#include "engine/render/Renderer.h"
#include "engine/src/render/TextureSampler.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Opaque, so that a translucent texel blended over it twice comes out different from one blended
// once.
constexpr Color4B kGround{40, 60, 80, 255};
constexpr int kSize = 24;  // of the targets drawn into

// Texels all different, translucent unless opaque, so that a pixel drawn twice, missed or
// read from the wrong texel shows.
Texture* pictureOf(int width, int height, bool aliased, uint8_t alpha = 160) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto c = [&](int k) {
                // The pattern wraps at 256 and is then scaled by alpha, so that no colour exceeds
                // it. Texel (1, 0) has red 37 + 20 = 57 before the scaling, its right-hand
                // neighbour 94.
                return static_cast<uint8_t>(mul255((37 * x + 71 * y + 53 * k + 20) % 256, alpha));
            };
            image.setPixel(x, y, {c(0), c(1), c(2), alpha});
        }
    }
    Texture* texture = Texture::create(std::move(image));
    // Aliased textures are sampled at the nearest texel, the others bilinearly, as the names of
    // the cases below tell.
    texture->setAliased(aliased);
    return texture;
}

// Where two pictures first differ, or "" when they are the same.
std::string firstDifference(const Image& got, const Image& want) {
    // The picture under test comes first here and the reference second. Sizes are compared before
    // the loops, which run over the first picture and would read outside a smaller second one.
    if (got.width() != want.width() || got.height() != want.height()) return "sizes differ";
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            const Color4B g = got.pixel(x, y), w = want.pixel(x, y);
            if (std::memcmp(&g, &w, sizeof g) != 0)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(g.r) + "," + std::to_string(g.g) + "," +
                       std::to_string(g.b) + "," + std::to_string(g.a) + " instead of " +
                       std::to_string(w.r) + "," + std::to_string(w.g) + "," + std::to_string(w.b) +
                       "," + std::to_string(w.a);
        }
    }
    return "";
}

struct Grid {
    // Corners lie row by row from the top, (columns + 1) x (rows + 1) of them.
    std::vector<MeshVertex> vertices;
    // Three indices make a triangle. Being 16 bits wide, they can reach at most 65536 corners.
    std::vector<uint16_t> triangles;
};

// The main diagonal joins a cell's top-left and bottom-right corners, the other one its top-right
// and bottom-left.
enum class Cut { MainDiagonal, OtherDiagonal };

// columns x rows cells, corner (i, j) from vertexAt(i / columns, j / rows) with v = 0 at the
// top; each cell cut in two along one diagonal, the triangles in either winding when mixed.
Grid gridOf(int columns, int rows, Cut cut, bool mixedWinding,
            const std::function<MeshVertex(double u, double v)>& vertexAt) {
    Grid grid;
    // Both loops include their upper bound, since n cells in a row need n + 1 corners.
    // Neighbouring cells share corners by index, so their common edges are exactly the same.
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i)
            grid.vertices.push_back(
                vertexAt(static_cast<double>(i) / columns, static_cast<double>(j) / rows));
    }
    bool flip = false;
    const auto add = [&](int a, int b, int c) {
        // Swapping the last two corners reverses the winding and leaves the triangle where it was.
        for (int index : {a, flip ? c : b, flip ? b : c})
            grid.triangles.push_back(static_cast<uint16_t>(index));
        // Without mixedWinding flip stays false. With it the triangles alternate, so the two
        // halves of a cell wind opposite ways.
        flip = mixedWinding && !flip;
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // The corners a, b, c, d go round the cell from its top-left. In a grid of 4 columns
            // the cell i = 2, j = 1 has a = 7, b = 8, d = 12 and c = 13.
            const int a = j * (columns + 1) + i, b = a + 1, d = a + columns + 1, c = d + 1;
            if (cut == Cut::MainDiagonal) {
                add(a, b, c);
                add(a, c, d);
            } else {
                add(a, b, d);
                add(b, c, d);
            }
        }
    }
    return grid;
}

// The flat mesh over the area showing the texel rectangle upright, as a quad shows it.
Grid flatGrid(int columns, int rows, Cut cut, bool mixed, Rect area, Rect texels, float w) {
    return gridOf(columns, rows, cut, mixed, [=](double u, double v) {
        const auto lerp = [](double from, double size, double k) {
            // The sum is worked out in double and rounded to float once, at the end.
            return static_cast<float>(from + size * k);
        };
        return MeshVertex{
            {lerp(area.minX(), area.size.width, u), lerp(area.maxY(), -area.size.height, v)},
            w,
            {lerp(texels.minX(), texels.size.width, u),
             lerp(texels.minY(), texels.size.height, v)}};
    });
}

TexturedMesh meshOf(const Grid& grid, Texture* picture, Rect texels) {
    TexturedMesh mesh;
    mesh.texture = picture;
    // The mesh refers to the grid's vectors and does not copy them: the last test changes a corner
    // after this assignment and expects the drawing to follow. The grid must therefore outlive the
    // drawing of the mesh.
    mesh.vertices = grid.vertices;
    mesh.triangles = grid.triangles;
    mesh.texels = texels;
    return mesh;
}

// A case sets how the mesh is cut up and how both drawings look. Only the cut, the winding and w
// are the mesh's own; the rest applies to the quad as well.
struct FlatCase {
    std::string name;
    int columns = 1, rows = 1;
    Cut cut = Cut::MainDiagonal;
    bool mixedWinding = false;
    bool aliased = false;
    Rect area{0.5f, 0.5f, 8, 8};  // points; corners on pixel centres, so are the diagonals
    Rect texels{0, 0, 4, 4};
    // The same w at all corners means no perspective, so the mesh has to match the quad whatever
    // the value is.
    float w = 1;
    bool rowsFromBottom = false;
    float scale = 1;
    uint8_t alpha = 160;
    Color3B color = kWhite;
    uint8_t opacity = 255;
    BlendFunc blend = kBlendPremultiplied;
};

std::ostream& operator<<(std::ostream& out, const FlatCase& c) {
    // googletest prints a case through this operator when it fails; without it the message would
    // show the raw bytes.
    return out << c.name;
}

class FlatMeshTest : public enginetest::EngineTest, public testing::WithParamInterface<FlatCase> {
protected:
    // The target after clearing it and making the draw, and the pixels the draw covered.
    template <class Draw>
    std::pair<Image, uint64_t> drawn(float scale, Draw&& draw) {
        // Each drawing gets its own image and renderer, so the pixel count belongs to that drawing
        // alone.
        Image image(kSize, kSize);
        Renderer renderer;
        renderer.pushTarget(image, scale);
        renderer.clear(kGround);
        draw(renderer);
        return {image, renderer.pixelsDrawn()};
    }
};

TEST_P(FlatMeshTest, DrawsExactlyWhatTheQuadItCutsUpDraws) {
    const FlatCase& c = GetParam();
    Texture* picture = pictureOf(4, 4, c.aliased, c.alpha);
    picture->setRowsFromBottom(c.rowsFromBottom);
    // The quad is the reference: it has the same texture, texels, area and colouring as the mesh
    // but is not cut into triangles.
    const TexturedQuad quad{picture, c.texels, c.area, false, false, c.color, c.opacity, c.blend};
    const auto [byQuad, quadPixels] =
        drawn(c.scale, [&](Renderer& r) { r.drawQuad(quad, AffineTransform::identity()); });

    const Grid grid = flatGrid(c.columns, c.rows, c.cut, c.mixedWinding, c.area, c.texels, c.w);
    TexturedMesh mesh = meshOf(grid, picture, c.texels);
    mesh.color = c.color;
    mesh.opacity = c.opacity;
    mesh.blend = c.blend;
    const auto [byMesh, meshPixels] = drawn(c.scale, [&](Renderer& r) { r.drawMesh(mesh); });

    // If the quad drew nothing, a mesh that drew nothing would pass both comparisons below.
    ASSERT_GT(quadPixels, 0u);
    EXPECT_EQ(firstDifference(byMesh, byQuad), "");
    // The picture cannot show an opaque pixel that was drawn twice, as could happen in
    // OpaqueCopied, but the count can.
    EXPECT_EQ(meshPixels, quadPixels) << "every pixel covered once";
}

// Designated initialisers must follow the order in which FlatCase declares its fields, and fields
// left out keep their defaults. In TwoPixelsPerPoint the area starts at 0.25 points, which at
// scale 2 is 0.5 pixels, a pixel centre again.
const FlatCase kFlatCases[] = {
    {.name = "TwoTrianglesNearest", .aliased = true},
    {.name = "TwoTrianglesBilinear"},
    {.name = "TwoTrianglesOtherDiagonal", .cut = Cut::OtherDiagonal, .mixedWinding = true},
    {.name = "GridNearestBothWindings",
     .columns = 4,
     .rows = 3,
     .mixedWinding = true,
     .aliased = true,
     .area = {0.5f, 0.5f, 8, 6},
     .texels = {0, 0, 4, 3}},
    {.name = "GridBilinearOtherDiagonal",
     .columns = 4,
     .rows = 3,
     .cut = Cut::OtherDiagonal,
     .mixedWinding = true,
     .area = {0.5f, 0.5f, 8, 6},
     .texels = {0, 0, 4, 3}},
    {.name = "OneEqualWBelowOne", .columns = 4, .rows = 4, .w = 0.4f},
    {.name = "OneEqualWAboveOne", .columns = 2, .rows = 2, .aliased = true, .w = 3},
    {.name = "RowsFromBottom",
     .columns = 4,
     .rows = 3,
     .area = {0.5f, 0.5f, 8, 6},
     .texels = {0, 0, 4, 3},
     .rowsFromBottom = true},
    {.name = "RowsFromBottomSubRectangle",
     .columns = 2,
     .rows = 2,
     .texels = {1, 0, 2, 2},
     .rowsFromBottom = true},
    // Bilinear samples along the sides read past the rectangle, clamped to its texels.
    {.name = "ClampsToTheTexelRectangle", .columns = 2, .rows = 2, .texels = {1, 1, 2, 2}},
    {.name = "TwoPixelsPerPoint",
     .columns = 4,
     .rows = 3,
     .area = {0.25f, 0.25f, 8, 6},
     .texels = {0, 0, 4, 3},
     .scale = 2},
    {.name = "EdgesOffTheCentres", .columns = 2, .rows = 2, .area = {1.25f, 0.75f, 8, 8}},
    {.name = "OpaqueCopied", .columns = 4, .rows = 4, .alpha = 255},
    {.name = "TintedStraightAlpha",
     .columns = 4,
     .rows = 4,
     .aliased = true,
     .color = {200, 100, 50},
     .opacity = 128,
     .blend = kBlendStraightAlpha},
};

// googletest builds the test names from these, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Meshes, FlatMeshTest, testing::ValuesIn(kFlatCases),
                         [](const auto& test) { return test.param.name; });

// A rectangle x, y in [4, 20] tilted towards the eye by z = tilt·(y - 4), seen from the
// distance kEye above the window's point (12, 12); its texels span a smooth 8 x 8 picture.
constexpr double kEye = 30, kCentre = 12, kLow = 4, kHigh = 20, kTexels = 8;

MeshVertex projected(double u, double v, double tilt) {
    // v = 0 is the top of the rectangle, y = 20, to agree with gridOf's order of rows.
    const double x = kLow + (kHigh - kLow) * u, y = kHigh - (kHigh - kLow) * v;
    // f is how much nearness enlarges a point. With tilt 0.5 the top has z = 8 and f = 30 / 22,
    // about 1.36, while the bottom keeps f = 1. The formula needs z to stay below kEye.
    const double f = kEye / (kEye - tilt * (y - kLow));
    return {{static_cast<float>(kCentre + (x - kCentre) * f),
             static_cast<float>(kCentre + (y - kCentre) * f)},
            static_cast<float>(1 / f),
            {static_cast<float>(kTexels * u), static_cast<float>(kTexels * v)}};
}

// The texel point seen at window point (X, Y), worked back through the projection; false
// when the rectangle is not there.
bool texelSeenAt(double X, double Y, double tilt, double& s, double& t) {
    // This solves Y = kCentre + (y - kCentre) · f for y, with f itself depending on y. For tilt
    // 0.5 and Y = 22.909 it gives (10.909 · 32 + 360) / 35.455 = 20, the top edge again.
    const double y =
        ((Y - kCentre) * (kEye + kLow * tilt) + kCentre * kEye) / (kEye + (Y - kCentre) * tilt);
    const double f = kEye / (kEye - tilt * (y - kLow));
    // With y known, f is known too, and x follows by undoing the enlargement about the centre.
    const double x = kCentre + (X - kCentre) / f;
    // s and t are written even when the point lies outside and the result is false, so a caller
    // has to look at the result before using them.
    s = kTexels * (x - kLow) / (kHigh - kLow);
    t = kTexels * (kHigh - y) / (kHigh - kLow);
    return x >= kLow && x <= kHigh && y >= kLow && y <= kHigh;
}

Color4B smooth(int x, int y) {
    // Each channel changes by a fixed amount per texel, so a small error in position makes only a
    // small error in colour. The largest values are 195, 170 and 200, so nothing wraps.
    return {static_cast<uint8_t>(20 + 25 * x), static_cast<uint8_t>(30 + 20 * y),
            static_cast<uint8_t>(60 + 10 * (x + y)), 255};
}

// Bilinear in double, clamped to the picture's edges.
double bilinear(double s, double t, int channel) {
    const auto at = [&](int x, int y) {
        // Neighbours beyond the edge repeat the edge texel, so samples within half a texel of the
        // side take its colour unmixed in that direction.
        const Color4B c = smooth(std::clamp(x, 0, 7), std::clamp(y, 0, 7));
        const uint8_t values[] = {c.r, c.g, c.b, c.a};
        return static_cast<double>(values[channel]);
    };
    // Texel centres lie at halves, hence the shift: s = 3.25 becomes 2.75, which mixes a quarter
    // of texel 2 with three quarters of texel 3.
    const double sx = s - 0.5, ty = t - 0.5;
    // A plain cast would round towards zero. For s = 0.2 the shifted value is -0.3, and floor
    // gives texel -1 with a fraction of 0.7, where a cast would give texel 0 and a negative
    // fraction.
    const int x = static_cast<int>(std::floor(sx)), y = static_cast<int>(std::floor(ty));
    const double fx = sx - x, fy = ty - y;
    return (at(x, y) * (1 - fx) + at(x + 1, y) * fx) * (1 - fy) +
           (at(x, y + 1) * (1 - fx) + at(x + 1, y + 1) * fx) * fy;
}

struct PerspectiveCase {
    std::string name;
    int columns, rows;
    double tilt;
};

std::ostream& operator<<(std::ostream& out, const PerspectiveCase& c) {
    return out << c.name;
}

class PerspectiveMeshTest : public enginetest::EngineTest,
                            public testing::WithParamInterface<PerspectiveCase> {};

TEST_P(PerspectiveMeshTest, EveryPixelShowsTheTexelTheProjectionPutsThere) {
    const PerspectiveCase& c = GetParam();
    Image smoothPicture(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            smoothPicture.setPixel(x, y, smooth(x, y));
    }
    Texture* picture = Texture::create(std::move(smoothPicture));
    // Mixed winding makes neighbouring triangles turn opposite ways, so the interpolation has to
    // work for both.
    const Grid grid = gridOf(c.columns, c.rows, Cut::MainDiagonal, true,
                             [&](double u, double v) { return projected(u, v, c.tilt); });
    Image image(kSize, kSize);
    Renderer renderer;
    renderer.pushTarget(image, 1);
    renderer.clear(kGround);
    renderer.drawMesh(meshOf(grid, picture, {0, 0, 8, 8}));

    int compared = 0;
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            // Centres a hair from an edge may go either way once corners are snapped.
            const double X = px + 0.5, Y = kSize - (py + 0.5);
            double s = 0, t = 0, ignored = 0;
            const bool inside = texelSeenAt(X, Y, c.tilt, s, t);
            bool nearEdge = false;
            // The point is tried again 0.02 to each of the four sides. If any of these lies on the
            // other side of the outline, the pixel is left out of the comparison.
            for (const auto& [dx, dy] :
                 {std::pair{0.02, 0.0}, {-0.02, 0.0}, {0.0, 0.02}, {0.0, -0.02}})
                nearEdge =
                    nearEdge || texelSeenAt(X + dx, Y + dy, c.tilt, ignored, ignored) != inside;
            if (nearEdge) continue;
            const Color4B got = image.pixel(px, py);
            if (!inside) {
                // Pixels off the rectangle must still hold the cleared colour exactly, which
                // catches a triangle that spills over its edge.
                EXPECT_EQ(std::memcmp(&got, &kGround, sizeof got), 0) << px << ", " << py;
                continue;
            }
            ++compared;
            const uint8_t values[] = {got.r, got.g, got.b, got.a};
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(values[k], bilinear(s, t, k), 1.0)
                    << "pixel " << px << ", " << py << " channel " << k;
        }
    }
    // This guards against a comparison that skipped nearly everything. The smallest outline, with
    // tilt -0.6, covers a little under 200 pixels.
    EXPECT_GT(compared, 150);
}

// A positive tilt brings the top nearer and a negative one moves it away. With a single cell, w
// varies across two large triangles, so interpolating texels without dividing by w would show at
// once.
const PerspectiveCase kPerspectiveCases[] = {
    {"TopNearerTwoTriangles", 1, 1, 0.5},
    {"TopNearerGrid", 3, 2, 0.5},
    {"TopFartherGrid", 2, 3, -0.6},
};

INSTANTIATE_TEST_SUITE_P(Meshes, PerspectiveMeshTest, testing::ValuesIn(kPerspectiveCases),
                         [](const auto& test) { return test.param.name; });

// Two triangles over the picture; the second is spoiled and must be left out alone.
struct SpoiltCase {
    std::string name;
    // The function may alter the corners or the indices, and both are copies made for that case.
    std::function<void(std::vector<MeshVertex>&, std::vector<uint16_t>&)> spoil;
};

class SpoiltMeshTest : public enginetest::EngineTest,
                       public testing::WithParamInterface<SpoiltCase> {};

TEST_P(SpoiltMeshTest, LeavesOutOnlyTheTriangleThatCannotBeDrawn) {
    Texture* picture = pictureOf(4, 4, false);
    const Grid whole =
        flatGrid(1, 1, Cut::MainDiagonal, false, {0.5f, 0.5f, 8, 8}, {0, 0, 4, 4}, 1);
    // The vectors are taken by value and live until the lambda returns, so the mesh that refers to
    // them is drawn while they still exist.
    const auto drawn = [&](std::vector<MeshVertex> vertices, std::vector<uint16_t> triangles) {
        Image image(kSize, kSize);
        Renderer renderer;
        renderer.pushTarget(image, 1);
        renderer.clear(kGround);
        TexturedMesh mesh = meshOf(whole, picture, {0, 0, 4, 4});
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        renderer.drawMesh(mesh);
        return image;
    };
    std::vector<MeshVertex> vertices = whole.vertices;
    std::vector<uint16_t> triangles = whole.triangles;
    GetParam().spoil(vertices, triangles);
    // The reference draws the first three indices alone, with the untouched corners: exactly what
    // should remain once the second triangle is left out.
    const std::vector<uint16_t> firstOnly(whole.triangles.begin(), whole.triangles.begin() + 3);
    EXPECT_EQ(firstDifference(drawn(vertices, triangles), drawn(whole.vertices, firstOnly)), "");
}

// The grid's corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; the first
// triangle is 0 1 3, the second 0 3 2, which alone uses corner 2.
using Vertices = std::vector<MeshVertex>&;
using Indices = std::vector<uint16_t>&;
// Comparisons with NaN are false, so a test such as w < limit would let it through. That is why
// these cases stand beside zero and negative w.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Each case spoils corner 2 or an index of the second triangle. A w of exactly kMinMeshW is
// already refused, and index 4 is the first one past the four corners. IncompleteTriangle leaves
// five indices, whose first three still make a triangle.
const SpoiltCase kSpoiltCases[] = {
    {"WAtTheLimit", [](Vertices v, Indices) { v[2].w = Renderer::kMinMeshW; }},
    {"WZero", [](Vertices v, Indices) { v[2].w = 0; }},
    {"WNegative", [](Vertices v, Indices) { v[2].w = -1; }},
    {"WNotANumber", [](Vertices v, Indices) { v[2].w = kNaN; }},
    {"WInfinite", [](Vertices v, Indices) { v[2].w = kInfinity; }},
    {"PositionNotANumber", [](Vertices v, Indices) { v[2].position.y = kNaN; }},
    {"PositionInfinite", [](Vertices v, Indices) { v[2].position.x = -kInfinity; }},
    {"TexelNotANumber", [](Vertices v, Indices) { v[2].texel.x = kNaN; }},
    {"IndexJustOutOfRange", [](Vertices, Indices t) { t[5] = 4; }},
    {"IndexFarOutOfRange", [](Vertices, Indices t) { t[4] = 65535; }},
    {"NoArea",
     [](Vertices v, Indices) {
         // This is the middle of the diagonal from (0.5, 8.5) to (8.5, 0.5), so the three corners
         // lie on one line.
         v[2].position = {4.5f, 4.5f};
     }},
    {"NoAreaOnceSnapped",
     [](Vertices v, Indices) {
         // The corner is 0.001 off the diagonal, which leaves an area of 0.004 square pixels that
         // vanishes when corners are snapped.
         v[2].position = {4.5f, 4.501f};
     }},
    {"IncompleteTriangle", [](Vertices, Indices t) { t.pop_back(); }},
};

INSTANTIATE_TEST_SUITE_P(Meshes, SpoiltMeshTest, testing::ValuesIn(kSpoiltCases),
                         [](const auto& test) { return test.param.name; });

class MeshWithNothingToDrawTest : public enginetest::EngineTest {};

TEST_F(MeshWithNothingToDrawTest, DrawsNothing) {
    Texture* picture = pictureOf(4, 4, false);
    const Grid grid = flatGrid(1, 1, Cut::MainDiagonal, false, {0.5f, 0.5f, 8, 8}, {0, 0, 4, 4}, 1);
    // Each entry spoils one part of an otherwise drawable mesh. Without vertices the indices
    // remain, and all of them are then out of range.
    const std::pair<std::string, std::function<void(TexturedMesh&)>> cases[] = {
        {"no picture", [](TexturedMesh& m) { m.texture = nullptr; }},
        {"texels not a number",
         [](TexturedMesh& m) {
             m.texels = {kNaN, 0, 4, 4};
         }},
        {"texels without area",
         [](TexturedMesh& m) {
             m.texels = {1, 1, 0, 4};
         }},
        {"texels outside the picture",
         [](TexturedMesh& m) {
             m.texels = {9, 9, 4, 4};
         }},
        {"no triangles", [](TexturedMesh& m) { m.triangles = {}; }},
        {"no vertices", [](TexturedMesh& m) { m.vertices = {}; }},
    };
    for (const auto& [name, spoil] : cases) {
        Image image(kSize, kSize);
        Renderer renderer;
        renderer.pushTarget(image, 1);
        TexturedMesh mesh = meshOf(grid, picture, {0, 0, 4, 4});
        spoil(mesh);
        renderer.drawMesh(mesh);
        // The target is not cleared here, so it has to stay equal to a newly made image, and the
        // count below has to stay at zero.
        EXPECT_EQ(firstDifference(image, Image(kSize, kSize)), "") << name;
        EXPECT_EQ(renderer.pixelsDrawn(), 0u) << name;
    }
}

// Perspective sampling's runs equal its pixel-by-pixel form at every kernel level, clamped
// edges, divisors that are too small and coordinates far out included.
TEST(MeshSampling, PerspectiveRunsMatchPixelByPixelSampling) {
    Random random;
    random.seed(5);
    Image picture(16, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const auto a = static_cast<uint8_t>(random.next());
            // Colours stay within their alpha. The calls inside the braces are made from left to
            // right, so the seed fixes which number goes to which channel.
            const auto channel = [&] { return static_cast<uint8_t>(random.next() % (a + 1u)); };
            picture.setPixel(x, y, {channel(), channel(), channel(), a});
        }
    }
    // The last three numbers make the divisor g·x + h·y + i. In the last mapping it is 0.1·x -
    // 0.5, below zero up to the centre 4.5 and above it from 5.5. With 1e-310 the reciprocal is
    // too large for a double.
    const std::pair<std::string, TexelMapping> mappings[] = {
        {"tilted", {0.9, 0.1, -2, 0.05, 1.1, -1, 0.01, 0.02, 0.8}},
        {"steep", {3, -0.4, 1, 0.5, 2, -7, 0.2, -0.01, 0.5}},
        {"constant divisor", {0.75, 0, 0.3, 0, 0.75, -0.2, 0, 0, 2}},
        {"divisor too small", {1, 0, 0, 0, 1, 0, 0, 0, 1e-310}},
        {"divisor below zero on the left", {1, 0, 0, 0, 1, 0, 0.1, 0, -0.5}},
    };
    for (KernelLevel level : supportedKernelLevels()) {
        ASSERT_TRUE(useKernelLevel(level));
        for (const auto& [name, mapping] : mappings) {
            for (bool nearest : {false, true}) {
                TextureSampling sampling;
                sampling.texture = &picture;
                sampling.mapping = mapping;
                // The rectangle leaves out a border one texel wide, so clamping to the picture's
                // edges instead of to the rectangle would give other colours.
                sampling.texels = {1, 1, 15, 11};
                sampling.nearest = nearest;
                TextureSampler sampler(sampling);
                std::vector<uint8_t> fast(TextureSampler::kMaxRun * Image::kBytesPerPixel);
                std::vector<uint8_t> plain(fast.size());
                // The rows go from 4 above the 12-row picture to 8 below it, and each run of 40
                // starts 5 pixels to its left, so samples fall past the edges on all sides.
                for (int y = -4; y < 20; ++y) {
                    const uint8_t* got = sampler.run(-5, y + 0.5, 40, fast.data());
                    sampler.plainRun(-5, y + 0.5, 40, plain.data());
                    // The fast result is read through the returned pointer, whereas plainRun
                    // leaves its pixels in the buffer it is given.
                    ASSERT_EQ(std::memcmp(got, plain.data(), 40 * Image::kBytesPerPixel), 0)
                        << name << ", row " << y << ", nearest " << nearest << ", "
                        << kernelLevelName(level);
                }
            }
        }
    }
    // This test has no fixture to put the level back, so it does so itself for the tests that
    // follow.
    EXPECT_TRUE(useKernelLevel(bestKernelLevel()));
}

// The same mesh frames drawn on the screen by two renderers.
class ThreadsMeshTest : public enginetest::EngineTest {
protected:
    static Grid screenGrid(double tilt) {
        return gridOf(6, 4, Cut::MainDiagonal, true, [tilt](double u, double v) {
            MeshVertex p = projected(u, v, tilt);
            // Stretched over most of the 320 x 480 window.
            p.position = {p.position.x * 12 + 10, p.position.y * 18 + 15};
            return p;
        });
    }
    static void frame(Renderer& renderer, const TexturedMesh& mesh) {
        // The renderer is the Director's only for the length of the frame. Taking it away again
        // leaves no pointer to a renderer that dies with its test.
        Director::instance().setRenderer(&renderer);
        renderer.beginScene();
        renderer.drawMesh(mesh);
        renderer.endScene();
        Director::instance().setRenderer(nullptr);
    }
};

TEST_F(ThreadsMeshTest, ScreenDrawsLandAlikeOnOneAndOnThreeThreads) {
    // The content scale comes before any frame: two pixels a point turn the 320 x 480 window into
    // the 640 x 960 picture compared below.
    director().setContentScale(2);
    Texture* picture = pictureOf(8, 8, false);
    const Grid grid = screenGrid(0.5);
    TexturedMesh mesh = meshOf(grid, picture, {0, 0, 8, 8});
    mesh.opacity = 200;
    Renderer one, three;
    // The number of threads is the only difference between the two renderers, and it is set before
    // the frame is drawn.
    three.setDrawThreads(3);
    frame(one, mesh);
    frame(three, mesh);
    Image direct(640, 960);
    Renderer atOnce;
    atOnce.pushTarget(direct, 2);
    // An image target starts without the scene's background, so it is cleared to the colour a
    // scene begins with. Otherwise the pixels around the mesh would differ.
    atOnce.clear(Renderer::kSceneClearColor);
    atOnce.drawMesh(mesh);
    EXPECT_EQ(firstDifference(three.screen(), one.screen()), "");
    EXPECT_EQ(firstDifference(one.screen(), direct), "") << "recorded as drawn at once";
    EXPECT_EQ(three.pixelsDrawn(), one.pixelsDrawn());
    // More than a quarter of the screen, 153600 pixels, must be covered, so there is real work to
    // share out among the threads.
    EXPECT_GT(atOnce.pixelsDrawn(), 640u * 960 / 4);
}

struct MeshChange {
    std::string name;
    // The change may touch the corners, which the mesh refers to, or the mesh's own fields.
    std::function<void(std::vector<MeshVertex>&, TexturedMesh&)> change;
    // False only for the entry that changes nothing, whose third frame must be skipped like the
    // second.
    bool drawsAnew = true;
};

TEST_F(ThreadsMeshTest, AFrameRepeatingItsMeshIsSkipped) {
    Texture* picture = pictureOf(8, 8, false);
    const Grid grid = screenGrid(0.5);
    // Corner 7 is the first of the second row, as a row of 6 cells has 7 corners. Its w, texel and
    // position are changed one at a time, so leaving any of them out of the comparison of frames
    // would be noticed.
    const MeshChange changes[] = {
        {"nothing", [](auto&, auto&) {}, false},
        {"one w", [](auto& v, auto&) { v[7].w *= 0.9f; }},
        {"one texel", [](auto& v, auto&) { v[7].texel.x += 0.25f; }},
        {"one corner", [](auto& v, auto&) { v[7].position.x += 0.5f; }},
        {"opacity", [](auto&, auto& m) { m.opacity = 100; }},
        {"clamp",
         [](auto&, auto& m) {
             m.texels = {1, 0, 7, 8};
         }},
    };
    for (const MeshChange& c : changes) {
        std::vector<MeshVertex> vertices = grid.vertices;
        TexturedMesh mesh = meshOf(grid, picture, {0, 0, 8, 8});
        // The mesh is pointed at this case's own copy, so that editing the vector changes the next
        // frame and leaves the shared grid alone. An edit must not resize the vector, which could
        // move its storage.
        mesh.vertices = vertices;
        Renderer skipping;
        skipping.setSkipsUnchangedFrames(true);
        frame(skipping, mesh);
        // The second frame repeats the first and must be recognised as unchanged before the change
        // is made; otherwise the third frame would show nothing about skipping.
        frame(skipping, mesh);
        EXPECT_FALSE(skipping.frameChanged()) << c.name;
        c.change(vertices, mesh);
        frame(skipping, mesh);
        EXPECT_EQ(skipping.frameChanged(), c.drawsAnew) << c.name;
        // A renderer with no earlier frame draws the mesh from the beginning. The skipping one
        // must show the same screen, whether it drew anew or kept what it had.
        Renderer fresh;
        frame(fresh, mesh);
        EXPECT_EQ(firstDifference(skipping.screen(), fresh.screen()), "") << c.name;
    }
}

}  // namespace
