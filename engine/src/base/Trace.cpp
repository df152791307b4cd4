/*
 * Writes time-stamped lines to an optional file and, while capturing, to a list that can be read
 * back. The shared state sits behind one mutex, and the printf-style helpers here build the text.
 */
#include "engine/base/Trace.h"

#include <cstdarg>
#include <utility>

namespace engine {

Trace& Trace::instance() {
    static Trace sink;
    return sink;
}

void Trace::write(std::string_view kind, std::string_view text) {
    // Held from reading the time to storing the line, so lines from different threads stay whole
    // and are written in the order their times were read.
    std::lock_guard lock(mutex_);
    const double seconds = timeSource_ ? timeSource_() : 0.0;
    std::string line = formatText("%.3f ", seconds);
    line.append(kind);
    if (!text.empty()) {
        line.push_back(' ');
        line.append(text);
    }
    if (output_) {
        std::fwrite(line.data(), 1, line.size(), output_);
        std::fputc('\n', output_);
        // Flushed line by line, so what was written does not wait in the stdio buffer if the
        // process dies.
        std::fflush(output_);
    }
    if (capturing_) lines_.push_back(std::move(line));
}

void Trace::setTimeSource(std::function<double()> seconds) {
    std::lock_guard lock(mutex_);
    timeSource_ = std::move(seconds);
}

void Trace::setOutput(std::FILE* file) {
    std::lock_guard lock(mutex_);
    output_ = file;
}

void Trace::startCapture() {
    std::lock_guard lock(mutex_);
    capturing_ = true;
    lines_.clear();
}

std::vector<std::string> Trace::stopCapture() {
    std::lock_guard lock(mutex_);
    capturing_ = false;
    return std::exchange(lines_, {});
}

std::vector<std::string> Trace::captured() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void trace(std::string_view kind, std::string_view text) {
    Trace::instance().write(kind, text);
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

std::string formatTextV(const char* format, va_list args) {
    // Measuring uses up a va_list, so the first pass runs on a copy and leaves args for the
    // second.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A format error gives a negative length and, like empty output, returns an empty string.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    return text;
}

}  // namespace engine
