/*
 * Turns UTF-8 text, or one code point, into coverage bitmaps with FreeType. A font name resolves
 * to a primary face, followed by system fallbacks, and each character takes the first face of that
 * chain that has it. renderText lays out the lines first, since only then is the picture's width
 * known, and copies their glyphs in afterwards. State caches faces, name lookups and log-once
 * marks until forget. A face holds one current size and one loaded glyph, so the size must be set
 * before a glyph is loaded, and as nothing here locks, concurrent calls need a lock outside.
 */
#include "engine/render/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "FontFace.h"
#include FT_OUTLINE_H
#include "Utf8.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Where Debian's packages put the faces we fall back to; no fontconfig, so the same
// machine always picks the same face.
constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The order is the priority after DejaVu Sans. Each file that exists is tried, so a character
// missing from one can still come from a later one.
constexpr const char* kCjkPaths[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",     // fonts-noto-cjk
    "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",   // fonts-vlgothic
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",          // fonts-ipafont-gothic
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",  // fonts-droid-fallback
};
constexpr std::string_view kTrueTypeExtension = ".ttf";

// From 26.6 fixed point, 64 units to a pixel, up to whole pixels: 64 gives 1, 65 gives 2.
int pixelsCeil(FT_Pos value) {
    return static_cast<int>((value + 63) >> 6);
}
// To the nearest pixel, halves upwards: 95 gives 1, 96 (one and a half pixels) gives 2, and -32
// gives 0.
int pixelsRound(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

// The lower bound also matters to FontFace::setPixelSize: its remembered size starts at 0, so a
// size that rounds to 0 would count as already set and never reach FreeType.
bool usableSize(float pixelSize) {
    return std::isfinite(pixelSize) && pixelSize >= 1 && pixelSize <= FontRasterizer::kMaxPixelSize;
}

// FreeType's glyph bitmap as coverage; mono bitmaps (embedded bitmap strikes) widen to 255.
CoverageBitmap coverageOf(const FT_Bitmap& bitmap) {
    CoverageBitmap out;
    // Other pixel modes, such as colour, give an empty bitmap; the glyph still keeps its advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return out;
    }
    // FreeType draws a glyph up to 32767 pixels a side; no picture is wider than kMaxSide,
    // so the rest could never be seen.
    out.width = static_cast<int>(std::min<unsigned>(bitmap.width, Image::kMaxSide));
    out.height = static_cast<int>(std::min<unsigned>(bitmap.rows, Image::kMaxSide));
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // pitch is the distance in bytes between rows and may include padding, while the target
        // rows are packed without gaps.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* target =
            out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::copy_n(row, out.width, target);  // a row at a time: a glyph can be large
            continue;
        }
        // Mono rows hold eight pixels a byte, the leftmost in the highest bit: x = 10 reads byte
        // 1, bit 5.
        for (int x = 0; x < out.width; ++x)
            target[x] = static_cast<uint8_t>(((row[x >> 3] >> (7 - (x & 7))) & 1) * 255);
    }
    return out;
}

struct GlyphChoice {
    FontFace* face = nullptr;
    FT_UInt index = 0;  // 0 is the face's missing-glyph box
};

struct PlacedGlyph {
    int x = 0;  // bitmap left edge from the line's pen origin
    RasterGlyph glyph;
};

struct LaidLine {
    std::vector<PlacedGlyph> glyphs;
    int minX = 0;  // ink may start left of the pen origin
    int maxX = 0;
    int width() const { return maxX - minX; }
};

// Measured before it is drawn: a font of a few hundred bytes can have FreeType draw a glyph
// 32767 pixels a side, a gigabyte for one letter. No real glyph comes near this even at the
// largest pixel size; such a glyph takes its advance and draws nothing.
constexpr auto kMaxGlyphSide = static_cast<FT_Pos>(4 * FontRasterizer::kMaxPixelSize);

bool outlineTooLarge(const FT_GlyphSlot slot) {
    // Only outlines can be measured this way; an embedded bitmap already has its pixels.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // The control box encloses all the outline's control points, so it is never smaller than the
    // shape, and it is found without tracing the curves. Its units are 26.6, hence the division by
    // 64.
    FT_BBox box{};
    FT_Outline_Get_CBox(&slot->outline, &box);
    return (box.xMax - box.xMin) / 64 > kMaxGlyphSide || (box.yMax - box.yMin) / 64 > kMaxGlyphSide;
}

// The face must already have its pixel size. The glyph stays loaded in the face's slot afterwards,
// and layLine relies on that to read the unrounded advance. No value means that FreeType failed;
// an oversized glyph is a value without pixels.
std::optional<RasterGlyph> rasterize(const GlyphChoice& choice) {
    FT_Face face = choice.face->get();
    if (FT_Load_Glyph(face, choice.index, FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    RasterGlyph glyph;
    if (outlineTooLarge(slot)) {
        glyph.advance = pixelsRound(slot->advance.x);
        return glyph;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return std::nullopt;
    glyph.bitmap = coverageOf(slot->bitmap);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = pixelsRound(slot->advance.x);
    return glyph;
}

}  // namespace

struct FontRasterizer::State {
    // Declared first so that it is destroyed last: the faces in files must be released before the
    // library that made them. primaries and fallbacks only point at faces that files owns.
    FreeTypeLibrary library;
    std::map<std::string, std::unique_ptr<FontFace>> files;   // by path; null: unreadable
    std::map<std::string, FontFace*, std::less<>> primaries;  // by font name
    std::vector<FontFace*> fallbacks;
    bool fallbacksSearched = false;
    std::set<std::string, std::less<>> lackingGlyphs;  // font names whose missing glyph was logged

    FontFace* openFile(const std::filesystem::path& path, int* error) {
        // The entry is made before the open, so a failure stays behind as null and the file is not
        // tried again. One entry per path also means one FontFace per path, which lets chain
        // compare pointers.
        auto [it, inserted] = files.try_emplace(path.string());
        if (inserted) it->second = FontFace::open(library, path, error);
        return it->second.get();
    }

    FontFace* dejaVuSans() {
        int error = 0;
        return std::filesystem::exists(kDejaVuSansPath) ? openFile(kDejaVuSansPath, &error)
                                                        : nullptr;
    }

    const std::vector<FontFace*>& fallbackFaces() {
        if (fallbacksSearched) return fallbacks;
        // A separate flag, because an empty list is also a valid result: without it, a machine
        // with none of these fonts would search the disk on every call.
        fallbacksSearched = true;
        if (FontFace* face = dejaVuSans()) fallbacks.push_back(face);
        for (const char* path : kCjkPaths) {
            int error = 0;
            if (!std::filesystem::exists(path)) continue;
            if (FontFace* face = openFile(path, &error)) fallbacks.push_back(face);
        }
        return fallbacks;
    }

    std::optional<std::filesystem::path> findFont(std::string_view name) const {
        if (auto path = Assets::instance().find(name)) return path;
        // The exact name goes first, then the name with the extension added: "Title" tries "Title"
        // and "Title.ttf". A name that already ends in it is not given a second one.
        if (name.ends_with(kTrueTypeExtension)) return std::nullopt;
        return Assets::instance().find(std::string(name) + std::string(kTrueTypeExtension));
    }

    FontFace* resolvePrimary(std::string_view name) {
        const std::string quoted(name);
        const std::optional<std::filesystem::path> path = findFont(name);
        std::string why = "not found";
        if (path) {
            int error = 0;
            if (FontFace* face = openFile(*path, &error)) return face;
            why = "cannot be opened (FreeType error " + std::to_string(error) + ")";
        }
        // Reached when the asset is missing and also when FreeType refuses it; why tells the two
        // apart in the log.
        FontFace* fallback = dejaVuSans();
        if (fallback) {
            log("RENDER: font \"%s\" %s; using DejaVu Sans", quoted.c_str(), why.c_str());
        } else {
            log("RENDER: font \"%s\" %s and DejaVu Sans is not installed; text is not drawn",
                quoted.c_str(), why.c_str());
        }
        return fallback;
    }

    FontFace* primary(std::string_view name) {
        if (auto it = primaries.find(name); it != primaries.end()) return it->second;
        FontFace* face = resolvePrimary(name);
        // Null is remembered too, so a font that cannot be resolved is searched for and logged
        // once per name, not on every draw.
        primaries.emplace(std::string(name), face);
        return face;
    }

    // The font's own face first, then the fallbacks it is not.
    std::vector<FontFace*> chain(std::string_view name) {
        std::vector<FontFace*> faces;
        FontFace* first = primary(name);
        // An empty chain tells callers to draw nothing, even if one of the CJK faces is installed.
        if (!first) return faces;
        faces.push_back(first);
        for (FontFace* face : fallbackFaces()) {
            if (face != first) faces.push_back(face);
        }
        return faces;
    }

    // faces must not be empty, as the last resort is the first face's missing-glyph box. That box
    // is logged once per font name, not per character, so a long text in an unsupported script
    // gives one line.
    GlyphChoice choose(const std::vector<FontFace*>& faces, char32_t code, std::string_view name) {
        for (FontFace* face : faces) {
            if (const FT_UInt index = face->glyphIndex(code)) return {face, index};
        }
        if (lackingGlyphs.insert(std::string(name)).second) {
            log("RENDER: no installed font has U+%04X for \"%.*s\"; drawing a box",
                static_cast<unsigned>(code), static_cast<int>(name.size()), name.data());
        }
        return {faces.front(), 0};
    }

    LaidLine layLine(const std::vector<FontFace*>& faces, std::u32string_view line,
                     std::string_view name, float pixelSize);
};

// Pen positions in 26.6 fixed point so kerning and advances add up without drift.
LaidLine FontRasterizer::State::layLine(const std::vector<FontFace*>& faces,
                                        std::u32string_view line, std::string_view name,
                                        float pixelSize) {
    LaidLine laid;
    FT_Pos pen = 0;
    GlyphChoice previous;
    for (char32_t code : line) {
        // A tab is as wide as one space; there are no tab stops.
        if (code == U'\t') code = U' ';
        if (code < U' ' || code == 0x7F) continue;  // other control characters draw nothing
        const GlyphChoice choice = choose(faces, code, name);
        if (!choice.face->setPixelSize(pixelSize)) continue;
        // Glyph indices mean something only within their own face, so a pair that straddles a
        // fallback has no kerning, nor has a missing-glyph box.
        if (previous.face == choice.face && previous.index != 0 && choice.index != 0 &&
            choice.face->hasKerning()) {
            FT_Vector delta{};
            FT_Get_Kerning(choice.face->get(), previous.index, choice.index, FT_KERNING_DEFAULT,
                           &delta);
            pen += delta.x;
        }
        previous = choice;
        std::optional<RasterGlyph> glyph = rasterize(choice);
        if (!glyph) continue;
        const int x = pixelsRound(pen) + glyph->left;
        // Adds the exact advance from the slot, not the rounded one in glyph. With advances of 672
        // units (10.5 pixels), two glyphs move the pen 21 pixels; rounding each to 11 first would
        // give 22.
        pen += choice.face->get()->glyph->advance.x;
        laid.minX = std::min(laid.minX, x);
        // Counts both the ink and the pen: ink may reach past the advance, and a trailing space
        // has an advance but no ink.
        laid.maxX = std::max({laid.maxX, x + glyph->bitmap.width, pixelsRound(pen)});
        laid.glyphs.push_back({x, std::move(*glyph)});
    }
    return laid;
}

namespace {

// The glyph's rows and columns are clipped to the target once, not pixel by pixel: a glyph
// can be large, and most of it may lie outside.
void drawGlyph(CoverageBitmap& target, const RasterGlyph& glyph, int left, int top) {
    // Gives the half-open range of source columns or rows that land inside the target. With origin
    // -3, source 10 and limit 5 it gives 3 to 8, so columns 3 to 7 land on 0 to 4. A glyph wholly
    // outside gets an empty range. The 64-bit origin keeps the negation and subtraction from
    // overflowing.
    const auto clip = [](int64_t origin, int source, int limit) {
        return std::pair{std::clamp<int64_t>(-origin, 0, source),
                         std::clamp<int64_t>(limit - origin, 0, source)};
    };
    const auto [firstX, endX] = clip(left, glyph.bitmap.width, target.width);
    const auto [firstY, endY] = clip(top, glyph.bitmap.height, target.height);
    const auto sourceWidth = static_cast<std::size_t>(glyph.bitmap.width);
    const auto targetWidth = static_cast<std::size_t>(target.width);
    for (int64_t y = firstY; y < endY; ++y) {
        const uint8_t* from =
            glyph.bitmap.pixels.data() + static_cast<std::size_t>(y) * sourceWidth;
        uint8_t* to = target.pixels.data() + static_cast<std::size_t>(top + y) * targetWidth +
                      static_cast<std::size_t>(left + firstX);
        for (int64_t x = firstX; x < endX; ++x, ++to) {
            *to = std::max(*to, from[x]);  // overlapping glyphs do not add up
        }
    }
}

// Gives at least one line, and empty lines count: "a\n" yields "a" and "", so a trailing newline
// makes the picture one line higher. A carriage return at the end of a line is dropped. The views
// point into text, which must outlive them.
std::vector<std::u32string_view> splitLines(const std::u32string& text) {
    std::vector<std::u32string_view> lines;
    std::u32string_view rest(text);
    while (true) {
        const std::size_t end = rest.find(U'\n');
        std::u32string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::u32string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

FontRasterizer::FontRasterizer() : state_(std::make_unique<State>()) {}
FontRasterizer::~FontRasterizer() = default;

FontRasterizer& FontRasterizer::shared() {
    static FontRasterizer rasterizer;
    return rasterizer;
}

// Every cached face goes with the old state, as do the failed lookups and the log-once marks, so
// fonts are searched for afresh and may be logged again.
void FontRasterizer::forget() {
    state_ = std::make_unique<State>();
}

std::optional<FontMetrics> FontRasterizer::metrics(std::string_view fontName, float pixelSize) {
    if (!usableSize(pixelSize)) return std::nullopt;
    FontFace* face = state_->primary(fontName);
    if (!face || !face->setPixelSize(pixelSize)) return std::nullopt;
    const FT_Size_Metrics& size = face->get()->size->metrics;
    // Rounded up so that a fraction of a pixel is not cut off, and at least 1 so that lines always
    // advance. Only the primary face is measured; taller glyphs from a fallback do not widen the
    // line spacing.
    return FontMetrics{std::max(1, pixelsCeil(size.height)), pixelsCeil(size.ascender)};
}

CoverageBitmap FontRasterizer::renderText(std::string_view utf8, std::string_view fontName,
                                          float pixelSize) {
    if (utf8.empty()) return {};
    // Success here also means that the primary face exists, so the chain below has at least the
    // one face that choose needs.
    const std::optional<FontMetrics> lineMetrics = metrics(fontName, pixelSize);
    if (!lineMetrics) return {};
    const std::vector<FontFace*> faces = state_->chain(fontName);
    const std::u32string text = decodeUtf8(utf8);
    std::vector<LaidLine> lines;
    int width = 0;
    for (std::u32string_view line : splitLines(text)) {
        lines.push_back(state_->layLine(faces, line, fontName, pixelSize));
        width = std::max(width, lines.back().width());
    }
    CoverageBitmap bitmap;
    bitmap.width = std::min(width, Image::kMaxSide);
    bitmap.height =
        std::min(static_cast<int>(lines.size()) * lineMetrics->lineHeight, Image::kMaxSide);
    // Text made only of line breaks or skipped control characters has lines but no width.
    if (bitmap.width == 0 || bitmap.height == 0) return {};
    bitmap.pixels.assign(
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LaidLine& line = lines[i];
        const int originX = (width - line.width()) / 2 - line.minX;
        const int baseline = static_cast<int>(i) * lineMetrics->lineHeight + lineMetrics->ascender;
        for (const PlacedGlyph& placed : line.glyphs) {
            // top counts upwards from the baseline while rows count downwards, hence the
            // subtraction: baseline 12 and top 9 put the first row at 3.
            drawGlyph(bitmap, placed.glyph, originX + placed.x, baseline - placed.glyph.top);
        }
    }
    return bitmap;
}

// Uses the same chain as renderText, so a character that no face has comes back as the box, not as
// an empty result; canDraw tells the difference beforehand. Control characters are not filtered
// here.
std::optional<RasterGlyph> FontRasterizer::renderGlyph(char32_t code, std::string_view fontName,
                                                       float pixelSize) {
    if (!usableSize(pixelSize)) return std::nullopt;
    const std::vector<FontFace*> faces = state_->chain(fontName);
    if (faces.empty()) return std::nullopt;
    const GlyphChoice choice = state_->choose(faces, code, fontName);
    if (!choice.face->setPixelSize(pixelSize)) return std::nullopt;
    return rasterize(choice);
}

// Looks at the primary face alone: a character that it lacks would be drawn from another face, so
// the pair gets 0. The result is in whole pixels, whereas layLine adds up the unrounded values.
int FontRasterizer::kerning(std::string_view fontName, char32_t left, char32_t right,
                            float pixelSize) {
    if (!usableSize(pixelSize)) return 0;
    FontFace* face = state_->primary(fontName);
    if (!face || !face->hasKerning() || !face->setPixelSize(pixelSize)) return 0;
    const FT_UInt first = face->glyphIndex(left);
    const FT_UInt second = face->glyphIndex(right);
    if (first == 0 || second == 0) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face->get(), first, second, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return pixelsRound(delta.x);
}

// Asks the faces choose would ask, but without its log line for a missing glyph. It needs no pixel
// size, since the character map does not depend on one.
bool FontRasterizer::canDraw(char32_t code, std::string_view fontName) {
    for (FontFace* face : state_->chain(fontName)) {
        if (face->glyphIndex(code) != 0) return true;
    }
    return false;
}

}  // namespace engine
