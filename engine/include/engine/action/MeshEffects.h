#pragma once
// The grid effects that move the grid's points (see GridEffect.h), so the picture bends
// rather than breaks: shaken, waving in depth or in the plane, turned over, rippling from a
// point, flowing like a liquid, swirled about a point, magnified under a lens. Positions,
// ranges, radii and amplitudes are in points; a centre is given from the bottom-left corner
// of the node's box. Waves and twirls count over the whole duration; a wave spans the box.

#include <vector>

#include "engine/action/GridEffect.h"

namespace engine {

// Every step each grid point is moved by a random offset within range each way (and in depth
// with shakeZ), drawn from the engine's seeded random source.
class ShakenMesh final : public MeshGridEffect {
public:
    static ShakenMesh* create(float duration, int columns, int rows, float range, bool shakeZ);
    bool init(float duration, int columns, int rows, float range, bool shakeZ);

    ShakenMesh() = default;  // for create(); use create()

protected:
    void stepped() override;
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    float range_ = 0;
    bool shakeZ_ = false;
    std::vector<Point3> offsets_;  // of this step, row by row from the bottom
};

// Waves in depth running diagonally across the picture.
class DepthWaves final : public MeshGridEffect {
public:
    static DepthWaves* create(float duration, int columns, int rows, int waves, float amplitude);
    bool init(float duration, int columns, int rows, int waves, float amplitude);

    DepthWaves() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    int waves_ = 0;
    float amplitude_ = 0;
};

// The picture turns half over about its vertical middle (AboutVertical) or its horizontal
// one, in perspective: seen edge-on half way, from behind (mirrored) at the end.
class HalfTurn final : public MeshGridEffect {
public:
    enum class Axis { Vertical, Horizontal };
    static HalfTurn* create(float duration, Axis axis);
    bool init(float duration, Axis axis);
    Axis axis() const { return axis_; }

    HalfTurn() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    Axis axis_ = Axis::Vertical;
};

// Rings in depth spreading from a centre, dying out towards radius.
class Ripples final : public MeshGridEffect {
public:
    static Ripples* create(float duration, int columns, int rows, Point centre, float radius,
                           int waves, float amplitude);
    bool init(float duration, int columns, int rows, Point centre, float radius, int waves,
              float amplitude);

    Ripples() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    Point centre_;
    float radius_ = 0;
    int waves_ = 0;
    float amplitude_ = 0;
};

// Inner points sway along both axes with waves, as under water; the border stays put.
class LiquidMesh final : public MeshGridEffect {
public:
    static LiquidMesh* create(float duration, int columns, int rows, int waves, float amplitude);
    bool init(float duration, int columns, int rows, int waves, float amplitude);

    LiquidMesh() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    int waves_ = 0;
    float amplitude_ = 0;
};

// Waves in the plane: with horizontal the points sway up and down along rows, with vertical
// left and right along columns, both together when both are set.
class PlaneWaves final : public MeshGridEffect {
public:
    static PlaneWaves* create(float duration, int columns, int rows, int waves, float amplitude,
                              bool horizontal, bool vertical);
    bool init(float duration, int columns, int rows, int waves, float amplitude, bool horizontal,
              bool vertical);

    PlaneWaves() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    int waves_ = 0;
    float amplitude_ = 0;
    bool horizontal_ = false;
    bool vertical_ = false;
};

// The picture swirls about a centre, one way and back, then the other way, for each of the
// `twirls`: points turn by up to amplitude radians at the centre, less farther out, not at
// all at the farthest corner.
class Swirl final : public MeshGridEffect {
public:
    static Swirl* create(float duration, int columns, int rows, Point centre, int twirls,
                         float amplitude);
    bool init(float duration, int columns, int rows, Point centre, int twirls, float amplitude);

    Swirl() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    Point centre_;
    int twirls_ = 0;
    float amplitude_ = 0;
};

// A round lens of the radius over the centre, magnifying what lies under its middle by half
// again and less towards its rim, for the duration.
class Magnifier final : public MeshGridEffect {
public:
    static constexpr float kStrength = 0.5f;  // the most the lens pushes points out by, keeping
                                              // their order along each ray
    static Magnifier* create(float duration, int columns, int rows, Point centre, float radius);
    bool init(float duration, int columns, int rows, Point centre, float radius);

    Magnifier() = default;  // for create(); use create()

protected:
    Point3 seen(int i, int j, Point flat, Size box) const override;

private:
    Point centre_;
    float radius_ = 0;
};

}  // namespace engine
