#pragma once
// What the transition kinds draw with: the two scene pictures and the quads that put them on
// the target, in the transition's own space (window points, y up). Each family of kinds has
// its file (fades, turns, moves, wipes) and one entry point here.

#include <cstdint>
#include <span>
#include <vector>

#include "MeshGrid.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneTransition.h"

namespace engine::transition {

class Compositor {
public:
    // out or in may be null (not drawn this frame); toWorld maps the transition's space.
    Compositor(Renderer& renderer, const Texture* out, const Texture* in, Size window,
               float pixelsPerPoint, const AffineTransform& toWorld);

    Size window() const { return window_; }
    Rect whole() const { return {0, 0, window_.width, window_.height}; }
    const Texture* out() const { return out_; }
    const Texture* in() const { return in_; }

    // The part of a picture at area (scene points), placed by local (scene points to the
    // transition's space), at that opacity and tint, clipped to the polygon when one is given.
    void draw(const Texture* picture, const Rect& area, const AffineTransform& local = {},
              uint8_t opacity = 255, Color3B tint = kWhite, std::span<const Point> clip = {});
    void drawWhole(const Texture* picture, const AffineTransform& local = {},
                   uint8_t opacity = 255) {
        draw(picture, whole(), local, opacity);
    }
    void fillBlack();  // the whole window, opaque black, as the screen starts each frame
    // A picture to lay over the window as a mesh (MeshGrid.h), seen in the window's
    // perspective.
    meshes::Sheet sheet(const Texture* picture, Color3B tint = kWhite) const;

private:
    Renderer& renderer_;
    const Texture* out_;
    const Texture* in_;
    Size window_;
    float pixelsPerPoint_;
    AffineTransform toWorld_;
};

// Opacity of a fraction 0..1, rounded; outside the range clamped.
uint8_t opacityOf(double fraction);
// Scales by (sx, sy) about the point c, then moves by offset.
AffineTransform scaledAbout(Point c, float sx, float sy, Point offset = {});
// The rectangle's part on the side of the line through `on` where normal points.
std::vector<Point> clipRect(const Rect& rect, Point on, Point normal);
// The tile at column, row of the kTileColumns x kTileRows grid over the window.
Rect tileRect(Size window, int column, int row);

void drawFade(Compositor& c, TransitionKind kind, double progress,
              std::span<const uint16_t> tileOrder);
void drawTurn(Compositor& c, TransitionKind kind, double progress);
void drawMove(Compositor& c, TransitionKind kind, double progress);
void drawWipe(Compositor& c, TransitionKind kind, double progress);

}  // namespace engine::transition
