#pragma once
// Design units are the game's layout space and the scripts' coordinates: 768 x 1024, y up,
// spread over the window of 320 x 480 points. Touches go to the platform as view points
// (y down); nodes are found in world points (y up).

#include "engine/base/Geometry.h"

inline constexpr double kDesignWidth = 768, kDesignHeight = 1024;
inline constexpr double kWindowWidth = 320, kWindowHeight = 480;

struct DesignPoint {
    double x = 0;
    double y = 0;
};

// Design units to window view points (320 x 480, y down).
engine::Point designToView(DesignPoint point);
// World points (320 x 480, y up) to design units.
DesignPoint worldToDesign(engine::Point world);
