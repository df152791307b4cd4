/*
 * Decodes base64 text to bytes through a lookup table built at compile time. Each digit shifts six
 * bits into group, and every fourth digit empties it as three bytes; what is left at the end
 * becomes one or two more. Whitespace is skipped wherever it stands, padding may be left out, and
 * a failure returns a reason in place of bytes.
 */
#include "engine/render/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr int8_t kSkip = -2;     // whitespace between groups
constexpr int8_t kInvalid = -1;  // any other byte outside the alphabet

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    }
    for (char c : std::string_view(" \t\r\n\f\v"))
        table[static_cast<uint8_t>(c)] = kSkip;
    return table;
}
constexpr std::array<int8_t, 256> kDecodeTable = makeDecodeTable();

Base64Result failure(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

Base64Result decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int digits = 0;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int8_t value = kDecodeTable[static_cast<uint8_t>(c)];
        if (value == kSkip) continue;
        // '=' is kInvalid in the table, so this test has to come before the one below.
        if (c == '=') {
            ++padding;
            continue;
        }
        if (value == kInvalid) {
            return failure("invalid base64 character at offset " + std::to_string(i));
        }
        if (padding > 0) return failure("base64 data after padding");
        // "TWFu" is 19, 22, 5, 46, which packs to 0x4D616E and comes out as "Man".
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++digits == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            digits = 0;
        }
    }
    // A final group of one digit carries fewer than eight bits: no encoder writes that.
    if (digits == 1) return failure("truncated base64 data");
    // Padding, when present, must fill the group exactly: "TQ==" and "TQ" pass, "TQ=" fails.
    if (padding > 2 || (padding > 0 && (digits + padding) % 4 != 0)) {
        return failure("bad base64 padding");
    }
    // Two digits hold 12 bits and three hold 18, so the lowest 4 or 2 are dropped: "TQ" packs to
    // 1232, and 1232 >> 4 is 77, 'M'.
    if (digits == 2) {
        out.push_back(static_cast<uint8_t>(group >> 4));
    } else if (digits == 3) {
        out.push_back(static_cast<uint8_t>(group >> 10));
        out.push_back(static_cast<uint8_t>(group >> 2));
    }
    return {std::move(out), {}};
}

}  // namespace engine
