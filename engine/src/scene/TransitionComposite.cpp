/*
 * Puts pieces of two scene pictures on screen for the transitions. Compositor holds the renderer,
 * both pictures and the transform to the world; draw cuts a rectangle given in points out of a
 * picture, places it by a local transform and may clip it, while sheet passes the same material on
 * for meshes. The free functions work out opacities, transforms about a point, clip polygons and
 * tile rectangles.
 */
#include "TransitionComposite.h"

#include "TileGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::transition {

Compositor::Compositor(Renderer& renderer, const Texture* out, const Texture* in, Size window,
                       float pixelsPerPoint, const AffineTransform& toWorld)
    : renderer_(renderer),
      out_(out),
      in_(in),
      window_(window),
      pixelsPerPoint_(pixelsPerPoint),
      toWorld_(toWorld) {}

void Compositor::draw(const Texture* picture, const Rect& area, const AffineTransform& local,
                      uint8_t opacity, Color3B tint, std::span<const Point> clip) {
    // A null picture is normal: at either end of a transition one scene is not drawn.
    if (!picture || opacity == 0 || area.size.width <= 0 || area.size.height <= 0) return;
    TexturedQuad quad;
    quad.texture = picture;
    quad.area = area;
    // The pictures read as render textures do (rows from the bottom, drawn flipped), so a
    // scene rectangle is the same rectangle of texels, counted from the bottom-left.
    const float s = pixelsPerPoint_;
    quad.textureRect = {area.minX() * s, area.minY() * s, area.size.width * s,
                        area.size.height * s};
    quad.flipY = true;
    quad.opacity = opacity;
    quad.color = tint;
    const AffineTransform toWorld = local.then(toWorld_);
    if (clip.empty()) {
        renderer_.drawQuad(quad, toWorld);
    } else {
        renderer_.drawQuad(quad, toWorld, clip);
    }
}

void Compositor::fillBlack() {
    renderer_.drawSolidRect(whole(), Renderer::kSceneClearColor, kBlendCopy, toWorld_);
}

meshes::Sheet Compositor::sheet(const Texture* picture, Color3B tint) const {
    return {renderer_, picture, pixelsPerPoint_, Perspective(window_), toWorld_, whole(),
            255,       tint};
}

uint8_t opacityOf(double fraction) {
    return static_cast<uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

AffineTransform scaledAbout(Point c, float sx, float sy, Point offset) {
    // With c (100, 50), scale 2 and no offset, the point (110, 50) goes to (10, 0), (20, 0) and
    // then (120, 50), while c stays put.
    return AffineTransform::translation(-c.x, -c.y)
        .then(AffineTransform::scaling(sx, sy))
        .then(AffineTransform::translation(c.x + offset.x, c.y + offset.y));
}

std::vector<Point> clipRect(const Rect& rect, Point on, Point normal) {
    const Point corners[4] = {{rect.minX(), rect.minY()},
                              {rect.maxX(), rect.minY()},
                              {rect.maxX(), rect.maxY()},
                              {rect.minX(), rect.maxY()}};
    // Positive on the side the normal points to. Its length does not matter, as only signs and
    // ratios are used.
    const auto side = [&](Point p) { return (p.x - on.x) * normal.x + (p.y - on.y) * normal.y; };
    // One pass of polygon clipping against the half-plane side >= 0.
    std::vector<Point> kept;
    for (int i = 0; i < 4; ++i) {
        const Point a = corners[i];
        const Point b = corners[(i + 1) % 4];
        const float sa = side(a);
        const float sb = side(b);
        if (sa >= 0) kept.push_back(a);
        // The edge crosses where side reaches zero: with sa 3 and sb -1, three quarters of the way
        // from a to b. The signs differ here, so the divisor is not zero.
        if ((sa >= 0) != (sb >= 0)) kept.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    // Points closer than a thousandth of a point are one corner.
    std::vector<Point> polygon;
    for (const Point p : kept) {
        if (polygon.empty() || polygon.back().distanceTo(p) > 1e-3f) polygon.push_back(p);
    }
    if (polygon.size() > 1 && polygon.front().distanceTo(polygon.back()) <= 1e-3f)
        polygon.pop_back();
    // Fewer than three corners enclose no area. Compositor::draw takes an empty clip as no
    // clipping, so a caller must test for this result before drawing.
    if (polygon.size() < 3) polygon.clear();
    return polygon;
}

Rect tileRect(Size window, int column, int row) {
    return tiles::tileRect({0, 0, window.width, window.height}, SceneTransition::kTileColumns,
                           SceneTransition::kTileRows, column, row);
}

}  // namespace engine::transition
