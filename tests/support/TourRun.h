#pragma once
// The tour through every screen (tests/tools/scripts/tour.script), played by the real game
// headless with seed 1 in English; the game finds the generated pack by itself.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace enginetest {

// Writes the run's trace to trace (and what it sounded like to audio, when given); the
// game's exit code.
inline int playTour(const std::filesystem::path& trace, const std::filesystem::path& audio = {}) {
    std::string command = std::string("'") + ZUV_BINARY_DIR + "/app/zuvinoparlet'" +
                          " --headless --seed 1 --language en --script '" + ZUV_SOURCE_DIR +
                          "/tests/tools/scripts/tour.script' --trace '" + trace.string() + "'";
    if (!audio.empty()) command += " --audio-out '" + audio.string() + "'";
    command += " 2>/dev/null";
    return std::system(command.c_str());
}

}  // namespace enginetest
