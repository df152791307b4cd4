/*
 * Bends a picture by telling where each vertex of a grid laid over it is seen. Each init keeps its
 * effect's settings and passes the duration and grid size to initGrid; seen then turns a vertex's
 * flat position into a displaced one without changing the effect. Most shapes are worked out
 * afresh from fraction(), so they carry nothing from one frame to the next. ShakenMesh instead
 * reads a table of random offsets that stepped must fill first, and Magnifier holds one shape
 * throughout.
 */
#include "engine/action/MeshEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/base/Random.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRipplesInRadius = 2;  // rings between a ripple's centre and its radius

// The phase of `waves` whole waves over the duration, at fraction t.
double wavePhase(int waves, float t) {
    // With whole waves the phase ends a multiple of 2π from where it began, so a wave effect
    // finishes in the shape it started with.
    return 2 * kPi * waves * t;
}

// One wave across the box along each axis, whatever its size.
double across(float v, float extent) {
    // A box without extent gives phase 0 instead of a division by zero.
    return extent > 0 ? 2 * kPi * v / extent : 0;
}

Point3 flatAt(Point p) {
    return {p.x, p.y, 0};
}

}  // namespace

ShakenMesh* ShakenMesh::create(float duration, int columns, int rows, float range, bool shakeZ) {
    return makeAutoreleased<ShakenMesh>(duration, columns, rows, range, shakeZ);
}

bool ShakenMesh::init(float duration, int columns, int rows, float range, bool shakeZ) {
    range_ = range;
    shakeZ_ = shakeZ;
    return initGrid(duration, columns, rows);
}

void ShakenMesh::stepped() {
    // A grid has one more vertex than cells along each axis: 4 by 3 cells need 5 · 4 = 20 offsets.
    // Refilling with zeros also clears the last shake, so z stays 0 when shakeZ_ is off.
    offsets_.assign(static_cast<std::size_t>((columns() + 1) * (rows() + 1)), {});
    if (range_ == 0) return;
    Random& random = Random::instance();
    for (Point3& p : offsets_) {
        p.x = range_ * random.nextSigned();
        p.y = range_ * random.nextSigned();
        if (shakeZ_) p.z = range_ * random.nextSigned();
    }
}

Point3 ShakenMesh::seen(int i, int j, Point flat, Size) const {
    // Offsets lie row by row, columns() + 1 to a row: with 4 columns, vertex (1, 2) is entry 2 · 5
    // + 1 = 11.
    const auto at = static_cast<std::size_t>(j * (columns() + 1) + i);
    // Until stepped has filled the table it is empty, and the vertex is seen flat.
    if (at >= offsets_.size()) return flatAt(flat);
    const Point3 by = offsets_[at];
    return {flat.x + by.x, flat.y + by.y, by.z};
}

DepthWaves* DepthWaves::create(float duration, int columns, int rows, int waves, float amplitude) {
    return makeAutoreleased<DepthWaves>(duration, columns, rows, waves, amplitude);
}

bool DepthWaves::init(float duration, int columns, int rows, int waves, float amplitude) {
    waves_ = waves;
    amplitude_ = amplitude;
    return initGrid(duration, columns, rows);
}

Point3 DepthWaves::seen(int, int, Point flat, Size box) const {
    // One wave along the diagonal.
    const double phase = wavePhase(waves_, fraction()) +
                         (across(flat.x, box.width) + across(flat.y, box.height)) / 2;
    return {flat.x, flat.y, static_cast<float>(std::sin(phase) * amplitude_)};
}

HalfTurn* HalfTurn::create(float duration, Axis axis) {
    return makeAutoreleased<HalfTurn>(duration, axis);
}

bool HalfTurn::init(float duration, Axis axis) {
    axis_ = axis;
    // A single cell is enough, since a turning flat picture stays flat and its four corners fix
    // it.
    return initGrid(duration, 1, 1);
}

Point3 HalfTurn::seen(int, int, Point flat, Size box) const {
    if (fraction() == 0) return flatAt(flat);
    // At fraction 1 the cosine is −1, which mirrors the picture: in a box 100 wide, a corner at x
    // = 0 has away = −50 and lands at 50 + 50 = 100. Halfway there the cosine is 0 and the picture
    // is seen edge on.
    const double angle = kPi * fraction();
    // The side right of (or above) the axis comes towards the eye as the picture turns.
    const auto turned = [&](float along, float middle) {
        const double away = along - middle;
        return std::pair{static_cast<float>(middle + away * std::cos(angle)),
                         static_cast<float>(away * std::sin(angle))};
    };
    if (axis_ == Axis::Vertical) {
        const auto [x, z] = turned(flat.x, box.width / 2);
        return {x, flat.y, z};
    }
    const auto [y, z] = turned(flat.y, box.height / 2);
    return {flat.x, y, z};
}

Ripples* Ripples::create(float duration, int columns, int rows, Point centre, float radius,
                         int waves, float amplitude) {
    return makeAutoreleased<Ripples>(duration, columns, rows, centre, radius, waves, amplitude);
}

bool Ripples::init(float duration, int columns, int rows, Point centre, float radius, int waves,
                   float amplitude) {
    centre_ = centre;
    radius_ = radius;
    waves_ = waves;
    amplitude_ = amplitude;
    return initGrid(duration, columns, rows);
}

Point3 Ripples::seen(int, int, Point flat, Size) const {
    const double r = flat.distanceTo(centre_);
    // Written as a negated test so that a NaN distance also ends here. Past this line radius_ is
    // above 0, because r is never negative, so the divisions by it are sound.
    if (!(r < radius_)) return flatAt(flat);
    // Strongest at the centre, fading out smoothly to nothing at the radius.
    const double rate = std::pow((radius_ - r) / radius_, 2);
    // The distance is subtracted, so with a positive wave count the rings travel outwards as the
    // fraction grows.
    const double phase =
        wavePhase(waves_, fraction()) - across(static_cast<float>(r), radius_) * kRipplesInRadius;
    return {flat.x, flat.y, static_cast<float>(std::sin(phase) * amplitude_ * rate)};
}

LiquidMesh* LiquidMesh::create(float duration, int columns, int rows, int waves, float amplitude) {
    return makeAutoreleased<LiquidMesh>(duration, columns, rows, waves, amplitude);
}

bool LiquidMesh::init(float duration, int columns, int rows, int waves, float amplitude) {
    waves_ = waves;
    amplitude_ = amplitude;
    return initGrid(duration, columns, rows);
}

Point3 LiquidMesh::seen(int i, int j, Point flat, Size box) const {
    // The border is pinned so that the picture keeps its outline. A grid of one cell along either
    // axis has border vertices only and shows no effect.
    if (i == 0 || j == 0 || i == columns() || j == rows()) return flatAt(flat);
    const double phase = wavePhase(waves_, fraction());
    // The shift in x depends on x alone and the shift in y on y alone, so the picture is squeezed
    // and stretched along each axis rather than sheared.
    return {static_cast<float>(flat.x + std::sin(phase + across(flat.x, box.width)) * amplitude_),
            static_cast<float>(flat.y + std::sin(phase + across(flat.y, box.height)) * amplitude_),
            0};
}

PlaneWaves* PlaneWaves::create(float duration, int columns, int rows, int waves, float amplitude,
                               bool horizontal, bool vertical) {
    return makeAutoreleased<PlaneWaves>(duration, columns, rows, waves, amplitude, horizontal,
                                        vertical);
}

bool PlaneWaves::init(float duration, int columns, int rows, int waves, float amplitude,
                      bool horizontal, bool vertical) {
    waves_ = waves;
    amplitude_ = amplitude;
    horizontal_ = horizontal;
    vertical_ = vertical;
    return initGrid(duration, columns, rows);
}

Point3 PlaneWaves::seen(int, int, Point flat, Size box) const {
    const double phase = wavePhase(waves_, fraction());
    Point3 p = flatAt(flat);
    // Here x sways by an amount that depends on the height, while the horizontal wave moves y by
    // an amount that depends on x. Both read flat, not p, so with both switched on neither wave
    // disturbs the other.
    if (vertical_) {
        p.x =
            static_cast<float>(flat.x + std::sin(phase + across(flat.y, box.height)) * amplitude_);
    }
    if (horizontal_) {
        p.y = static_cast<float>(flat.y + std::sin(phase + across(flat.x, box.width)) * amplitude_);
    }
    return p;
}

Swirl* Swirl::create(float duration, int columns, int rows, Point centre, int twirls,
                     float amplitude) {
    return makeAutoreleased<Swirl>(duration, columns, rows, centre, twirls, amplitude);
}

bool Swirl::init(float duration, int columns, int rows, Point centre, int twirls, float amplitude) {
    centre_ = centre;
    twirls_ = twirls;
    amplitude_ = amplitude;
    return initGrid(duration, columns, rows);
}

Point3 Swirl::seen(int, int, Point flat, Size box) const {
    // The farthest corner of the box from the centre stays put.
    const double reach = std::max(
        std::max(centre_.distanceTo({0, 0}), centre_.distanceTo({box.width, 0})),
        std::max(centre_.distanceTo({0, box.height}), centre_.distanceTo({box.width, box.height})));
    // The reach is 0 only when the box has no size and the centre lies on it; dividing by it would
    // give NaN.
    if (reach <= 0) return flatAt(flat);
    const Point away = flat - centre_;
    // The falloff is 1 at the centre, 0.25 halfway and 0 at the reach. Without the clamp, a point
    // beyond the reach would turn again, since the square rises on the far side of 0.
    const double falloff = std::pow(1 - std::min(1.0, away.length() / reach), 2);
    // Half a sine per twirl: round one way and back, then the other way.
    const double angle = amplitude_ * std::sin(kPi * twirls_ * fraction()) * falloff;
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<float>(centre_.x + away.x * c - away.y * s),
            static_cast<float>(centre_.y + away.x * s + away.y * c), 0};
}

Magnifier* Magnifier::create(float duration, int columns, int rows, Point centre, float radius) {
    return makeAutoreleased<Magnifier>(duration, columns, rows, centre, radius);
}

bool Magnifier::init(float duration, int columns, int rows, Point centre, float radius) {
    centre_ = centre;
    radius_ = radius;
    return initGrid(duration, columns, rows);
}

Point3 Magnifier::seen(int, int, Point flat, Size) const {
    const Point away = flat - centre_;
    const double r = away.length();
    if (!(r < radius_)) return flatAt(flat);
    // r -> r·(1 + k·(1 - r²/R²)) grows along the ray for k <= 1/2 and meets the rim as it was.
    const double push = 1 + kStrength * (1 - (r * r) / (static_cast<double>(radius_) * radius_));
    return {static_cast<float>(centre_.x + away.x * push),
            static_cast<float>(centre_.y + away.y * push), 0};
}

}  // namespace engine
