// The settings file reader on arbitrary bytes: it must never crash, and whatever it
// accepts must write back to a file that reads as the same values.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::SettingsFile::ParseResult parsed = engine::SettingsFile::parse(bytes);
    if (!parsed.values) return 0;
    const engine::SettingsFile::ParseResult again =
        engine::SettingsFile::parse(engine::SettingsFile::serialize(*parsed.values));
    if (!again.values || *again.values != *parsed.values) __builtin_trap();
    return 0;
}
