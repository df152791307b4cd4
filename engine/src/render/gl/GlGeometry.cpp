#include "GlGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/PixelMath.h"

namespace engine::gl {
namespace {

constexpr double kFarAway = 1e9;
constexpr double kMinDeterminant = 1e-12;  // as the software renderer: flatter covers nothing
constexpr float kHalfTexel = 0.5f;
// Past GL's vertex snapping (1/256 of a pixel on llvmpipe), so centres on an edge stay in.
constexpr double kEdgeSlack = 1.0 / 128;
constexpr double kSkew = 1e-6;
// Edges no texel coordinate reaches: the shader's edge test keeps everything.
constexpr float kNowhere = 1e30f;
constexpr std::array<float, 4> kNoEdges{-kNowhere, kNowhere, -kNowhere, kNowhere};
// The clipped rectangle has at most its four corners plus one per clip edge.
constexpr std::size_t kMaxClippedCorners = 4 + static_cast<std::size_t>(Renderer::kMaxClipVertices);

struct Corner {
    double u = 0, v = 0;  // node space
};
using Outline = std::vector<Corner>;

bool hasArea(const Rect& r) {
    return std::isfinite(r.size.width) && std::isfinite(r.size.height) && r.size.width > 0 &&
           r.size.height > 0 && std::isfinite(r.origin.x) && std::isfinite(r.origin.y);
}

// Node space to target pixels, y up; refused as the software renderer refuses its inverse.
struct ToPixels {
    double a, b, c, d, tx, ty;

    explicit ToPixels(const Placement& p) {
        const double s = p.pixelsPerPoint;
        const AffineTransform& n = p.nodeToWorld;
        a = s * n.a, b = s * n.b, c = s * n.c, d = s * n.d, tx = s * n.tx, ty = s * n.ty;
    }
    bool usable() const {
        const double det = a * d - b * c;
        return std::isfinite(det) && std::abs(det) > kMinDeterminant && std::isfinite(tx) &&
               std::isfinite(ty);
    }
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }  // pixels per unit
    double x(const Corner& p) const { return a * p.u + c * p.v + tx; }
    double y(const Corner& p) const { return b * p.u + d * p.v + ty; }
};

// Node space to texel coordinates of the stored picture: Renderer.cpp's texelMapping, then
// the picture's row order, then the GPU copy's.
struct ToTexels {
    double ss, s1, tt, t1;
    double height;
    bool flipRows;

    ToTexels(const TexturedQuad& q, const StoredPicture& stored) : height(stored.height) {
        const Rect& r = q.textureRect;
        const Rect& a = q.area;
        const double ks = static_cast<double>(r.size.width) / a.size.width;
        const double kt = static_cast<double>(r.size.height) / a.size.height;
        ss = q.flipX ? -ks : ks;
        s1 = q.flipX ? r.maxX() + a.minX() * ks : r.minX() - a.minX() * ks;
        tt = q.flipY ? kt : -kt;
        t1 = q.flipY ? r.minY() - a.minY() * kt : r.maxY() + a.minY() * kt;
        // Storage rows flip once for a picture read bottom row first, once for a GPU copy
        // kept bottom row first.
        flipRows = q.texture->rowsFromBottom() != stored.bottomFirst;
    }
    double s(const Corner& p) const { return ss * p.u + s1; }
    double t(const Corner& p) const {
        const double rows = tt * p.v + t1;
        return flipRows ? height - rows : rows;
    }
};

// The texels a rectangle (from the picture's top-left, y down) may read (Renderer.cpp's
// texelBounds), in rows of the stored picture, as the range of texel centres sampling
// clamps to; false when it holds no texel.
bool clampRange(const Rect& r, bool rowsFromBottom, const StoredPicture& stored,
                std::array<float, 4>& out) {
    const auto low = [](double v) {
        return static_cast<int>(std::floor(std::clamp<double>(v, 0, kFarAway)));
    };
    const auto high = [](double v) {
        return static_cast<int>(std::ceil(std::clamp<double>(v, 0, kFarAway)));
    };
    const int h = stored.height;
    int x0 = low(r.minX()), x1 = high(r.maxX()), y0 = low(r.minY()), y1 = high(r.maxY());
    if (rowsFromBottom) std::tie(y0, y1) = std::pair{h - y1, h - y0};
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, stored.width), y1 = std::min(y1, h);
    if (x1 <= x0 || y1 <= y0) return false;
    if (stored.bottomFirst) std::tie(y0, y1) = std::pair{h - y1, h - y0};
    out = {static_cast<float>(x0) + kHalfTexel, static_cast<float>(y0) + kHalfTexel,
           static_cast<float>(x1) - kHalfTexel, static_cast<float>(y1) - kHalfTexel};
    return true;
}

Outline rectOutline(double u0, double v0, double u1, double v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

// The pixel centres k + 0.5 between a closed and an open edge (pixel coordinates along one
// axis, either order), as the whole pixel boundaries around them: [first, end).
std::pair<double, double> coveredCentres(double closed, double open) {
    if (closed <= open) return {std::ceil(closed - 0.5), std::ceil(open - 0.5)};
    return {std::floor(open - 0.5) + 1, std::floor(closed - 0.5) + 1};
}

// The quad's outline in node space, and the edges the fragment shader keeps pixel centres
// within. The software renderer draws centres on a quad's minX and minY edges, not on its
// maxX and maxY ones, whichever way the node turns; GL decides such ties by the screen's
// left and bottom edges, and snaps corners to a grid of 1/256 pixel. A quad that stays
// upright (or turns by quarter turns) has its edges moved to the pixel boundaries around
// the centres the software renderer draws, where no tie or snap can reach. A turned quad
// grows by a pixel each way and the shader discards the centres outside its edges, tested
// on the texel coordinates, which run along them. Texel coordinates are taken at the moved
// corners, so sampling does not move.
template <class Texels>
bool quadShape(const Rect& r, const ToPixels& p, const Texels& texels, Outline& outline,
               std::array<float, 4>& edges) {
    edges = kNoEdges;
    // A half turn in float leaves a sine of 1e-7: a skew of far less than a pixel's grid.
    const auto negligible = [](double v, double next) {
        return std::abs(v) <= kSkew * std::abs(next);
    };
    const bool upright = negligible(p.b, p.a) && negligible(p.c, p.d);
    const bool quarterTurned = !upright && negligible(p.a, p.b) && negligible(p.d, p.c);
    if (!upright && !quarterTurned) {
        const double det = std::abs(p.a * p.d - p.b * p.c);
        const double du = std::hypot(p.c, p.d) / det, dv = std::hypot(p.a, p.b) / det;
        outline = rectOutline(r.minX() - du, r.minY() - dv, r.maxX() + du, r.maxY() + dv);
        const auto at = [](double value) { return static_cast<float>(value); };
        edges = {at(texels.s({r.minX(), 0})), at(texels.s({r.maxX(), 0})),
                 at(texels.t({0, r.minY()})), at(texels.t({0, r.maxY()}))};
        return true;
    }
    // Along u the pixel coordinate is ku·u + tu (x when upright, y when quarter turned).
    const double ku = upright ? p.a : p.b, tu = upright ? p.tx : p.ty;
    const double kv = upright ? p.d : p.c, tv = upright ? p.ty : p.tx;
    const auto [u0, u1] = coveredCentres(ku * r.minX() + tu, ku * r.maxX() + tu);
    const auto [v0, v1] = coveredCentres(kv * r.minY() + tv, kv * r.maxY() + tv);
    if (u1 <= u0 || v1 <= v0) return false;
    outline = rectOutline((u0 - tu) / ku, (v0 - tv) / kv, (u1 - tu) / ku, (v1 - tv) / kv);
    return true;
}

// Keeps the part of the outline on the inside of each polygon edge: the same half-planes
// the software renderer intersects, so a polygon that is not convex clips alike too. The
// software renderer draws pixel centres on a polygon edge, where GL draws those on left and
// bottom edges only: each edge moves out by the slack (node units) to take them in.
bool clipOutline(Outline& outline, std::span<const Point> polygon, double slack) {
    const std::size_t n = polygon.size();
    if (n < 3 || n > static_cast<std::size_t>(Renderer::kMaxClipVertices)) return false;
    double twiceArea = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % n];
        twiceArea += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (twiceArea == 0) return false;
    const double side = twiceArea > 0 ? 1 : -1;
    Outline next;
    next.reserve(kMaxClippedCorners);
    for (std::size_t i = 0; i < n && outline.size() >= 3; ++i) {
        const double px = polygon[i].x, py = polygon[i].y;
        const double ex = polygon[(i + 1) % n].x - px, ey = polygon[(i + 1) % n].y - py;
        const double reach = slack * std::hypot(ex, ey);
        const auto inside = [&](const Corner& c) {
            return side * (ex * (c.v - py) - ey * (c.u - px)) + reach;
        };
        next.clear();
        for (std::size_t k = 0; k < outline.size(); ++k) {
            const Corner& from = outline[k];
            const Corner& to = outline[(k + 1) % outline.size()];
            const double f = inside(from), g = inside(to);
            if (f >= 0) next.push_back(from);
            if ((f >= 0) != (g >= 0)) {
                const double w = f / (f - g);
                next.push_back({from.u + (to.u - from.u) * w, from.v + (to.v - from.v) * w});
            }
        }
        outline.swap(next);
    }
    return outline.size() >= 3;
}

// Corners land on the grid GL snaps them to, rounded where the software renderer rounds
// them: in its rows, counted top-down.
constexpr double kSnapSteps = 256;

double snapped(double pixel) {
    return std::round(pixel * kSnapSteps) / kSnapSteps;
}

bool isFinite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// One mesh triangle, snapped, its texels in rows of the stored picture; false when it is
// left out.
bool meshTriangle(const TexturedMesh& mesh, std::size_t first, const MeshPlacement& placement,
                  const StoredPicture& stored, std::array<Vertex, 3>& out) {
    const double scale = placement.pixelsPerPoint;
    const double height = placement.targetHeight;
    const bool flipRows = mesh.texture->rowsFromBottom() != stored.bottomFirst;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t index = mesh.triangles[first + i];
        if (index >= mesh.vertices.size()) return false;
        const MeshVertex& v = mesh.vertices[index];
        if (!isFinite(v.position) || !isFinite(v.texel) || !std::isfinite(v.w) ||
            !(v.w > Renderer::kMinMeshW))
            return false;
        Vertex& corner = out[i];
        corner.x = static_cast<float>(snapped(v.position.x * scale));
        corner.y = static_cast<float>(height - snapped(height - v.position.y * scale));
        corner.w = v.w;
        corner.s = v.texel.x;
        corner.t = static_cast<float>(flipRows ? stored.height - static_cast<double>(v.texel.y)
                                               : static_cast<double>(v.texel.y));
    }
    const auto [a, b, c] = out;
    const double twiceArea = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                             (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
    return twiceArea != 0 && std::isfinite(twiceArea);
}

template <class Texels>
void appendFan(std::vector<Vertex>& out, const Outline& outline, const ToPixels& toPixels,
               const Texels& texels, const std::array<float, 4>& range,
               const std::array<float, 4>& edges, Color4B color) {
    const auto vertex = [&](const Corner& c) {
        Vertex v;
        v.x = static_cast<float>(toPixels.x(c));
        v.y = static_cast<float>(toPixels.y(c));
        v.s = static_cast<float>(texels.s(c));
        v.t = static_cast<float>(texels.t(c));
        v.sMin = range[0], v.tMin = range[1], v.sMax = range[2], v.tMax = range[3];
        v.sClosed = edges[0], v.sOpen = edges[1], v.tClosed = edges[2], v.tOpen = edges[3];
        v.color[0] = color.r, v.color[1] = color.g, v.color[2] = color.b, v.color[3] = color.a;
        return v;
    };
    const Vertex first = vertex(outline[0]);
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        out.push_back(first);
        out.push_back(vertex(outline[i]));
        out.push_back(vertex(outline[i + 1]));
    }
}

// Solid colours sample the single white texel, which every coordinate clamps to; node
// space itself serves as their texel coordinates, for the shader's edge test.
struct NodeTexels {
    double s(const Corner& c) const { return c.u; }
    double t(const Corner& c) const { return c.v; }
};

}  // namespace

bool appendQuad(std::vector<Vertex>& out, const TexturedQuad& quad, const Placement& placement,
                std::span<const Point> clipPolygon, const StoredPicture& stored) {
    if (!quad.texture || !hasArea(quad.area) || !hasArea(quad.textureRect)) return false;
    const ToPixels toPixels(placement);
    if (!toPixels.usable()) return false;
    std::array<float, 4> range{};
    if (!clampRange(quad.textureRect, quad.texture->rowsFromBottom(), stored, range)) return false;
    const ToTexels texels(quad, stored);
    Outline outline;
    std::array<float, 4> edges{};
    if (!quadShape(quad.area, toPixels, texels, outline, edges)) return false;
    if (!clipPolygon.empty() && !clipOutline(outline, clipPolygon, kEdgeSlack / toPixels.scale()))
        return false;
    appendFan(out, outline, toPixels, texels, range, edges,
              modulationFactor(quad.color, quad.opacity));
    return true;
}

bool appendMesh(std::vector<Vertex>& out, const TexturedMesh& mesh, const MeshPlacement& placement,
                const StoredPicture& stored) {
    if (!mesh.texture || !hasArea(mesh.texels)) return false;
    std::array<float, 4> range{};
    if (!clampRange(mesh.texels, mesh.texture->rowsFromBottom(), stored, range)) return false;
    const Color4B color = modulationFactor(mesh.color, mesh.opacity);
    const std::size_t before = out.size();
    std::array<Vertex, 3> corners;
    for (std::size_t first = 0; first + 3 <= mesh.triangles.size(); first += 3) {
        if (!meshTriangle(mesh, first, placement, stored, corners)) continue;
        for (Vertex& v : corners) {
            v.sMin = range[0], v.tMin = range[1], v.sMax = range[2], v.tMax = range[3];
            v.sClosed = kNoEdges[0], v.sOpen = kNoEdges[1];
            v.tClosed = kNoEdges[2], v.tOpen = kNoEdges[3];
            v.color[0] = color.r, v.color[1] = color.g, v.color[2] = color.b, v.color[3] = color.a;
            out.push_back(v);
        }
    }
    return out.size() > before;
}

bool appendSolidRect(std::vector<Vertex>& out, const Rect& area, Color4B color,
                     const Placement& placement) {
    if (!hasArea(area)) return false;
    const ToPixels toPixels(placement);
    if (!toPixels.usable()) return false;
    constexpr std::array<float, 4> kWhiteRange{kHalfTexel, kHalfTexel, kHalfTexel, kHalfTexel};
    Outline outline;
    std::array<float, 4> edges{};
    if (!quadShape(area, toPixels, NodeTexels{}, outline, edges)) return false;
    appendFan(out, outline, toPixels, NodeTexels{}, kWhiteRange, edges, color);
    return true;
}

void appendPixelRect(std::vector<Vertex>& out, const Rect& pixels, const Rect& texels,
                     Color4B color) {
    const Outline outline = rectOutline(pixels.minX(), pixels.minY(), pixels.maxX(), pixels.maxY());
    const Placement identity;
    const double ks = static_cast<double>(texels.size.width) / pixels.size.width;
    const double kt = static_cast<double>(texels.size.height) / pixels.size.height;
    struct Stretch {
        double ks, kt, s0, t0;
        double s(const Corner& c) const { return s0 + c.u * ks; }
        double t(const Corner& c) const { return t0 + c.v * kt; }
    } stretch{ks, kt, texels.minX() - pixels.minX() * ks, texels.minY() - pixels.minY() * kt};
    const std::array<float, 4> range{texels.minX() + kHalfTexel, texels.minY() + kHalfTexel,
                                     texels.maxX() - kHalfTexel, texels.maxY() - kHalfTexel};
    appendFan(out, outline, ToPixels(identity), stretch, range, kNoEdges, color);
}

PixelRect scissorPixels(const Rect& worldRect, float pixelsPerPoint, int targetHeight) {
    const auto rounded = [](double v) {
        return std::isnan(v) ? 0
                             : static_cast<int>(std::lround(std::clamp(v, -kFarAway, kFarAway)));
    };
    const double s = pixelsPerPoint;
    const double h = targetHeight;
    return {rounded(worldRect.minX() * s), rounded(h - worldRect.maxY() * s),
            rounded(worldRect.maxX() * s), rounded(h - worldRect.minY() * s)};
}

}  // namespace engine::gl
