// The bitmap font reader and its layout on arbitrary bytes: neither may crash, every glyph
// that reads must lie inside its page, and layout must only place glyphs the font has.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/BitmapFont.h"

constexpr std::size_t kMaxText = 256;  // longer texts only slow the search down

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::BitmapFont> font = engine::BitmapFont::parse(bytes, "fuzz.fnt");
    if (!font) return 0;
    for (const auto& [code, glyph] : font->glyphs) {
        if (glyph.width < 0 || glyph.height < 0 || glyph.x < 0 || glyph.y < 0) __builtin_trap();
        if (font->scaleW > 0 && glyph.x + glyph.width > font->scaleW) __builtin_trap();
        if (font->scaleH > 0 && glyph.y + glyph.height > font->scaleH) __builtin_trap();
        if (static_cast<std::size_t>(glyph.page) >= font->pages.size()) __builtin_trap();
    }
    // The input doubles as the text, wrapped at a width taken from its first byte.
    const float width = size > 0 ? static_cast<float>(data[0] % 64) * 8 : 0;
    const engine::BitmapTextLayout layout = font->layout(bytes.substr(0, kMaxText), width);
    if (layout.lineCount < 1) __builtin_trap();
    for (const engine::GlyphQuad& quad : layout.quads) {
        if (quad.source.size.width <= 0 || quad.source.size.height <= 0) __builtin_trap();
    }
    return 0;
}
