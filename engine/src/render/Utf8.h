#pragma once
// UTF-8 to code points for the text readers. Bytes that do not form a valid sequence
// (stray continuation bytes, overlong forms, surrogates, values past U+10FFFF, a sequence
// cut short) each become U+FFFD, so bad text still shows where it went wrong.

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
