// As in the decoder: the function that calls setjmp holds no object with a destructor, and
// the write callback leaves its try block before it reports a failure to libpng.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <new>

#include "engine/render/PixelMath.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

// Longer messages are cut to fit by snprintf.
constexpr std::size_t kMessageSize = 200;

// libpng holds a pointer to this as both its error pointer and its I/O pointer, so it must stay in
// place for as long as the writer exists.
struct WriteState {
    // Not owned: encodePng points it at the bytes of its result.
    std::vector<uint8_t>* out = nullptr;
    char error[kMessageSize] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message);
    // libpng requires an error handler not to return; this resumes at the setjmp in writeImage.
    png_longjmp(png, 1);
}

// Given no handler, libpng would print warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        state->out->insert(state->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    // A longjmp from inside the catch block would skip the end of the exception's handling.
    if (!stored) png_error(png, "out of memory");
}

// Nothing to flush with a vector, but the callback is still needed: given null, libpng may fall
// back on a default that takes the I/O pointer for a FILE*.
void onFlush(png_structp) {}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    explicit PngWriter(WriteState* state) {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, onError, onWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool writeImage(png_structp png, png_infop info, uint32_t width, uint32_t height, png_bytepp rows) {
    // Must precede the libpng calls below: an error in one of them comes back here with a nonzero
    // value, and the function returns false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// PNG stores straight alpha.
Image unpremultipliedCopy(const Image& image) {
    // Works on a copy, so the caller's image keeps its premultiplied pixels.
    Image straight = image;
    uint8_t* p = straight.data();
    for (std::size_t i = 0; i < straight.byteSize(); i += Image::kBytesPerPixel) {
        const uint32_t a = p[i + 3];
        for (int k = 0; k < 3; ++k)
            p[i + k] = unpremultipliedChannel(p[i + k], a);
    }
    return straight;
}

}  // namespace

EncodedPng encodePng(const Image& image) {
    if (image.empty()) return {{}, "cannot encode an empty image"};
    Image straight = unpremultipliedCopy(image);
    // These point into straight's buffer, so straight must stay alive and unchanged until
    // writeImage returns.
    std::vector<png_bytep> rows(static_cast<std::size_t>(straight.height()));
    for (int y = 0; y < straight.height(); ++y)
        rows[static_cast<std::size_t>(y)] = straight.row(y);
    EncodedPng result;
    // Declared before the writer, so both state and result outlive it when the function returns.
    WriteState state;
    state.out = &result.bytes;
    PngWriter writer(&state);
    if (!writer.png || !writer.info) return {{}, "out of memory"};
    png_set_write_fn(writer.png, &state, onWrite, onFlush);
    if (!writeImage(writer.png, writer.info, static_cast<uint32_t>(straight.width()),
                    static_cast<uint32_t>(straight.height()), rows.data())) {
        // Bytes already written to result are dropped, so a failure yields no partial file.
        return {{}, state.error};
    }
    return result;
}

std::optional<std::string> savePngFile(const Image& image, const std::filesystem::path& path) {
    // Encoding comes before opening, so an image that cannot be encoded does not truncate an
    // existing file.
    EncodedPng encoded = encodePng(image);
    if (!encoded) return encoded.error;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot create the file";
    file.write(reinterpret_cast<const char*>(encoded.bytes.data()),
               static_cast<std::streamsize>(encoded.bytes.size()));
    // Flushing pushes out buffered bytes, so a failed write shows here and not unnoticed in the
    // destructor.
    if (!file.flush()) return "cannot write the file";
    return std::nullopt;
}

}  // namespace engine
