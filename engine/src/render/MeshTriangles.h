#pragma once
// The triangles of a textured mesh in a target's pixels, as the rasterizer fills them: each
// one three half-planes and a bounding box, with the texel mapping that interpolates the
// corners' texels perspective-correctly (s/w, t/w and 1/w are affine over the screen).

#include <cstddef>

#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace engine {

// Where the mesh lands: a target of this many pixels per point and this height, showing a
// picture of this height whose rows may count from the bottom.
struct MeshTarget {
    double scale = 1;
    double height = 0;
    int textureHeight = 0;
    bool rowsFromBottom = false;
};

struct MeshTriangle {
    ConvexArea area;
    TexelMapping mapping;
};

// The triangle whose three indices start at mesh.triangles[first]; false when it is left out
// (an index out of range, a w not above Renderer::kMinMeshW, a coordinate not finite, or no
// area once its corners are snapped).
[[nodiscard]] bool meshTriangle(const TexturedMesh& mesh, std::size_t first,
                                const MeshTarget& target, MeshTriangle& out);

}  // namespace engine
