// TrueType labels from an arbitrary font file (an asset anyone can put in --assets): opening
// it, its metrics, kerning and drawing a text and a glyph must never crash, and every
// picture made must hold exactly its width times its height in pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "ScratchFile.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"

namespace {

constexpr std::string_view kFontName = "fuzz.ttf";
// Two lines with a tab, kerning pairs, an accent, a character few fonts have, and a control
// character that draws nothing.
constexpr std::string_view kText = "AVAWAY To\t1\nfi \xC3\xA9\xE4\xB8\xAD\x01";
constexpr int kSizes = 24;  // pixel sizes 1 to 24; larger ones only slow the search down
// A font FreeType cannot open is drawn with DejaVu Sans, which costs far more than the rest of
// a run and reads nothing of the input; one such input in this many still goes through.
constexpr std::size_t kUnreadableShare = 16;

// The file each input is written to, in the folder the assets are looked up in first.
const ScratchFile& fontFile() {
    static const ScratchFile file{std::string(kFontName)};
    return file;
}

// Whether the rasterizer will use the font itself: FreeType opens it and it has a Unicode map.
bool opensAsFont(const uint8_t* data, std::size_t size) {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) std::abort();
        return made;
    }();
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) return false;
    const bool unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    FT_Done_Face(face);
    return unicode;
}

bool holdsItsPixels(const engine::CoverageBitmap& bitmap) {
    return bitmap.width >= 0 && bitmap.height >= 0 && bitmap.width <= engine::Image::kMaxSide &&
           bitmap.height <= engine::Image::kMaxSide &&
           bitmap.pixels.size() ==
               static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);  // every unreadable font logs; the search needs no echo
    engine::Assets::instance().setUserDirectory(fontFile().directory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!opensAsFont(data, size) && size % kUnreadableShare != 0) return 0;
    fontFile().write(data, size);
    // A rasterizer of the run's own: the last input's face was read from the file just
    // replaced, and a run that frees all it took is never re-run to look for a leak.
    engine::FontRasterizer rasterizer;
    // The size follows from the input, so each input is drawn the same way every time.
    const auto pixelSize = static_cast<float>(1 + size % kSizes);
    if (const auto metrics = rasterizer.metrics(kFontName, pixelSize)) {
        if (metrics->lineHeight < 1) __builtin_trap();
    }
    (void)rasterizer.kerning(kFontName, U'A', U'V', pixelSize);
    const engine::CoverageBitmap text = rasterizer.renderText(kText, kFontName, pixelSize);
    if (!holdsItsPixels(text)) __builtin_trap();
    if (const auto glyph = rasterizer.renderGlyph(U'g', kFontName, pixelSize)) {
        if (!holdsItsPixels(glyph->bitmap)) __builtin_trap();
    }
    (void)rasterizer.canDraw(U'\u00E9', kFontName);
    return 0;
}
