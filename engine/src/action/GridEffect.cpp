/*
 * Draws a node through a grid that bends it or breaks it into tiles. Starting an effect hooks it
 * to its target node, and update stores the fraction for the next drawing. drawNode then renders
 * the node into a picture the size of the render target and hands that to drawGrid. The tile
 * version moves, fades or lifts separate rectangles of the picture, while the mesh version moves
 * the shared corners of its cells. stop must run to unhook the node and release the picture.
 */
#include "engine/action/GridEffect.h"

#include <algorithm>
#include <cmath>

#include "../scene/MeshGrid.h"
#include "../scene/TileGrid.h"
#include "../scene/TransitionComposite.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

int clampedSide(int side, const char* what) {
    if (side >= 1 && side <= GridEffect::kMaxSide) return side;
    // A side of 0 becomes 1, so the grid has at least one cell to divide the box by.
    const int kept = std::clamp(side, 1, GridEffect::kMaxSide);
    log("ACTION: a grid effect's %s of %d is taken as %d", what, side, kept);
    return kept;
}

// The node's content rectangle as it lands on the target, cut to the target; the whole
// target when the node has no size of its own (a bare parent of sprites).
Rect boxOnTarget(const Node& node, const AffineTransform& toTarget, Size target) {
    const Size size = node.contentSize();
    const Rect whole{0, 0, target.width, target.height};
    if (size.width <= 0 || size.height <= 0) return whole;
    // All four corners are needed, since under a rotation any of them can be the outermost.
    const Point corners[4] = {toTarget.apply({0, 0}), toTarget.apply({size.width, 0}),
                              toTarget.apply({0, size.height}),
                              toTarget.apply({size.width, size.height})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, target.width);
    y1 = std::min(y1, target.height);
    // The node lies wholly off the target; drawNode skips the grid for an empty box.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool GridEffect::initGrid(float duration, int columns, int rows) {
    columns_ = clampedSide(columns, "width");
    rows_ = clampedSide(rows, "height");
    return IntervalAction::init(duration);
}

void GridEffect::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    fraction_ = 0;
    // A node holds one effect at a time: the one started last takes the hook.
    if (target) target->gridEffect_ = this;
    prepare();
}

void GridEffect::stop() {
    // A later effect may have taken the hook, so it is cleared only if it is still this one. This
    // has to come before the base stop, which forgets the target.
    if (target_ && target_->gridEffect_ == this) target_->gridEffect_ = nullptr;
    picture_.reset();
    IntervalAction::stop();
}

void GridEffect::update(float t) {
    // Eases that overshoot can pass values outside 0 to 1.
    fraction_ = std::clamp(t, 0.0f, 1.0f);
    stepped();
}

void GridEffect::drawNode(Node& node, Renderer& renderer, const AffineTransform& parentToWorld) {
    const float scale = renderer.pixelsPerPoint();
    const int width = renderer.targetWidth(), height = renderer.targetHeight();
    // The node draws itself plainly into the picture; the hook is off meanwhile.
    node.gridEffect_ = nullptr;
    if (width < 1 || height < 1 || scale <= 0) {
        node.visit(renderer, parentToWorld);
        node.gridEffect_ = this;
        return;
    }
    // The picture is kept between frames and made again when the target's pixel size changes.
    if (!picture_ || picture_->width() != width || picture_->height() != height) {
        picture_ = Texture::createBlank(width, height);
        // As a render texture's: the renderers agree on how such a target reads back.
        picture_->setRowsFromBottom(true);
    }
    // A mask that writes alpha only would leave the picture without colour, so all channels are
    // opened for it and the caller's mask is put back before the grid is drawn.
    const ColorMask mask = renderer.colorMask();
    renderer.setColorMask(kColorMaskAll);
    renderer.pushTarget(picture_.get(), scale);
    renderer.clear(Color4B{0, 0, 0, 0});
    // The same parent transform is used as for the screen, so the node lands in the picture where
    // it would land on the target. One box can therefore serve as both the source and the resting
    // place of the grid.
    node.visit(renderer, parentToWorld);
    renderer.popTarget();
    renderer.setColorMask(mask);
    node.gridEffect_ = this;
    // Pixels back to points: 960 x 640 pixels at scale 2 make 480 x 320 points.
    const Size target{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    const Rect box = boxOnTarget(node, node.nodeToParentTransform().then(parentToWorld), target);
    if (box.size.width > 0 && box.size.height > 0)
        drawGrid({renderer, picture_.get(), target, box, scale});
}

namespace {

meshes::Sheet sheetOf(const GridEffect::Canvas& c) {
    return {c.renderer, c.picture, c.pixelsPerPoint, Perspective(c.target), {}, c.box};
}

Point3 moved(Point3 p, Point by) {
    return {p.x + by.x, p.y + by.y, p.z};
}

}  // namespace

// Tiles without lift are drawn at once in grid order. Lifted ones are collected and drawn
// afterwards, so they cover the flat ones.
void TileGridEffect::drawGrid(const Canvas& canvas) {
    transition::Compositor flat(canvas.renderer, canvas.picture, nullptr, canvas.target,
                                canvas.pixelsPerPoint, AffineTransform::identity());
    const Rect& box = canvas.box;
    std::vector<meshes::Quad> lifted;
    for (int row = 0; row < rows(); ++row) {
        for (int column = 0; column < columns(); ++column) {
            const TileLook tile = look(column, row, box.size);
            if (tile.opacity == 0) continue;
            const Rect r = tiles::tileRect(box, columns(), rows(), column, row);
            if (tile.lift == decltype(tile.lift){}) {
                flat.draw(canvas.picture, r,
                          AffineTransform::translation(tile.offset.x, tile.offset.y), tile.opacity);
                continue;
            }
            meshes::Quad q{r, {}, tile.opacity};
            // Lower-left, lower-right, upper-left, upper-right; the four entries of a tile's lift
            // follow this order.
            const Point3 corners[4] = {{r.minX(), r.minY(), 0},
                                       {r.maxX(), r.minY(), 0},
                                       {r.minX(), r.maxY(), 0},
                                       {r.maxX(), r.maxY(), 0}};
            for (int k = 0; k < 4; ++k) {
                const Point3 l = tile.lift[static_cast<std::size_t>(k)];
                // The resting tile has z 0, so the lift's z is used as it is. A corner at (40, 20)
                // with lift (0, 5, 30) and offset (10, 0) goes to (50, 25, 30).
                q.corners[static_cast<std::size_t>(k)] =
                    moved({corners[k].x + l.x, corners[k].y + l.y, l.z}, tile.offset);
            }
            lifted.push_back(q);
        }
    }
    // Farther quads go first so that nearer ones paint over them.
    meshes::sortNearestLast(lifted);
    meshes::drawQuads(sheetOf(canvas), lifted);
}

void MeshGridEffect::drawGrid(const Canvas& canvas) {
    const Rect& box = canvas.box;
    std::vector<Point3> points;
    // Cells share their corners, so there is one more point than cells each way: 4 x 3 cells need
    // 5 x 4 = 20 points, stored row by row from the bottom.
    points.reserve(static_cast<std::size_t>((columns() + 1) * (rows() + 1)));
    for (int j = 0; j <= rows(); ++j) {
        for (int i = 0; i <= columns(); ++i) {
            // seen works relative to the box's lower-left corner; adding the origin afterwards
            // brings its answer back to target coordinates.
            const Point flat{meshes::gridX(box, columns(), i) - box.minX(),
                             meshes::gridY(box, rows(), j) - box.minY()};
            points.push_back(moved(seen(i, j, flat, box.size), box.origin));
        }
    }
    meshes::drawGrid(sheetOf(canvas), box, columns(), rows(), points);
}

}  // namespace engine
