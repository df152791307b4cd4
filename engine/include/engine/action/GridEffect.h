#pragma once
// A grid effect shows its node cut into tiles for its duration: while it runs the node (and
// its subtree) is drawn into a picture the size of the target it would have drawn to,
// through the renderer's own targets, and that picture is put on the target as a grid of
// tiles over the node's box in the window, each with its own offset and opacity. When the
// effect ends, is stopped, or its node leaves the scene, the node draws plainly again.
// A node shows one grid effect at a time: the one started last.
// Grid sizes below 1 are taken as 1, above kMaxSide as kMaxSide, with a log line.

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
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

    // Called by the node's visit in place of its plain drawing.
    void drawNode(Node& node, Renderer& renderer, const AffineTransform& parentToWorld);

protected:
    // How one tile is shown: moved by offset (window points), at opacity (0 hides it).
    struct TileLook {
        Point offset;
        uint8_t opacity = 255;
    };

    bool initGrid(float duration, int columns, int rows);  // false for a bad duration
    virtual void prepare() {}  // after start: the grid is set, fraction 0
    virtual TileLook look(int column, int row, Size box) const = 0;

private:
    void drawTiles(Renderer& renderer, const Texture* picture, Size target, const Rect& box);

    int columns_ = 1;
    int rows_ = 1;
    float fraction_ = 0;
    RefPtr<Texture> picture_;
};

}  // namespace engine
