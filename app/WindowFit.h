#pragma once
// How large the window opens and where its picture sits once the player resizes it. Plain
// arithmetic on sizes, kept apart from SDL so every case can be checked without a display.

#include <optional>

#include "engine/base/Geometry.h"

// What the window manager's frame adds around the window, in screen points.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// Without a scale on the command line the window is never made larger than this (the art's
// own size on a phone) nor smaller than the other (below it nothing can be read).
inline constexpr float kLargestFittingScale = 2;
inline constexpr float kSmallestFittingScale = 0.5f;
// A title bar, assumed when the window manager does not (yet) tell how large its frame is.
inline constexpr WindowBorders kAssumedBorders{40, 0, 0, 0};

// The largest scale within the range above at which a window of `points`, with its borders,
// fits inside the usable area. It is a whole number of 1/160ths, so a 320 x 480 window is an
// exact 2 : 3 in whole pixels.
float fittingScale(engine::Size usableArea, WindowBorders borders, engine::Size points);

// The largest rectangle of the picture's shape centred in the window: the bars around it stay
// black. Both sizes and the result are in the same units, origin top-left.
engine::Rect letterbox(engine::Size window, engine::Size picture);

// A window position (y down) as a position on the picture of `picture` points (y down), or
// none in a bar: a press there presses nothing.
std::optional<engine::Point> pictureAt(engine::Size window, engine::Size picture, engine::Point at);
// The same, with a position in a bar moved onto the picture's nearest edge: a touch that
// began on the picture keeps moving and still ends when it strays into a bar.
engine::Point pictureAtClamped(engine::Size window, engine::Size picture, engine::Point at);
