#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/Trace.h"

namespace engine {
namespace {
std::atomic<bool> toStderr{true};
}

void setLogToStderr(bool enabled) { toStderr = enabled; }

void logText(std::string_view text) {
    trace("log", text);
    if (toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    logText(text);
}

}  // namespace engine
