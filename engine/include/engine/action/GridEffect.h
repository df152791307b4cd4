#pragma once
// A grid effect shows its node cut into a grid for its duration: while it runs the node (and
// its subtree) is drawn into a picture the size of the target it would have drawn to,
// through the renderer's own targets, and that picture is put on the target over the node's
// box in the window, cut into a grid, as the effect moves it. When the effect ends, is
// stopped, or its node leaves the scene, the node draws plainly again. A node shows one
// grid effect at a time: the one started last.
//
// Two families: tile effects move each tile of the grid on its own (flat, faded, or its
// corners lifted into depth), mesh effects move the grid's points, so neighbouring cells stay
// joined. Depth is seen through the engine's default perspective of the target
// (Perspective.h). Grid sizes below 1 are taken as 1, above kMaxSide as kMaxSide, with a
// log line.

#include <array>
#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Perspective.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

class GridEffect : public IntervalAction {
public:
    static constexpr int kMaxSide = 128;  // tile ranks fit 16 bits

    void startWithTarget(Node* target) override;
    void stop() override;           // the node draws plainly again
    void update(float t) override;  // remembers t for the next drawing
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float fraction() const { return fraction_; }

    // Where the node's picture goes: the target's size and the node's box on it, in points.
    struct Canvas {
        Renderer& renderer;
        const Texture* picture;
        Size target;
        Rect box;
        float pixelsPerPoint;
    };

    // Called by the node's visit in place of its plain drawing.
    void drawNode(Node& node, Renderer& renderer, const AffineTransform& parentToWorld);

protected:
    bool initGrid(float duration, int columns, int rows);  // false for a bad duration
    virtual void prepare() {}  // after start: the grid is set, fraction 0
    virtual void stepped() {}  // after update: fraction() is the new one
    virtual void drawGrid(const Canvas& canvas) = 0;

private:
    int columns_ = 1;
    int rows_ = 1;
    float fraction_ = 0;
    RefPtr<Texture> picture_;
};

// Tiles, each drawn as look() says. A tile whose corners stay in the plane is drawn as the
// flat rectangle it is; lifted ones are drawn nearest last.
class TileGridEffect : public GridEffect {
protected:
    struct TileLook {
        Point offset;                  // the whole tile moved by this (points)
        uint8_t opacity = 255;         // 0 hides it
        std::array<Point3, 4> lift{};  // each corner moved further: bottom-left, bottom-right,
                                       // top-left, top-right
    };
    virtual TileLook look(int column, int row, Size box) const = 0;
    void drawGrid(const Canvas& canvas) override;
};

// The grid's points, each where seen() puts it.
class MeshGridEffect : public GridEffect {
protected:
    // Where grid point (i, j) is now, from where it lies (points from the box's bottom-left
    // corner); z towards the eye.
    virtual Point3 seen(int i, int j, Point flat, Size box) const = 0;
    void drawGrid(const Canvas& canvas) override;
};

}  // namespace engine
