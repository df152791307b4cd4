#pragma once
// Turns the renderer's draws into GL triangles: node space to target pixels (GL's y up),
// node space to texel coordinates of the GL texture as it is stored, the texel rectangle
// sampling clamps to, and the quad's edges in texel coordinates for the shader's coverage
// test. Upright quads get edges on pixel boundaries, turned ones a pixel more and the
// shader's test, so that both renderers draw the same pixel centres (see quadShape). Mesh
// triangles go as they are, snapped as the software renderer snaps them, and GL's own
// coverage decides: it holds centres on shared edges by the software renderer's rule. The
// arithmetic follows Renderer.cpp's and MeshTriangles.cpp's, in double.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine::gl {

// One corner of a triangle, as the vertex shader reads it.
struct Vertex {
    float x = 0, y = 0;                            // target pixels, y up
    float w = 1;                                   // a mesh corner's divisor: GL's clip w
    float s = 0, t = 0;                            // texels of the stored texture
    float sMin = 0, tMin = 0, sMax = 0, tMax = 0;  // where sampling clamps to
    // The quad's edges in texel coordinates, the closed one first: centres outside are not
    // drawn (a turned quad's, drawn a pixel larger than it is).
    float sClosed = 0, sOpen = 0, tClosed = 0, tOpen = 0;
    uint8_t color[4] = {255, 255, 255, 255};  // premultiplied modulation
};

// Where one draw lands.
struct Placement {
    AffineTransform nodeToWorld;
    float pixelsPerPoint = 1;
};

// The target a mesh lands on: its scale and its height in pixels, which the snapping of
// corners counts from (the software renderer's rows run top-down).
struct MeshPlacement {
    float pixelsPerPoint = 1;
    int targetHeight = 0;
};

// How the picture is stored on the GPU: bottom row first or top row first.
struct StoredPicture {
    int width = 0, height = 0;
    bool bottomFirst = false;
};

// Appends the triangles of the quad (only its part inside the clip polygon, when there is
// one) to out; false, with nothing appended, when it covers nothing or cannot be drawn.
bool appendQuad(std::vector<Vertex>& out, const TexturedQuad& quad, const Placement& placement,
                std::span<const Point> clipPolygon, const StoredPicture& stored);
// Appends the mesh's triangles that can be drawn (as the software renderer, leaving out those
// with an index out of range, a w not above Renderer::kMinMeshW, a coordinate that is not
// finite or no area); false, with nothing appended, when none can.
bool appendMesh(std::vector<Vertex>& out, const TexturedMesh& mesh, const MeshPlacement& placement,
                const StoredPicture& stored);
// Appends a rectangle of node space in one colour, sampled from a single white texel.
bool appendSolidRect(std::vector<Vertex>& out, const Rect& area, Color4B color,
                     const Placement& placement);
// Appends a rectangle of target pixels (y up) showing the texel rectangle as it is stored.
void appendPixelRect(std::vector<Vertex>& out, const Rect& pixels, const Rect& texels,
                     Color4B color);

// The software renderer's pixel rectangle for a scissor (rows top-down), from Renderer.cpp.
PixelRect scissorPixels(const Rect& worldRect, float pixelsPerPoint, int targetHeight);

}  // namespace engine::gl
