/*
 * Parses SVG text with librsvg, draws it on a cairo surface and repacks the pixels as an engine
 * image. rasterizeSvg runs these steps in order and stops at the first failure with a reason
 * instead of an image. The C objects sit in unique_ptrs with small deleters, so each early return
 * releases what was made so far.
 */
#include "SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace art {
namespace {

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Takes ownership of raw and frees it on return, after the text has been copied into the string. A
// null error, or one without a message, gives the fallback.
std::string messageOf(GError* raw, const char* fallback) {
    const ErrorPtr error(raw);
    return error && error->message ? error->message : fallback;
}

// cairo keeps premultiplied ARGB in native-endian words; the engine keeps premultiplied
// RGBA bytes, and its PNG writer takes the alpha out again.
engine::Image toImage(cairo_surface_t* surface, int width, int height) {
    engine::Image image(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by cairo's stride, which may be wider than width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = data + static_cast<std::ptrdiff_t>(y) * stride;
        uint8_t* target = image.row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t argb;
            // Reading a whole word and shifting it gives the same result on either byte order:
            // 0x80402010 becomes the bytes 40 20 10 80 in hex.
            std::memcpy(&argb, source + x * 4, sizeof argb);
            target[x * 4 + 0] = static_cast<uint8_t>(argb >> 16);
            target[x * 4 + 1] = static_cast<uint8_t>(argb >> 8);
            target[x * 4 + 2] = static_cast<uint8_t>(argb);
            target[x * 4 + 3] = static_cast<uint8_t>(argb >> 24);
        }
    }
    return image;
}

}  // namespace

Rasterized rasterizeSvg(std::string_view svg, int width, int height) {
    GError* raw = nullptr;
    const std::unique_ptr<RsvgHandle, ObjectUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &raw));
    if (!handle) return {std::nullopt, messageOf(raw, "librsvg cannot read it")};

    const std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // cairo returns an error surface rather than null, so the status has to be asked; a negative
    // size ends here.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return {std::nullopt, "cairo cannot make a surface of that size"};
    }
    const std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &raw)) {
        return {std::nullopt, messageOf(raw, "librsvg cannot render it")};
    }
    // cairo asks for a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface.get());
    return {toImage(surface.get(), width, height), {}};
}

}  // namespace art
