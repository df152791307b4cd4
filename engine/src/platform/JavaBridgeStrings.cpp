// Text between the engine (UTF-8) and Java (UTF-16). Strings go through UTF-16 rather than
// JNI's "modified UTF-8": that form differs from UTF-8 for NUL and for characters outside
// the BMP, and NewStringUTF given anything else is undefined.

#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"

namespace engine {
namespace {
constexpr char16_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < kFirstSupplementary) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    const char32_t offset = codePoint - kFirstSupplementary;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < kFirstSupplementary) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// The lead byte's payload, how many continuation bytes follow and the range the first of
// them must lie in (which rules out overlong forms, surrogates and code points past
// U+10FFFF); false for a byte that cannot start a sequence.
struct LeadByte {
    char32_t payload = 0;
    int continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

bool readLead(unsigned char byte, LeadByte& lead) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead = {static_cast<char32_t>(byte & 0x1F), 1};
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        lead = {static_cast<char32_t>(byte & 0x0F), 2};
        if (byte == 0xE0) lead.low = 0xA0;
        if (byte == 0xED) lead.high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        lead = {static_cast<char32_t>(byte & 0x07), 3};
        if (byte == 0xF0) lead.low = 0x90;
        if (byte == 0xF4) lead.high = 0x8F;
    } else {
        return false;
    }
    return true;
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        LeadByte lead;
        if (!readLead(byte, lead)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // A broken sequence is replaced once; the byte that broke it starts the next one.
        std::size_t next = i + 1;
        char32_t codePoint = lead.payload;
        bool complete = true;
        for (int k = 0; k < lead.continuations; ++k, ++next) {
            const auto unit = next < utf8.size() ? static_cast<unsigned char>(utf8[next]) : 0;
            if (next >= utf8.size() || unit < lead.low || unit > lead.high) {
                complete = false;
                break;
            }
            lead.low = 0x80;
            lead.high = 0xBF;
            codePoint = (codePoint << 6) | (unit & 0x3F);
        }
        if (complete)
            appendUtf16(out, codePoint);
        else
            out.push_back(kReplacement);
        i = next;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            const char32_t high = unit - 0xD800u;
            const char32_t low = utf16[++i] - 0xDC00u;
            appendUtf8(out, kFirstSupplementary + ((high << 10) | low));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string JavaBridge::toString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    return utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

LocalRef<jstring> JavaBridge::toJavaString(JNIEnv* env, std::string_view text) {
    if (!env) return {};
    const std::u16string utf16 = utf8ToUtf16(text);
    if (utf16.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        log("JNI: text of %zu characters is too long for a Java string", utf16.size());
        return {};
    }
    // One element at least: an empty string still hands NewString a real buffer.
    std::vector<jchar> units(utf16.begin(), utf16.end());
    units.reserve(1);
    jstring made = env->NewString(units.data(), static_cast<jsize>(utf16.size()));
    if (!made) {
        // Out of Java memory: the pending error would poison every later call on this thread.
        env->ExceptionClear();
        log("JNI: cannot make a Java string of %zu characters", units.size());
    }
    return LocalRef<jstring>(env, made);
}

}  // namespace engine
