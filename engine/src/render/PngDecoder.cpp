// libpng reports errors by longjmp to the setjmp of the function that called it. Every
// function here that calls setjmp keeps only plain pointers and trivially destructible
// values in its frame, so the jump skips no destructor; the objects with destructors (the
// libpng handles, the pixel buffer) live in the caller, which has no setjmp.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/PixelMath.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

constexpr std::size_t kMessageSize = 200;
constexpr int kPngSignatureBytes = 8;
// libpng reads each of these chunks whole into one buffer of the length the file claims, even
// past png_set_chunk_malloc_max, which it only warns about: a few bytes could claim 2 GB. No
// picture needs them, so they are skipped unread.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0pCAL\0sCAL\0sPLT";
constexpr int kChunkNameBytes = 5;  // four letters and a NUL

struct ReadState {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    char warning[kMessageSize] = {};
    char error[2 * kMessageSize + 4] = {};  // the error and the warning that explains it
};

// libpng often explains an error in the warning just before it ("Image width exceeds user
// limit in IHDR", then "Invalid IHDR data"): the log line gets both.
void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    if (state->warning[0] != '\0') {
        std::snprintf(state->error, sizeof state->error, "%s (%s)", message, state->warning);
    } else {
        std::snprintf(state->error, sizeof state->error, "%s", message);
    }
    png_longjmp(png, 1);
}

// Otherwise warnings are about ancillary chunks libpng skips; the picture is fine.
void onWarning(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->warning, sizeof state->warning, "%s", message);
}

void onRead(png_structp png, png_bytep out, std::size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->offset) png_error(png, "the file is truncated");
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    explicit PngReader(ReadState* state) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, onError, onWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Any colour type becomes 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Reads the header and sets up the conversion; false with the reason in the state.
bool readHeader(png_structp png, png_infop info, uint32_t* width, uint32_t* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                static_cast<int>(sizeof kSkippedChunks / kChunkNameBytes));
    png_read_info(png, info);
    const uint64_t pixels =
        static_cast<uint64_t>(png_get_image_width(png, info)) * png_get_image_height(png, info);
    if (pixels > kMaxPngPixels) png_error(png, "the image has too many pixels");
    requestRgba8(png, info);
    if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 4u) {
        png_error(png, "unsupported pixel layout");
    }
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

void premultiply(Image& image) {
    uint8_t* p = image.data();
    for (std::size_t i = 0; i < image.byteSize(); i += Image::kBytesPerPixel) {
        const uint32_t a = p[i + 3];
        for (int k = 0; k < 3; ++k)
            p[i + k] = static_cast<uint8_t>(mul255(p[i + k], a));
    }
}

DecodedImage failure(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

DecodedImage decodePng(std::span<const uint8_t> bytes) {
    if (bytes.size() < kPngSignatureBytes || png_sig_cmp(bytes.data(), 0, kPngSignatureBytes)) {
        return failure("not a PNG file");
    }
    ReadState state;
    state.data = bytes.data();
    state.size = bytes.size();
    PngReader reader(&state);
    if (!reader.png || !reader.info) return failure("out of memory");
    png_set_read_fn(reader.png, &state, onRead);
    uint32_t width = 0, height = 0;
    if (!readHeader(reader.png, reader.info, &width, &height)) return failure(state.error);
    Image image(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = image.row(static_cast<int>(y));
    if (!readRows(reader.png, rows.data())) return failure(state.error);
    premultiply(image);
    return {std::move(image), {}};
}

DecodedImage loadPngFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return failure("cannot open the file");
    const std::streamoff size = file.tellg();
    if (size < 0) return failure("cannot read the file");
    if (static_cast<uint64_t>(size) > kMaxPngFileBytes) return failure("the file is too large");
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return failure("cannot read the file");
    }
    return decodePng(bytes);
}

}  // namespace engine
