/*
 * Scales each axis linearly between the two layouts; only designToView flips y, so design (0, 0)
 * becomes view (0, 480).
 */
#include "DesignUnits.h"

engine::Point designToView(DesignPoint point) {
    const double x = point.x * kWindowWidth / kDesignWidth;
    const double y = point.y * kWindowHeight / kDesignHeight;
    return {static_cast<float>(x), static_cast<float>(kWindowHeight - y)};
}

DesignPoint worldToDesign(engine::Point world) {
    return {world.x * kDesignWidth / kWindowWidth, world.y * kDesignHeight / kWindowHeight};
}
