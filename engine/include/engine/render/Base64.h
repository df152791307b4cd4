#pragma once
// Base64 decoding for binary payloads carried inside text files: the <data> values of
// property lists and the embedded textures of particle descriptions. The standard
// alphabet; whitespace (files wrap long payloads) is skipped and padding is optional.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Base64Result {
    std::optional<std::vector<uint8_t>> bytes;  // nothing when the text is not base64
    std::string error;                          // why, when bytes is empty
};

[[nodiscard]] Base64Result decodeBase64(std::string_view text);  // text to bytes

}  // namespace engine
