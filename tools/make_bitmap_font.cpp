// Builds the stand-in bitmap font of the asset pack: printable ASCII drawn with a TrueType
// face into one page image (white glyphs on transparent), described in BMFont's text format.
//
//   make_bitmap_font [font.ttf] [pixel size] [output directory] [base name]
//
// Defaults: DejaVu Sans Bold at 40 px, written to assets/font.fnt and assets/font.png.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/FontRasterizer.h"

namespace {

namespace fs = std::filesystem;

// Both ends are included, which makes 95 codes; the glyph loop and the kerning loop run over the
// same range.
constexpr char32_t kFirst = 32;
constexpr char32_t kLast = 126;
constexpr int kPageWidth = 512;
constexpr int kSpacing = 2;  // empty pixels around each glyph, so bilinear sampling stays inside

// A rendered glyph and the top left corner of its bitmap on the page. pack fills in the position,
// so x and y mean nothing before it has run.
struct PackedGlyph {
    char32_t code = 0;
    engine::RasterGlyph glyph;
    int x = 0, y = 0;
};

// The PNG writer is deliberately tiny: one RGBA8 image, one IDAT, no filtering.
void appendChunk(std::string& png, const char* type, const std::string& data) {
    // PNG stores its integers with the highest byte first, whatever the machine's own order.
    auto put32 = [&png](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<char>(value >> shift));
    };
    // The length counts the data alone, while the checksum also covers the four type letters. For
    // IHDR that is a length of 13 and a CRC over 17 bytes.
    put32(static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Expects width * height * 4 bytes of RGBA with straight alpha, as PNG defines it. Gives nullopt
// when zlib fails.
std::optional<std::string> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // PNG wants a filter byte in front of each row, so a 512 pixel row takes 1 + 2048 = 2049
        // bytes in raw.
        raw.push_back(0);  // filter type: none
        raw.append(
            reinterpret_cast<const char*>(rgba.data()) + static_cast<std::size_t>(y) * width * 4,
            static_cast<std::size_t>(width) * 4);
    }
    // compressBound gives the worst case, so the buffer is large enough from the start. compress2
    // then sets size to the bytes really used, and the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    compressed.resize(size);
    std::string header;
    for (int value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>(value >> shift));
    }
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would end.
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

// Shelf packing, row by row in code order; returns the page height.
int pack(std::vector<PackedGlyph>& glyphs) {
    // x and y are where the next glyph goes, and shelf is the height of the tallest glyph in the
    // current row.
    int x = kSpacing, y = kSpacing, shelf = 0;
    for (PackedGlyph& packed : glyphs) {
        const int w = packed.glyph.bitmap.width, h = packed.glyph.bitmap.height;
        // The right margin counts as well: at x = 490 a glyph 20 wide just fits, since 490 + 20 +
        // 2 = 512, and one 21 wide starts a new row.
        if (x + w + kSpacing > kPageWidth) {
            x = kSpacing;
            y += shelf + kSpacing;
            shelf = 0;
        }
        packed.x = x;
        packed.y = y;
        x += w + kSpacing;
        shelf = std::max(shelf, h);
    }
    // The height is the smallest power of two that holds the last row and its margin. With y = 130
    // and a shelf of 40, 172 rows are needed and the page becomes 256 high.
    int height = 1;
    while (height < y + shelf + kSpacing)
        height *= 2;
    return height;
}

}  // namespace

// Measures the font, renders and packs the glyphs, paints the page, builds the description and
// writes both files last. The arguments go by position, so giving a later one means giving those
// before it. Returns 1 when the font cannot be used or the page cannot be compressed.
int main(int argc, char** argv) {
    const fs::path fontPath =
        argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const float pixelSize = argc > 2 ? std::stof(argv[2]) : 40.0f;
    const fs::path outDir = argc > 3 ? argv[3] : "assets";
    const std::string baseName = argc > 4 ? argv[4] : "font";

    engine::Assets::instance().setUserDirectory({});
    // The rasterizer is given just a file name below, so the pack directory must point at the
    // font's own folder before the first call to it.
    engine::Assets::instance().setPackDirectory(fontPath.parent_path());
    const std::string fontName = fontPath.filename().string();
    engine::FontRasterizer rasterizer;
    // Asked for first because it shows whether the font can be used at all; its ascender and line
    // height also go into the description.
    const std::optional<engine::FontMetrics> metrics = rasterizer.metrics(fontName, pixelSize);
    if (!metrics) {
        std::fprintf(stderr, "make_bitmap_font: cannot use %s\n", fontPath.c_str());
        return 1;
    }

    std::vector<PackedGlyph> glyphs;
    for (char32_t code = kFirst; code <= kLast; ++code) {
        std::optional<engine::RasterGlyph> glyph =
            rasterizer.renderGlyph(code, fontName, pixelSize);
        // A code without a glyph is skipped, so the count written later comes from this vector and
        // not from the code range.
        if (glyph) glyphs.push_back({code, std::move(*glyph), 0, 0});
    }
    const int pageHeight = pack(glyphs);

    // Starts out all zero, which leaves the gaps between the glyphs fully transparent.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kPageWidth) * pageHeight * 4, 0);
    for (const PackedGlyph& packed : glyphs) {
        const engine::CoverageBitmap& bitmap = packed.glyph.bitmap;
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                // The row is widened to size_t before multiplying. The first pixel of a glyph at
                // (2, 2) lies at byte (2 * 512 + 2) * 4 = 4104.
                uint8_t* pixel =
                    &rgba[(static_cast<std::size_t>(packed.y + y) * kPageWidth + packed.x + x) * 4];
                // The colour stays full white and only alpha carries the coverage, so soft edges
                // do not darken.
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = bitmap.at(x, y);
            }
        }
    }

    // The description names the page without a folder, so the two files belong side by side.
    const std::string pageName = baseName + ".png";
    std::string fnt;
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d\n",
                  fontPath.stem().c_str(), static_cast<int>(pixelSize), kSpacing, kSpacing);
    fnt += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  metrics->lineHeight, metrics->ascender, kPageWidth, pageHeight);
    fnt += line;
    fnt += "page id=0 file=\"" + pageName + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const PackedGlyph& packed : glyphs) {
        const engine::RasterGlyph& g = packed.glyph;
        // BMFont measures yoffset down from the top of the line, while top is taken here as a
        // height above the baseline. With an ascender of 38 and a top of 30 the offset is 8.
        std::snprintf(line, sizeof line,
                      "char id=%-4u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                      "xadvance=%-5d page=0  chnl=15\n",
                      static_cast<unsigned>(packed.code), packed.x, packed.y, g.bitmap.width,
                      g.bitmap.height, g.left, metrics->ascender - g.top, g.advance);
        fnt += line;
    }
    // The pairs are gathered apart from fnt because their count has to stand in front of them.
    std::string kernings;
    int kerningCount = 0;
    // Order matters in kerning, so all 95 * 95 = 9025 ordered pairs are asked for and those with
    // zero are left out.
    for (char32_t first = kFirst; first <= kLast; ++first) {
        for (char32_t second = kFirst; second <= kLast; ++second) {
            const int amount = rasterizer.kerning(fontName, first, second, pixelSize);
            if (amount == 0) continue;
            std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n",
                          static_cast<unsigned>(first), static_cast<unsigned>(second), amount);
            kernings += line;
            ++kerningCount;
        }
    }
    fnt += "kernings count=" + std::to_string(kerningCount) + "\n" + kernings;

    // Compressed before either file is opened, so a failure here leaves earlier output untouched.
    const std::optional<std::string> png = encodePng(kPageWidth, pageHeight, rgba);
    if (!png) {
        std::fprintf(stderr, "make_bitmap_font: cannot compress the page\n");
        return 1;
    }
    std::ofstream(outDir / (baseName + ".fnt"), std::ios::binary) << fnt;
    std::ofstream(outDir / pageName, std::ios::binary) << *png;
    std::printf("make_bitmap_font: %zu glyphs, %d kerning pairs, page %dx%d\n", glyphs.size(),
                kerningCount, kPageWidth, pageHeight);
    return 0;
}
