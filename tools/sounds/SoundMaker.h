#pragma once
// Makes the generated pack's sounds from the sound table: each line is rendered (effect
// recipe, tune or spoken text), made seamless when it loops, and written as .m4a. An index
// in the pack keeps a fingerprint per line, so only lines whose text changed (or whose
// file is gone) are made again; files of lines taken out of the table are removed.

#include <filesystem>
#include <string>
#include <vector>

#include "SoundTable.h"
#include "Synth.h"

namespace sounds {

inline constexpr const char* kIndexFileName = "sounds-index.tsv";

// What a tune that does not loop plays on after its last beat: its notes' release and reverb.
inline constexpr double kTuneTailSeconds = 2.0;

struct Rendered {
    Samples samples;
    std::string error;
};

// The line's sound, ready to encode.
[[nodiscard]] Rendered renderSound(const SoundLine& line);

struct MakeReport {
    int made = 0;
    int unchanged = 0;
    std::vector<std::string> errors;  // one line each, naming the table line and the reason
};

MakeReport makeSounds(const std::filesystem::path& table, const std::filesystem::path& output);

}  // namespace sounds
