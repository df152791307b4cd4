/*
 * Decodes UTF-8 text into code points in one forward pass. The lead byte fixes the sequence's
 * length and its lowest permitted value, each continuation byte adds six bits, and the finished
 * value is range-checked. A rejected sequence moves on by a single byte, so its remaining bytes
 * are examined again as possible leads.
 */
#include "Utf8.h"

#include <cstdint>

namespace engine {
namespace {

struct SequenceRule {
    int length;
    char32_t lowest;  // smaller values are overlong encodings
};

SequenceRule ruleFor(uint8_t lead) {
    if (lead < 0x80) return {1, 0};
    if ((lead & 0xE0) == 0xC0) return {2, 0x80};
    if ((lead & 0xF0) == 0xE0) return {3, 0x800};
    if ((lead & 0xF8) == 0xF0) return {4, 0x10000};
    return {0, 0};
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const SequenceRule rule = ruleFor(lead);
        if (rule.length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Tested before the loop reads ahead, so a sequence cut off by the end of the text is
        // never read past it.
        bool valid = rule.length > 0 && i + static_cast<std::size_t>(rule.length) <= text.size();
        // The shift leaves the lead's payload bits: for E2 82 AC the mask is 0x0F, and code goes
        // 0x2, 0x82, 0x20AC.
        char32_t code = valid ? lead & (0x7Fu >> rule.length) : 0;
        for (int k = 1; valid && k < rule.length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        valid =
            valid && code >= rule.lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(rule.length);
    }
    return out;
}

}  // namespace engine
