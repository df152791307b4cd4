#include "FontFace.h"

#include <cmath>

namespace engine {

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<FontFace> FontFace::open(const FreeTypeLibrary& library,
                                         const std::filesystem::path& path, int* error) {
    *error = 0;
    if (!library.get()) {
        *error = -1;
        return nullptr;
    }
    FT_Face face = nullptr;
    *error = FT_New_Face(library.get(), path.c_str(), 0, &face);
    if (*error != 0) return nullptr;
    // Faces without a Unicode map cannot be indexed by code point: of no use for labels.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        *error = FT_Err_Invalid_CharMap_Handle;
        return nullptr;
    }
    return std::make_unique<FontFace>(face);
}

FontFace::~FontFace() {
    FT_Done_Face(face_);
}

bool FontFace::setPixelSize(float pixels) {
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixels * 64));
    if (size == size_) return true;
    // At 72 dots per inch one point is one pixel, so the character size is the pixel size.
    if (FT_Set_Char_Size(face_, 0, size, 72, 72) != 0) return false;
    size_ = size;
    return true;
}

FT_UInt FontFace::glyphIndex(char32_t code) const {
    return FT_Get_Char_Index(face_, code);
}

}  // namespace engine
