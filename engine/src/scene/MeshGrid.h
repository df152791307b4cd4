#pragma once
// A picture seen through a mesh, shared by the grid effects and the turning transitions: the
// picture (read as render textures read, rows from the bottom) is laid flat over an area of
// its target, cut into a grid, and each grid point is drawn where it is now, in depth too,
// as the target's perspective shows it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Perspective.h"
#include "engine/render/Renderer.h"

namespace engine::meshes {

// How the picture is put down: its texels lie at points × pixelsPerPoint of the target, and
// the seen positions are mapped by toWorld before they are drawn.
struct Sheet {
    Renderer& renderer;
    const Texture* picture = nullptr;
    float pixelsPerPoint = 1;
    Perspective perspective;
    AffineTransform toWorld;
    Rect clamp;             // the flat part sampling stays within (target points)
    uint8_t opacity = 255;  // of grids; quads carry their own
    Color3B tint = kWhite;
};

// The flat x of grid column i of n over the area, its y of row j: shared edges exactly.
float gridX(const Rect& area, int columns, int i);
float gridY(const Rect& area, int rows, int j);

// A (columns + 1) x (rows + 1) grid of points over the area, row by row from the bottom:
// seen[j · (columns + 1) + i] is where flat point (gridX(i), gridY(j)) is now. Neighbouring
// cells share their corners.
void drawGrid(const Sheet& sheet, const Rect& area, int columns, int rows,
              std::span<const Point3> seen);

// A rectangle of the flat picture with each corner where it is now: bottom-left,
// bottom-right, top-left, top-right.
struct Quad {
    Rect flat;
    std::array<Point3, 4> corners;
    uint8_t opacity = 255;

    float depth() const;  // the mean z of its corners
};
// Farthest first, so that drawn in this order the nearer quads cover those they overlap;
// quads of one depth keep their order.
void sortNearestLast(std::vector<Quad>& quads);
// The quads, in order.
void drawQuads(const Sheet& sheet, std::span<const Quad> quads);

}  // namespace engine::meshes
