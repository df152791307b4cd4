// Text between the engine and Java on arbitrary bytes, read both as UTF-8 and as UTF-16 code
// units: no crash, what crosses is always well formed on the other side (so Java and the
// engine never see bytes they cannot read), and well-formed text crosses unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/JavaBridge.h"

namespace {

// An independent check, deliberately simple: shortest forms only, no surrogates, at most
// U+10FFFF.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int more = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(more) >= text.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto unit = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((unit & 0xC0) != 0x80) return false;
            code = (code << 6) | (unit & 0x3F);
        }
        constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kShortest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

bool isHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isUtf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHigh(text[i])) {
            if (i + 1 == text.size() || !isLow(text[i + 1])) return false;
            ++i;
        } else if (isLow(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The engine's text on its way to Java, and back.
    const std::u16string toJava = engine::utf8ToUtf16(bytes);
    if (!isUtf16(toJava)) __builtin_trap();
    const std::string back = engine::utf16ToUtf8(toJava);
    if (!isUtf8(back)) __builtin_trap();
    if (isUtf8(bytes) != (back == bytes)) __builtin_trap();
    if (engine::utf8ToUtf16(back) != toJava) __builtin_trap();  // repaired text stays repaired

    // A Java string (any code units, lone surrogates included) on its way in.
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    const std::string fromJava = engine::utf16ToUtf8(units);
    if (!isUtf8(fromJava)) __builtin_trap();
    const std::u16string again = engine::utf8ToUtf16(fromJava);
    if (isUtf16(units) != (again == units)) __builtin_trap();
    return 0;
}
