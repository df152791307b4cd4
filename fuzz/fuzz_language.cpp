// Language codes from arbitrary locale names (an environment variable or --language): the
// result must always be a short lower-case code, the engine's number for it one it knows,
// and an override must be what the game then reports.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Language.h"

namespace {

constexpr std::size_t kMaxCodeLength = 8;

bool isCode(std::string_view code) {
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char c : code) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Language;
    const std::string_view locale(reinterpret_cast<const char*>(data), size);
    const std::string code = Language::fromLocale(locale);
    if (!isCode(code)) __builtin_trap();
    if (Language::fromLocale(code) != code) __builtin_trap();  // a code is its own locale
    const int number = Language::codeFor(locale);
    if (number < Language::kEnglish || number > Language::kArabic) __builtin_trap();
    Language::setOverride(locale);
    const std::string current = Language::current();
    if (!locale.empty() && current != code) __builtin_trap();
    if (!isCode(current) || Language::currentCode() != Language::codeFor(current)) __builtin_trap();
    Language::setOverride({});
    return 0;
}
