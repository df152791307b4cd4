#pragma once
// Points the engine's trace at a file (or stdout) for one run, its lines stamped by the
// director's clock; on destruction the trace goes nowhere again and the file is closed, so
// nothing writes to a closed file after the run.

#include <cstdio>
#include <memory>
#include <string>

class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile();

    // Opens path for writing (empty: stdout, or no output at all when standardOutputWhenEmpty
    // is false); false, with a message on stderr, when it cannot.
    [[nodiscard]] bool open(const std::string& path, bool standardOutputWhenEmpty = true);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    bool active_ = false;
};
