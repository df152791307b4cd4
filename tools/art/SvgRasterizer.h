#pragma once
// Renders SVG text with librsvg onto a cairo surface of an exact pixel size, the viewBox
// fitted to it as the drawing's preserveAspectRatio asks, and hands the pixels back as an
// engine image.

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace art {

struct Rasterized {
    std::optional<engine::Image> image;  // premultiplied, as the engine keeps images
    std::string error;                   // librsvg's reason (with its line) on failure

    explicit operator bool() const { return image.has_value(); }
};

[[nodiscard]] Rasterized rasterizeSvg(std::string_view svg, int width, int height);

}  // namespace art
