#pragma once
// RAII owners of FreeType's library and faces, for the text rasterizer. A face remembers
// the pixel size it was last set to, so laying out a string sets it once, not per glyph.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FreeTypeLibrary {
public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }  // null when FreeType could not start

private:
    FT_Library library_ = nullptr;
};

class FontFace {
public:
    // The face in the file, or null with the FreeType error code in *error.
    static std::unique_ptr<FontFace> open(const FreeTypeLibrary& library,
                                          const std::filesystem::path& path, int* error);
    explicit FontFace(FT_Face face) : face_(face) {}  // takes ownership of face
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face get() const { return face_; }
    bool setPixelSize(float pixels);          // false when the face refuses the size
    FT_UInt glyphIndex(char32_t code) const;  // 0: the face lacks it
    bool hasKerning() const { return FT_HAS_KERNING(face_); }

private:
    FT_Face face_;
    FT_F26Dot6 size_ = 0;  // the size set last, in 26.6 fixed point
};

}  // namespace engine
