#pragma once
// The engine log: each message becomes a "log TEXT" trace line and a line on stderr.
// Engine modules start their messages with their name ("AUDIO: ..."), so a trace reads
// like a story.

#include <string_view>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(std::string_view text);
void setLogToStderr(bool enabled);  // on by default; tests of noisy paths may turn it off

}  // namespace engine
