/*
 * Draws a flat picture through displaced points, either as one connected grid or as separate
 * quads. A corner's flat position selects the texel, while its seen position passes through the
 * sheet's perspective and then toWorld. Corners become vertices and cells become index triples,
 * which go to the renderer together as a mesh. Quads are drawn in the order given, so a caller
 * whose quads overlap sorts them beforehand.
 */
#include "MeshGrid.h"

#include <algorithm>
#include <vector>

namespace engine::meshes {
namespace {

// Index triples stay within 16 bits: a grid of up to 128 x 128 cells fits, quads go in
// batches of this many.
constexpr std::size_t kQuadsPerDraw = 16384;

Point texelOf(const Sheet& sheet, Point flat) {
    return flat * sheet.pixelsPerPoint;
}

MeshVertex seenVertex(const Sheet& sheet, Point3 at, Point flat) {
    MeshVertex v = sheet.perspective.project(at, texelOf(sheet, flat));
    // Perspective comes first because it needs the depth; toWorld then maps the projected, flat
    // position.
    v.position = sheet.toWorld.apply(v.position);
    return v;
}

void draw(const Sheet& sheet, std::span<const MeshVertex> vertices,
          std::span<const uint16_t> triangles, uint8_t opacity) {
    TexturedMesh mesh;
    mesh.texture = sheet.picture;
    mesh.vertices = vertices;
    mesh.triangles = triangles;
    const float s = sheet.pixelsPerPoint;
    // The clamp is in points and the mesh wants texels. At 2 pixels per point, a clamp at (10, 20)
    // of 100 x 50 becomes (20, 40) and 200 x 100.
    mesh.texels = {sheet.clamp.minX() * s, sheet.clamp.minY() * s, sheet.clamp.size.width * s,
                   sheet.clamp.size.height * s};
    mesh.color = sheet.tint;
    mesh.opacity = opacity;
    sheet.renderer.drawMesh(mesh);
}

// The two triangles of a cell from its corners' indices.
void addCell(std::vector<uint16_t>& triangles, std::size_t bl, std::size_t br, std::size_t tl,
             std::size_t tr) {
    // Both triangles share the edge from br to tl and run the same way round. Indices are narrowed
    // to 16 bits, so one mesh can address at most 65536 vertices.
    for (const std::size_t i : {bl, br, tl, br, tr, tl})
        triangles.push_back(static_cast<uint16_t>(i));
}

}  // namespace

float gridX(const Rect& area, int columns, int i) {
    // The last column returns the edge itself, which a rounded sum could miss slightly. From 0 to
    // 100 in 4 columns the lines are at 0, 25, 50, 75 and 100.
    if (i >= columns) return area.maxX();
    return area.minX() + static_cast<float>(i) * (area.size.width / static_cast<float>(columns));
}

float gridY(const Rect& area, int rows, int j) {
    if (j >= rows) return area.maxY();
    return area.minY() + static_cast<float>(j) * (area.size.height / static_cast<float>(rows));
}

void drawGrid(const Sheet& sheet, const Rect& area, int columns, int rows,
              std::span<const Point3> seen) {
    // Counts are checked before they are cast, since a negative one would become a huge unsigned
    // size.
    if (!sheet.picture || sheet.opacity == 0 || columns < 1 || rows < 1) return;
    const auto across = static_cast<std::size_t>(columns + 1);
    // 4 columns by 3 rows need 5 x 4 = 20 points; with another number the indexing below would not
    // match, so nothing is drawn.
    if (seen.size() != across * static_cast<std::size_t>(rows + 1)) return;
    std::vector<MeshVertex> vertices;
    vertices.reserve(seen.size());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const Point flat{gridX(area, columns, i), gridY(area, rows, j)};
            vertices.push_back(
                seenVertex(sheet, seen[static_cast<std::size_t>(j) * across + i], flat));
        }
    }
    std::vector<uint16_t> triangles;
    triangles.reserve(static_cast<std::size_t>(columns * rows) * 6);
    for (std::size_t j = 0; j < static_cast<std::size_t>(rows); ++j) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(columns); ++i) {
            // Adding across moves one row up. With 4 columns across is 5, so the cell at i = 1, j
            // = 2 has corners 11, 12, 16 and 17.
            const std::size_t bl = j * across + i;
            addCell(triangles, bl, bl + 1, bl + across, bl + across + 1);
        }
    }
    draw(sheet, vertices, triangles, sheet.opacity);
}

float Quad::depth() const {
    return (corners[0].z + corners[1].z + corners[2].z + corners[3].z) / 4;
}

void sortNearestLast(std::vector<Quad>& quads) {
    // A larger z is nearer, hence the ascending order.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.depth() < b.depth(); });
}

void drawQuads(const Sheet& sheet, std::span<const Quad> quads) {
    if (!sheet.picture) return;
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> triangles;
    // One draw for each run of quads of one opacity, in order.
    for (std::size_t first = 0; first < quads.size();) {
        const uint8_t opacity = quads[first].opacity;
        std::size_t end = first;
        // Opacities 255, 255, 128, 255 make three draws, since joining equal ones across the gap
        // would change the order. A full batch has 16384 x 4 = 65536 vertices, whose last index,
        // 65535, still fits 16 bits.
        while (end < quads.size() && end - first < kQuadsPerDraw && quads[end].opacity == opacity)
            ++end;
        vertices.clear();
        triangles.clear();
        for (const Quad& q : quads.subspan(first, end - first)) {
            const Rect& f = q.flat;
            const Point flat[4] = {{f.minX(), f.minY()},
                                   {f.maxX(), f.minY()},
                                   {f.minX(), f.maxY()},
                                   {f.maxX(), f.maxY()}};
            // Indices count from the start of this batch, as the vertices are cleared for each
            // one.
            const std::size_t at = vertices.size();
            for (std::size_t k = 0; k < 4; ++k)
                vertices.push_back(seenVertex(sheet, q.corners[k], flat[k]));
            addCell(triangles, at, at + 1, at + 2, at + 3);
        }
        // A fully transparent run is not drawn, but first still moves past it.
        if (opacity > 0) draw(sheet, vertices, triangles, opacity);
        first = end;
    }
}

}  // namespace engine::meshes
