#pragma once
// The engine's default 3D view of a flat target: the eye on the line through the target's
// centre, square to it, at the distance from which a vertical field of view of 60 degrees
// just holds the target's height. Points with depth z (towards the eye, in the target's
// points) are seen bigger and farther from the centre the nearer they come; points with z 0
// land where they lie. What grid effects and turning transitions draw their meshes with.

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Point3 {
    float x = 0, y = 0, z = 0;

    constexpr bool operator==(const Point3&) const = default;
};

class Perspective {
public:
    explicit Perspective(Size view);

    float eyeDistance() const { return eye_; }
    // Where the point is seen, with the texel it shows. Points at or behind the eye get a w
    // the renderers leave out.
    MeshVertex project(Point3 p, Point texel) const;

private:
    Point centre_;
    float eye_ = 1;
};

}  // namespace engine
