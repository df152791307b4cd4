/*
 * Keeps a launch's script on disk a step ahead of its play. The constructor writes a header that
 * already tells of a crash, append() flushes each batch of lines, and the end is either discard()
 * or rewrite(); both close the stream, so no append() may follow.
 */
#include "MonkeyReplay.h"

#include <cstdio>
#include <filesystem>

#include "MonkeyScript.h"

namespace {
constexpr std::size_t kLastLinesMarked = 40;
}  // namespace

// out_ opens path_, so path_ must stay declared before it.
MonkeyReplay::MonkeyReplay(std::string path, std::string title, std::string replayCommand)
    : path_(std::move(path)),
      title_(std::move(title)),
      replayCommand_(std::move(replayCommand)),
      out_(path_) {
    out_ << "# " << title_ << ": left behind, the launch crashed or was stopped in its last "
         << "gesture\n"
         << "# Replay: " << replayCommand_ << "\n";
    out_.flush();
}

void MonkeyReplay::append(const std::vector<ScriptCommand>& lines) {
    if (!out_) return;
    for (const ScriptCommand& line : lines)
        out_ << scriptLine(line) << "\n";
    out_.flush();
}

void MonkeyReplay::discard() {
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

bool MonkeyReplay::rewrite(const std::string& broken, const std::vector<ScriptCommand>& played) {
    out_.close();
    std::ofstream out(path_);
    out << "# " << title_ << ": broken at " << broken << "\n# Replay: " << replayCommand_ << "\n";
    for (std::size_t i = 0; i < played.size(); ++i) {
        // With 100 lines the mark goes before index 60; with fewer than 40 there is none.
        if (i + kLastLinesMarked == played.size())
            out << "# the last " << kLastLinesMarked << " lines before the fault\n";
        out << scriptLine(played[i]) << "\n";
    }
    out.flush();
    return static_cast<bool>(out);
}
