#include "TraceFile.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Trace.h"
#include "engine/core/Director.h"

TraceFile::~TraceFile() {
    if (!active_) return;
    engine::Trace::instance().setOutput(nullptr);
    if (!file_) std::fflush(stdout);
}

bool TraceFile::open(const std::string& path, bool standardOutputWhenEmpty) {
    if (path.empty() && !standardOutputWhenEmpty) return true;
    std::FILE* output = stdout;
    if (!path.empty()) {
        file_.reset(std::fopen(path.c_str(), "w"));
        if (!file_) {
            std::fprintf(stderr, "RUNNER: cannot write the trace \"%s\": %s\n", path.c_str(),
                         std::strerror(errno));
            return false;
        }
        output = file_.get();
    }
    // Trace::write flushes every line, so a crash still leaves the trace up to its last event.
    // The director stamps the trace with its frame's time from the moment it exists.
    (void)engine::Director::instance();
    engine::Trace::instance().setOutput(output);
    active_ = true;
    return true;
}
