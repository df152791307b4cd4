#pragma once
// Writes a frame buffer as a PNG file for the script's `snapshot` line.

#include <string>

#include "engine/render/Image.h"

// False, with a log line saying why, when the file cannot be written.
[[nodiscard]] bool writeSnapshot(const engine::Image& frame, const std::string& path);
