#include "MeshTriangles.h"

#include <cmath>

namespace engine {
namespace {

// GPUs snap corners to a grid of this many steps per pixel; so does the rasterizer, so that
// both fill the same pixels.
constexpr double kSnapSteps = 256;

// Which edges hold the pixel centres lying exactly on them: those with the inside to the
// right of a vertical edge and above a horizontal one (window terms, y up), as quads hold
// their left and bottom sides. Flip one to take the other side.
constexpr bool kHoldsWithInsideToTheRight = true;
constexpr bool kHoldsWithInsideAbove = true;

struct Corner {
    double x = 0, y = 0;  // pixels, snapped
    double w = 1;
    double s = 0, t = 0;  // texels, t in storage rows
};

// The inside lies towards (a, b) in pixel space (Y down). Opposite directions never agree,
// so of two triangles sharing an edge exactly one holds a centre on it.
bool holdsCentresOnEdge(double a, double b) {
    if (a != 0) return (a > 0) == kHoldsWithInsideToTheRight;
    return (b < 0) == kHoldsWithInsideAbove;
}

double snapped(double pixel) {
    return std::round(pixel * kSnapSteps) / kSnapSteps;
}

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool cornerOf(const MeshVertex& v, const MeshTarget& target, Corner& out) {
    if (!finite(v.position) || !finite(v.texel) || !std::isfinite(v.w) ||
        !(v.w > Renderer::kMinMeshW))
        return false;
    const double t = v.texel.y;
    out = {snapped(v.position.x * target.scale),
           snapped(target.height - v.position.y * target.scale), v.w, v.texel.x,
           target.rowsFromBottom ? target.textureHeight - t : t};
    return true;
}

// The half-plane of the edge from u to v holding the triangle's inside, side being the sign
// of its signed area. The line is worked out from the two ends in one order whichever
// triangle asks, so two triangles sharing the edge get exactly opposite planes.
HalfPlane edgePlane(const Corner& u, const Corner& v, double side) {
    const bool swapped = v.x < u.x || (v.x == u.x && v.y < u.y);
    const Corner& p = swapped ? v : u;
    const Corner& q = swapped ? u : v;
    const double k = swapped ? -side : side;
    // cross(q - p, L - p) = a·X + b·Y + c, positive to one side of the line.
    const double a = p.y - q.y, b = q.x - p.x;
    const double c = (q.y - p.y) * p.x - (q.x - p.x) * p.y;
    HalfPlane plane{k * a, k * b, k * c, false};
    plane.open = !holdsCentresOnEdge(plane.a, plane.b);
    return plane;
}

// f·(X, Y, 1) through the values at the three corners, twiceArea their signed area.
struct PixelFunction {
    double x = 0, y = 0, c = 0;
};

PixelFunction through(const Corner (&p)[3], const double (&f)[3], double twiceArea) {
    const double dx1 = p[1].x - p[0].x, dy1 = p[1].y - p[0].y;
    const double dx2 = p[2].x - p[0].x, dy2 = p[2].y - p[0].y;
    const double df1 = f[1] - f[0], df2 = f[2] - f[0];
    const double fx = (df1 * dy2 - df2 * dy1) / twiceArea;
    const double fy = (df2 * dx1 - df1 * dx2) / twiceArea;
    return {fx, fy, f[0] - fx * p[0].x - fy * p[0].y};
}

// s/w, t/w and 1/w are affine over the screen; with one w for all three corners the divisor
// is a constant and the texels themselves are, so the mapping is kept affine for the fast
// paths (and the quads' very samples where the triangles tile one).
TexelMapping mappingOf(const Corner (&p)[3], double twiceArea) {
    const bool flat = p[0].w == p[1].w && p[1].w == p[2].w;
    double s[3], t[3], q[3];
    for (int i = 0; i < 3; ++i) {
        const double k = flat ? 1 : 1 / p[i].w;
        s[i] = p[i].s * k;
        t[i] = p[i].t * k;
        q[i] = k;
    }
    const PixelFunction fs = through(p, s, twiceArea), ft = through(p, t, twiceArea);
    TexelMapping m{fs.x, fs.y, fs.c, ft.x, ft.y, ft.c};
    if (!flat) {
        const PixelFunction fq = through(p, q, twiceArea);
        m.qx = fq.x;
        m.qy = fq.y;
        m.q0 = fq.c;
    }
    return m;
}

}  // namespace

bool meshTriangle(const TexturedMesh& mesh, std::size_t first, const MeshTarget& target,
                  MeshTriangle& out) {
    Corner p[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t index = mesh.triangles[first + static_cast<std::size_t>(i)];
        if (index >= mesh.vertices.size() || !cornerOf(mesh.vertices[index], target, p[i]))
            return false;
    }
    const double twiceArea =
        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (twiceArea == 0 || !std::isfinite(twiceArea)) return false;
    const double side = twiceArea > 0 ? 1 : -1;
    out.area = ConvexArea();
    for (int i = 0; i < 3; ++i) {
        if (!out.area.add(edgePlane(p[i], p[(i + 1) % 3], side))) return false;
        out.area.include(p[i].x, p[i].y);
    }
    out.mapping = mappingOf(p, twiceArea);
    return out.area.isValid();
}

}  // namespace engine
