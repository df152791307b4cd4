// The kinds that turn or scale the pictures: flips and zoom-flips, the page turn, jump-zoom,
// roto-zoom and shrink-grow. Flips and the page turn are meshes seen in the window's
// perspective (Perspective.h).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "MeshGrid.h"
#include "TransitionComposite.h"

namespace engine::transition {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kZoomFlipDepth = 0.5;  // a zoom-flip is at half size at its middle
constexpr double kRotoTurns = 2;        // roto-zoom spins twice each way
constexpr double kRotoShare = 0.6;      // of the time each picture spins, overlapping
// The page curls round a roll of this share of the window's width, along a fold slanted by a
// third of the width over the height, drawn as a grid fine enough for the roll to look round.
constexpr float kPageRollShare = 0.125f;
constexpr float kPageSlantShare = 1.0f / 3;
constexpr int kPageColumns = 24;
constexpr int kPageRows = 32;
// The back of a turned page shows its picture mirrored and dimmed.
constexpr Color3B kPageBackTint{190, 190, 190};

// The mirror image across the line through `on` along the unit direction e.
AffineTransform reflection(Point on, Point e) {
    AffineTransform m{2 * e.x * e.x - 1, 2 * e.x * e.y, 2 * e.x * e.y, 2 * e.y * e.y - 1, 0, 0};
    const Point image = m.apply(on);
    m.tx = on.x - image.x;
    m.ty = on.y - image.y;
    return m;
}

bool zooms(TransitionKind kind) {
    return kind == TransitionKind::ZoomFlipDiagonal || kind == TransitionKind::ZoomFlipHorizontal ||
           kind == TransitionKind::ZoomFlipVertical;
}

// The unit direction, in the window's plane, of the axis a flip turns about.
Point flipAxis(TransitionKind kind, Size window) {
    switch (kind) {
        case TransitionKind::FlipHorizontal:
        case TransitionKind::ZoomFlipHorizontal:
            return {0, 1};
        case TransitionKind::FlipVertical:
        case TransitionKind::ZoomFlipVertical:
            return {1, 0};
        default: {
            const float length = std::hypot(window.width, window.height);
            return {window.width / length, window.height / length};
        }
    }
}

// The outgoing picture turns away about its axis through the window's centre over the first
// half, the incoming one turns in over the second, as a page seen in perspective; zoom-flips
// also move away to half size and back.
void drawFlip(Compositor& c, TransitionKind kind, double progress) {
    const Size window = c.window();
    const bool outgoing = progress < 0.5;
    const double angle = kPi * (outgoing ? progress : progress - 1);
    const double zoom = zooms(kind) ? 1 - kZoomFlipDepth * std::sin(kPi * progress) : 1;
    const Point centre{window.width / 2, window.height / 2};
    const Point axis = flipAxis(kind, window);
    const Point across{axis.y, -axis.x};
    const auto turned = [&](Point p) -> Point3 {
        if (progress <= 0 || progress >= 1) return {p.x, p.y, 0};  // exactly flat at the ends
        const Point d = p - centre;
        const double along = d.x * axis.x + d.y * axis.y;
        const double side = d.x * across.x + d.y * across.y;
        const double flat = side * std::cos(angle);
        return {static_cast<float>(centre.x + zoom * (along * axis.x + flat * across.x)),
                static_cast<float>(centre.y + zoom * (along * axis.y + flat * across.y)),
                static_cast<float>(zoom * side * std::sin(angle))};
    };
    const Rect w = c.whole();
    const meshes::Quad page{w,
                            {turned({w.minX(), w.minY()}), turned({w.maxX(), w.minY()}),
                             turned({w.minX(), w.maxY()}), turned({w.maxX(), w.maxY()})}};
    meshes::drawQuads(c.sheet(outgoing ? c.out() : c.in()), {&page, 1});
}

// The outgoing page curls up from its bottom-right corner round a roll whose axis, a slanted
// line, sweeps across to the left until the whole page lies turned over beyond the window's
// left edge; the incoming picture lies underneath. Each grid point a distance d past the
// fold is wound d along the roll: up and over it, then flat on top, upside down.
void drawPageTurn(Compositor& c, double progress) {
    c.drawWhole(c.in());
    if (progress >= 1) return;
    const Rect w = c.whole();
    const float roll = w.size.width * kPageRollShare;
    const float slant = w.size.width * kPageSlantShare;
    const float length = std::hypot(w.size.height, slant);
    const Point forward{w.size.height / length, -slant / length};  // where the fold goes from
    const auto reach = [&](Point p) { return p.x * forward.x + p.y * forward.y; };
    const float first = reach({w.maxX(), w.minY()}), last = reach({w.minX(), w.maxY()});
    // From just touching the bottom-right corner to a whole turn of the roll past the top-left.
    const auto fold = static_cast<float>(first + (last - kPi * roll - first) * progress);
    // What still lies flat, and what lies turned over on top of the roll (mirrored across the
    // line half a turn past the fold, seen nearer by the roll's height), are single pictures
    // cut by a line; the grid is for the roll between them.
    const std::vector<Point> lying = clipRect(w, forward * fold, -forward);
    if (!lying.empty()) c.draw(c.out(), w, {}, 255, kWhite, lying);
    const float over = fold + static_cast<float>(kPi) * roll;
    const std::vector<Point> onTop = clipRect(w, forward * over, forward);
    const double eye = Perspective(w.size).eyeDistance();
    const auto nearer = static_cast<float>(eye / (eye - 2 * roll));
    const AffineTransform turnedOver =
        reflection(forward * ((fold + over) / 2), {-forward.y, forward.x})
            .then(scaledAbout({w.midX(), w.midY()}, nearer, nearer));
    std::vector<Point3> at;
    std::vector<double> wound;  // how far round the roll each point is, in radians
    for (int j = 0; j <= kPageRows; ++j) {
        for (int i = 0; i <= kPageColumns; ++i) {
            const Point p{meshes::gridX(w, kPageColumns, i), meshes::gridY(w, kPageRows, j)};
            const double d = reach(p) - fold;
            const double phi = d > 0 ? d / roll : 0;
            const double onward = phi <= kPi ? roll * std::sin(phi) : kPi * roll - d;
            const double lift = phi <= kPi ? roll * (1 - std::cos(phi)) : 2 * roll;
            const double moved = d > 0 ? onward - d : 0;
            at.push_back({static_cast<float>(p.x + forward.x * moved),
                          static_cast<float>(p.y + forward.y * moved), static_cast<float>(lift)});
            wound.push_back(phi);
        }
    }
    std::vector<meshes::Quad> front, back;
    const auto index = [](int i, int j) {
        return static_cast<std::size_t>(j * (kPageColumns + 1) + i);
    };
    for (int j = 0; j < kPageRows; ++j) {
        for (int i = 0; i < kPageColumns; ++i) {
            const std::size_t corners[4] = {index(i, j), index(i + 1, j), index(i, j + 1),
                                            index(i + 1, j + 1)};
            const Rect flat{
                meshes::gridX(w, kPageColumns, i), meshes::gridY(w, kPageRows, j),
                meshes::gridX(w, kPageColumns, i + 1) - meshes::gridX(w, kPageColumns, i),
                meshes::gridY(w, kPageRows, j + 1) - meshes::gridY(w, kPageRows, j)};
            meshes::Quad q{flat, {at[corners[0]], at[corners[1]], at[corners[2]], at[corners[3]]}};
            double turn = 0, most = 0, least = kPi;
            for (const std::size_t k : corners) {
                turn += wound[k] / 4;
                most = std::max(most, wound[k]);
                least = std::min(least, wound[k]);
            }
            if (most == 0 || least >= kPi) continue;  // flat, below or on top
            (turn > kPi / 2 ? back : front).push_back(q);
        }
    }
    // Lower parts first: up the roll, then what lies on top.
    meshes::sortNearestLast(front);
    meshes::sortNearestLast(back);
    meshes::drawQuads(c.sheet(c.out()), front);
    meshes::drawQuads(c.sheet(c.out(), kPageBackTint), back);
    if (!onTop.empty()) c.draw(c.out(), w, turnedOver, 255, kPageBackTint, onTop);
}

double phase(double progress, double from, double to) {
    return std::clamp((progress - from) / (to - from), 0.0, 1.0);
}

// Out: shrinks to half, then jumps off to the left; in: jumps in from the right at half
// size, then grows. The two jumps overlap in the middle of the time.
void drawJumpZoom(Compositor& c, double progress) {
    const Size window = c.window();
    const Point centre{window.width / 2, window.height / 2};
    const float height = window.height / 4;
    const auto jump = [&](double t, float fromX, float toX) {
        return Point{static_cast<float>(fromX + (toX - fromX) * t),
                     static_cast<float>(height * std::sin(kPi * t))};
    };
    if (progress < 0.6) {
        const auto shrink = static_cast<float>(1 - 0.5 * phase(progress, 0, 0.25));
        const Point at = jump(phase(progress, 0.25, 0.6), 0, -window.width);
        c.drawWhole(c.out(), scaledAbout(centre, shrink, shrink, at));
    }
    if (progress > 0.4) {
        const auto grow = static_cast<float>(0.5 + 0.5 * phase(progress, 0.75, 1));
        const Point at = jump(phase(progress, 0.4, 0.75), window.width, 0);
        c.drawWhole(c.in(), scaledAbout(centre, grow, grow, at));
    }
}

AffineTransform spun(Size window, double scale, double degrees) {
    const Point centre{window.width / 2, window.height / 2};
    const auto s = static_cast<float>(scale);
    return AffineTransform::translation(-centre.x, -centre.y)
        .then(AffineTransform::scaling(s, s))
        .then(AffineTransform::rotationClockwise(static_cast<float>(degrees)))
        .then(AffineTransform::translation(centre.x, centre.y));
}

void drawRotoZoom(Compositor& c, double progress) {
    const double away = phase(progress, 0, kRotoShare);
    const double back = phase(progress, 1 - kRotoShare, 1);
    if (away < 1) c.drawWhole(c.out(), spun(c.window(), 1 - away, 360 * kRotoTurns * away));
    if (back > 0) c.drawWhole(c.in(), spun(c.window(), back, -360 * kRotoTurns * (1 - back)));
}

// Out shrinks towards a point right of the centre while in grows from one left of it.
void drawShrinkGrow(Compositor& c, double progress) {
    const Size window = c.window();
    const auto shrink = static_cast<float>(1 - progress);
    const auto grow = static_cast<float>(progress);
    c.drawWhole(c.out(), scaledAbout({window.width * 2 / 3, window.height / 2}, shrink, shrink));
    c.drawWhole(c.in(), scaledAbout({window.width / 3, window.height / 2}, grow, grow));
}

}  // namespace

void drawTurn(Compositor& c, TransitionKind kind, double progress) {
    switch (kind) {
        case TransitionKind::JumpZoom:
            drawJumpZoom(c, progress);
            return;
        case TransitionKind::RotoZoom:
            drawRotoZoom(c, progress);
            return;
        case TransitionKind::ShrinkGrow:
            drawShrinkGrow(c, progress);
            return;
        case TransitionKind::PageTurn:
            drawPageTurn(c, progress);
            return;
        default:
            drawFlip(c, kind, progress);
            return;
    }
}

}  // namespace engine::transition
