#pragma once
// Reads the frame buffer pixel under a design point, for the script's `pixel` line: the
// only way a picture shows in a trace. The frame holds content-scale pixels per window
// point, top row first.

#include <optional>

#include "DesignUnits.h"
#include "engine/base/Color.h"
#include "engine/render/Image.h"

// The pixel whose area holds the point, as stored (premultiplied); nothing when the point
// lies outside the window. The window's right and bottom edges count as inside.
[[nodiscard]] std::optional<engine::Color4B> framePixelAt(const engine::Image& frame,
                                                          float contentScale, DesignPoint at);
