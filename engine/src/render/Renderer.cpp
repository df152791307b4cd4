/*
 * Turns quads, meshes and solid rectangles in node space into pixel half-planes and texel
 * mappings, then hands them to the recording when records() holds or rasterizes them at once.
 * Draws go to the last entry of targets_, whose first entry is the screen. beginScene() sets up
 * the frame; endScene() draws what is recorded, or discards it when its key equals that of the
 * frame already shown. Handing out the screen, pushing a target and replacing the recording all
 * flush first, so that recorded draws land before the change.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "MeshTriangles.h"
#include "ResampledPictures.h"
#include "ScreenRecording.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/PixelMath.h"

namespace engine {
namespace {

// Below the int limit of 2,147,483,647, so a value clamped to it converts without overflow.
constexpr double kFarAway = 1e9;
constexpr double kMinDeterminant = 1e-12;  // flatter quads cover no pixel centre anyway

// (x, y) -> (a·x + c·y + tx, b·x + d·y + ty), in double so that long chains of node
// transforms and large targets keep their pixel edges.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    double x(double px, double py) const { return a * px + c * py + tx; }
    double y(double px, double py) const { return b * px + d * py + ty; }
    double determinant() const { return a * d - b * c; }
    // Divides by the determinant, so isUsable() must have passed first. With a = d = 2 and tx = 10
    // the determinant is 4, giving a = 0.5 and tx = -5, which takes pixel 10 back to node x 0.
    Affine inverse() const {
        const double det = determinant();
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

// Node space to the pixels of a target of the given height (rows top-down, y flipped).
Affine nodeToPixels(const AffineTransform& n, double scale, double height) {
    // With scale 2, height 100 and an identity transform, node y 10 becomes pixel row coordinate
    // -2·10 + 100 = 80.
    return {scale * n.a,  -scale * n.b, scale * n.c,
            -scale * n.d, scale * n.tx, height - scale * n.ty};
}

// A NaN or infinity among a, b, c and d makes the determinant non-finite, so testing it covers all
// four.
bool isUsable(const Affine& m) {
    const double det = m.determinant();
    return std::isfinite(det) && std::abs(det) > kMinDeterminant && std::isfinite(m.tx) &&
           std::isfinite(m.ty);
}

// The rectangle [minX, maxX) x [minY, maxY) of node space, as pixel half-planes; toNode
// maps pixels to node space.
bool addRect(ConvexArea& area, const Rect& r, const Affine& toNode, const Affine& toPixels) {
    // The minimum sides are closed and the maximum sides open, so of two rectangles sharing an
    // edge exactly one owns a pixel centre on it: no gap and no double blending. With minX 10 at
    // scale 2 the first plane is 0.5·X - 10 >= 0, that is X >= 20.
    const bool ok = area.add({toNode.a, toNode.c, toNode.tx - r.minX(), false}) &&
                    area.add({-toNode.a, -toNode.c, r.maxX() - toNode.tx, true}) &&
                    area.add({toNode.b, toNode.d, toNode.ty - r.minY(), false}) &&
                    area.add({-toNode.b, -toNode.d, r.maxY() - toNode.ty, true});
    // An affine map takes its extremes at the corners, so the four of them bound the area even
    // when it is rotated.
    const double xs[2] = {r.minX(), r.maxX()};
    const double ys[2] = {r.minY(), r.maxY()};
    for (double x : xs) {
        for (double y : ys)
            area.include(toPixels.x(x, y), toPixels.y(x, y));
    }
    return ok;
}

// The inside of a convex polygon of node space, as pixel half-planes.
bool addPolygon(ConvexArea& area, std::span<const Point> p, const Affine& toNode) {
    // Bounds are not extended here: the polygon only cuts down an area that addRect() has already
    // bounded.
    const std::size_t n = p.size();
    if (n < 3 || n > static_cast<std::size_t>(Renderer::kMaxClipVertices)) return false;
    // The shoelace sum gives the winding by its sign. For (0,0), (2,0), (2,2), (0,2) the terms are
    // 0, 4, 4, 0, so twiceArea is 8 and side is 1. The reverse order gives -8, and side then turns
    // the planes round so that either winding keeps the inside.
    double twiceArea = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % n];
        twiceArea += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    // Points on one line enclose nothing, and their winding is undefined.
    if (twiceArea == 0) return false;
    const double side = twiceArea > 0 ? 1 : -1;
    for (std::size_t i = 0; i < n; ++i) {
        const double px = p[i].x, py = p[i].y;
        const double ex = p[(i + 1) % n].x - px, ey = p[(i + 1) % n].y - py;
        // side · cross(edge, L - p) >= 0 with L = toNode(X, Y).
        const HalfPlane plane{side * (ex * toNode.b - ey * toNode.a),
                              side * (ex * toNode.d - ey * toNode.c),
                              side * (ex * (toNode.ty - py) - ey * (toNode.tx - px)), false};
        if (!area.add(plane)) return false;
    }
    return true;
}

// Node space to texel storage coordinates, following the quad's flips and the texture's
// row order, composed with pixels -> node space.
TexelMapping texelMapping(const TexturedQuad& q, const Affine& toNode) {
    // Needs both rectangles to have passed hasArea(), since the area's width and height are
    // divisors.
    const Rect& r = q.textureRect;
    const Rect& a = q.area;
    const double ks = static_cast<double>(r.size.width) / a.size.width;
    const double kt = static_cast<double>(r.size.height) / a.size.height;
    // s = ss·u + s1 and t = tt·v + t1 for node point (u, v); picture rows run downwards.
    const double ss = q.flipX ? -ks : ks;
    const double s1 = q.flipX ? r.maxX() + a.minX() * ks : r.minX() - a.minX() * ks;
    // Node y runs up while texel rows run down, hence the minus without a flip. For texture rows 0
    // to 10 on an area from 0 to 20, kt is 0.5 and t = -0.5·v + 10: the top, v = 20, reads row 0
    // and the bottom reads row 10.
    double tt = q.flipY ? kt : -kt;
    double t1 = q.flipY ? r.minY() - a.minY() * kt : r.maxY() + a.minY() * kt;
    // Storage row t becomes height - t, so both the slope and the offset must change.
    if (q.texture->rowsFromBottom()) {
        tt = -tt;
        t1 = q.texture->height() - t1;
    }
    return {ss * toNode.a, ss * toNode.c, ss * toNode.tx + s1,
            tt * toNode.b, tt * toNode.d, tt * toNode.ty + t1};
}

// The texels the rectangle (from the picture's top-left, y down) may read, in storage rows.
PixelRect texelBounds(const Rect& r, const Texture& texture) {
    // Rounding outwards keeps partly covered texels: 1.5 to 3.2 gives 1 to 4. Clamping comes
    // before the casts because converting an out-of-range double to int is undefined.
    const int h = texture.height();
    PixelRect texels{static_cast<int>(std::floor(std::clamp<double>(r.minX(), 0, kFarAway))),
                     static_cast<int>(std::floor(std::clamp<double>(r.minY(), 0, kFarAway))),
                     static_cast<int>(std::ceil(std::clamp<double>(r.maxX(), 0, kFarAway))),
                     static_cast<int>(std::ceil(std::clamp<double>(r.maxY(), 0, kFarAway)))};
    // With h = 16, rows 2 to 5 from the top become 11 to 14 in storage; the ends swap so that y0
    // stays the smaller.
    if (texture.rowsFromBottom()) texels = {texels.x0, h - texels.y1, texels.x1, h - texels.y0};
    return texels.intersection(PixelRect::of(texture.image()));
}

// Zero, negative and non-finite sizes all fail, which the drawing methods treat as nothing to
// draw.
bool hasArea(const Rect& r) {
    return std::isfinite(r.size.width) && std::isfinite(r.size.height) && r.size.width > 0 &&
           r.size.height > 0 && std::isfinite(r.origin.x) && std::isfinite(r.origin.y);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundedPixel(double v) {
    return std::isnan(v) ? 0 : static_cast<int>(std::lround(std::clamp(v, -kFarAway, kFarAway)));
}

// The pixels whose centres may lie in the area, within the image.
PixelRect pixelBox(const ConvexArea& area, const Image& image) {
    // Column x has its centre at x + 0.5. For an area from 2.2 to 5.7 this gives ceil(1.7) = 2 and
    // floor(5.2) + 1 = 6, so columns 2 to 5, with 6 as the exclusive end.
    const PixelRect box{roundedPixel(std::ceil(area.minX() - 0.5)),
                        roundedPixel(std::ceil(area.minY() - 0.5)),
                        roundedPixel(std::floor(area.maxX() - 0.5)) + 1,
                        roundedPixel(std::floor(area.maxY() - 0.5)) + 1};
    return box.intersection(PixelRect::of(image));
}

}  // namespace

// The screen entry is pushed here because other methods use targets_.back() without checking for
// an empty stack.
Renderer::Renderer()
    : recording_(std::make_unique<ScreenRecording>(1)),
      resampled_(std::make_unique<ResampledPictures>()) {
    recording_->startFrame();
    targets_.push_back({&screen_, 1, nullptr, std::nullopt});
}

Renderer::~Renderer() = default;

void Renderer::beginScene() {
    const Director& director = Director::instance();
    const float requested = director.contentScale();
    // Zero, negative or non-finite scales fall back to 1, so they cannot produce a senseless
    // screen size.
    const float scale = std::isfinite(requested) && requested > 0 ? requested : 1;
    const Size window = director.winSize();
    const int width = roundedPixel(static_cast<double>(window.width) * scale);
    const int height = roundedPixel(static_cast<double>(window.height) * scale);
    // Must precede the resize, so that draws left in the recording still land in the image they
    // were made for.
    flush();
    // Assigning keeps the address of screen_. An unchanged size keeps the pixels too, which
    // endScene() relies on when it discards a frame.
    if (screen_.width() != width || screen_.height() != height) screen_ = Image(width, height);
    targets_.clear();
    targets_.push_back({&screen_, scale, nullptr, std::nullopt});
    mask_ = kColorMaskAll;
    resampled_->startFrame();
    recording_->startFrame();
    // Comes last because it goes through rasterState(), which reads the target and mask just
    // reset; a leftover mask or scissor would leave old pixels behind.
    clear(kSceneClearColor);  // in bands, with the frame's draws
}

void Renderer::endScene() {
    ScreenRecording& r = *recording_;
    // A frame is skipped only when skipping is on, no part of it was drawn early, an earlier key
    // exists and the keys match. The first frame after startRecording() has no earlier key and is
    // therefore drawn.
    frameChanged_ = !skipsUnchanged_ || r.drewPart() || !shownKey_ || r.key() != *shownKey_;
    // Replaced after the comparison, which needs the previous key.
    shownKey_ = r.key();
    if (frameChanged_) {
        pixelsDrawn_ += r.drawInto(screen_, /*partOfFrame=*/false);
    } else {
        r.discard();  // the screen already holds these very pixels
    }
    if (pushedTargets() > 0) {
        log("RENDER: %zu render target(s) still open at the end of the frame; closed them",
            pushedTargets());
        // Keeps the screen entry at the bottom of the stack.
        targets_.resize(1);
    }
}

// Flushing first lets the caller see the draws made so far, at the price of drawing part of the
// frame early.
Image& Renderer::screen() {
    flush();
    return screen_;
}

Image& Renderer::target() {
    if (records()) flush();
    return *targets_.back().image;
}

void Renderer::setDrawThreads(int threads) {
    // Zero and negative counts mean one thread.
    threads_ = std::max(1, threads);
    startRecording();
}

void Renderer::setSkipsUnchangedFrames(bool skips) {
    skipsUnchanged_ = skips;
    startRecording();
}

// The old recording is drawn before it is replaced, or its draws would be lost. Dropping the key
// makes the next endScene() draw its frame whatever it contains.
void Renderer::startRecording() {
    flush();
    shownKey_.reset();
    frameChanged_ = true;
    recording_ = std::make_unique<ScreenRecording>(threads_);
    recording_->startFrame();
}

std::size_t Renderer::resampledBytes() const {
    return resampled_->bytes();
}

int Renderer::drawThreads() const {
    return threads_;
}

// Partial drawing is flagged as such, and endScene() asks drewPart() before it relies on the key.
void Renderer::flush() {
    pixelsDrawn_ += recording_->drawInto(screen_, /*partOfFrame=*/true);
}

void Renderer::pushTarget(Texture* texture, float pixelsPerPoint) {
    flush();  // the texture may be one the recorded draws read
    if (!texture) {
        // Still pushed, so that the caller's popTarget() stays paired.
        log("RENDER: pushTarget() needs a texture; draws go nowhere until popTarget()");
        targets_.push_back({&nowhere_, pixelsPerPoint, nullptr, std::nullopt});
        return;
    }
    // The stack keeps pointers to the texture and its image, so both must outlive the matching
    // popTarget().
    targets_.push_back({&texture->image(), pixelsPerPoint, texture, std::nullopt});
}

void Renderer::pushTarget(Image& image, float pixelsPerPoint) {
    flush();
    targets_.push_back({&image, pixelsPerPoint, nullptr, std::nullopt});
}

void Renderer::popTarget() {
    // The screen is never popped; a surplus call does nothing.
    if (targets_.size() > 1) targets_.pop_back();
}

// Belongs to the current target, so a pushed target starts without one and popTarget() brings the
// earlier one back. With height 100 and scale 2, world y 10 to 30 becomes rows 40 to 80.
void Renderer::setScissor(const Rect& worldRect) {
    const double s = pixelsPerPoint();
    const double h = targets_.back().image->height();
    targets_.back().scissor =
        PixelRect{roundedPixel(worldRect.minX() * s), roundedPixel(h - worldRect.maxY() * s),
                  roundedPixel(worldRect.maxX() * s), roundedPixel(h - worldRect.minY() * s)};
}

void Renderer::clearScissor() {
    targets_.back().scissor.reset();
}

// The blend is a default that the drawing methods replace with their own. The clip never reaches
// outside the image, even if the scissor does.
RasterState Renderer::rasterState() const {
    const Target& t = targets_.back();
    const PixelRect whole = PixelRect::of(*t.image);
    return {kBlendPremultiplied, mask_, t.scissor ? t.scissor->intersection(whole) : whole};
}

void Renderer::clear(Color4B color) {
    if (records()) {
        recording_->clear(color, rasterState());
        return;
    }
    // target() does not flush here, since records() was just found false.
    clearRect(target(), rasterState().clip, color, mask_);
}

void Renderer::drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) {
    drawTextured(quad, nodeToWorld, {});
}

void Renderer::drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                        std::span<const Point> clipPolygon) {
    // Needed because drawTextured() takes an empty span to mean no clipping and would draw the
    // whole quad.
    if (clipPolygon.empty()) return;  // an empty polygon holds nothing
    drawTextured(quad, nodeToWorld, clipPolygon);
}

void Renderer::drawTextured(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                            std::span<const Point> clipPolygon) {
    if (!quad.texture || !hasArea(quad.area) || !hasArea(quad.textureRect)) return;
    Image& image = *targets_.back().image;
    const Affine toPixels = nodeToPixels(nodeToWorld, pixelsPerPoint(), image.height());
    // Checked before inverse(), which would otherwise divide by a zero or tiny determinant.
    if (!isUsable(toPixels)) return;
    const Affine toNode = toPixels.inverse();
    ConvexArea area;
    if (!addRect(area, quad.area, toNode, toPixels)) return;
    if (!clipPolygon.empty() && !addPolygon(area, clipPolygon, toNode)) return;
    TextureSampling sampling;
    sampling.texture = &quad.texture->image();
    sampling.mapping = texelMapping(quad, toNode);
    sampling.texels = texelBounds(quad.textureRect, *quad.texture);
    sampling.nearest = quad.texture->isAliased();
    sampling.opaque = quad.texture->isOpaque();
    sampling.factor = modulationFactor(quad.color, quad.opacity);
    RasterState state = rasterState();
    state.blend = quad.blend;
    // On any target: a sample depends only on the mapping and the pixel, so a transition's or
    // a grid effect's picture of a screen reuses that screen's resampled backgrounds.
    const TextureSampling drawn =
        resampled_->serve(sampling, quad.texture->version(), pixelBox(area, image));
    // Recorded draws are not counted here; pixelsDrawn_ grows when flush() or endScene() draws
    // them.
    if (records()) {
        recording_->texture(area, drawn, sampling, *quad.texture, state);
        return;
    }
    pixelsDrawn_ += drawTexturedArea(image, area, drawn, state);
}

// Texture, bounds, filter and colour are set once for the mesh; the loop changes just the mapping
// for each triangle before it is served and drawn.
void Renderer::drawMesh(const TexturedMesh& mesh) {
    if (!mesh.texture || !hasArea(mesh.texels)) return;
    Image& image = *targets_.back().image;
    const Texture& picture = *mesh.texture;
    TextureSampling sampling;
    sampling.texture = &picture.image();
    sampling.texels = texelBounds(mesh.texels, picture);
    sampling.nearest = picture.isAliased();
    sampling.opaque = picture.isOpaque();
    sampling.factor = modulationFactor(mesh.color, mesh.opacity);
    RasterState state = rasterState();
    state.blend = mesh.blend;
    const MeshTarget target{pixelsPerPoint(), static_cast<double>(image.height()), picture.height(),
                            picture.rowsFromBottom()};
    MeshTriangle triangle;
    // One or two points left over at the end are ignored: 8 points give the triangles starting at
    // 0 and 3.
    for (std::size_t first = 0; first + 3 <= mesh.triangles.size(); first += 3) {
        // A triangle that meshTriangle() rejects is skipped without ending the mesh.
        if (!meshTriangle(mesh, first, target, triangle)) continue;
        sampling.mapping = triangle.mapping;
        const ConvexArea& area = triangle.area;
        const TextureSampling drawn =
            resampled_->serve(sampling, picture.version(), pixelBox(area, image));
        if (records()) {
            recording_->texture(area, drawn, sampling, picture, state);
        } else {
            pixelsDrawn_ += drawTexturedArea(image, area, drawn, state);
        }
    }
}

// Follows the same edge rule as quads, so neighbouring rectangles meet without overlap. The colour
// is passed on as given, with no modulationFactor(), so it must already suit the blend.
void Renderer::drawSolidRect(const Rect& rect, Color4B color, BlendFunc blend,
                             const AffineTransform& nodeToWorld) {
    if (!hasArea(rect)) return;
    Image& image = *targets_.back().image;
    const Affine toPixels = nodeToPixels(nodeToWorld, pixelsPerPoint(), image.height());
    if (!isUsable(toPixels)) return;
    ConvexArea area;
    if (!addRect(area, rect, toPixels.inverse(), toPixels)) return;
    RasterState state = rasterState();
    state.blend = blend;
    if (records()) {
        recording_->fill(area, color, state);
        return;
    }
    pixelsDrawn_ += fillArea(image, area, color, state);
}

}  // namespace engine
