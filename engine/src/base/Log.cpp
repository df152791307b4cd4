/*
 * Sends each message to the trace, and to stderr as well while that is enabled; log formats its
 * arguments first.
 */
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

void setLogToStderr(bool enabled) {
    toStderr = enabled;
}

void logText(std::string_view text) {
    trace("log", text);
    // The precision bounds the print, since a string_view need not end in a null.
    if (toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    logText(text);
}

}  // namespace engine
