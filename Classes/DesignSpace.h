#pragma once
// The design space every screen is laid out in: 768 x 1024 units, y up, stretched over the
// window by one factor per axis. Read from the window every time, so a screen built after a
// resize fits the new window.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

struct DesignSpace {
    static constexpr float kWidth = 768;
    static constexpr float kHeight = 1024;

    static float fitX();                           // window width / 768
    static float fitY();                           // window height / 1024
    static float fitAverage();                     // the uniform fit (fitX + fitY) / 2
    static engine::Point point(float x, float y);  // a design point in window points
    static void applyFit(engine::Node* node);      // scale x by fitX, y by fitY

    DesignSpace() = delete;
};
