#pragma once
// The trace is the one place every part of the engine and the game reports what it does:
// one line per event, "<seconds with three decimals> <kind> <text>". The headless runner
// writes it to a file, the window front end can print it, tests capture it. Writes may
// come from any thread; lines never interleave.

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
public:
    static Trace& instance();

    void write(std::string_view kind, std::string_view text);  // one line, stamped now
    void setTimeSource(std::function<double()> seconds);       // the director's clock
    void setOutput(std::FILE* file);            // where lines go as they come (null: nowhere)
    void startCapture();                        // keep lines in memory (tests)
    std::vector<std::string> stopCapture();     // the kept lines; capturing ends
    std::vector<std::string> captured() const;  // the kept lines so far

private:
    mutable std::mutex mutex_;
    std::function<double()> timeSource_;
    std::FILE* output_ = nullptr;
    bool capturing_ = false;
    std::vector<std::string> lines_;
};

// Shorthand for Trace::instance().write(kind, text).
void trace(std::string_view kind, std::string_view text);
// printf-style text for trace().
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace engine
