#include "engine/render/Perspective.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kHalfFieldOfView = std::numbers::pi / 6;  // 30 degrees each way

}  // namespace

Perspective::Perspective(Size view)
    : centre_(view.width / 2, view.height / 2),
      eye_(static_cast<float>(view.height / 2 / std::tan(kHalfFieldOfView))) {}

MeshVertex Perspective::project(Point3 p, Point texel) const {
    if (p.z == 0) return {{p.x, p.y}, 1, texel};  // exactly where it lies
    // w is the distance from the eye over the eye's distance to the target.
    const double w = (static_cast<double>(eye_) - p.z) / eye_;
    if (!(w > Renderer::kMinMeshW)) return {{p.x, p.y}, 0, texel};
    const auto seen = [w](float v, float centre) {
        return static_cast<float>(centre + (static_cast<double>(v) - centre) / w);
    };
    return {{seen(p.x, centre_.x), seen(p.y, centre_.y)}, static_cast<float>(w), texel};
}

}  // namespace engine
