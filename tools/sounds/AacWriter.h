#pragma once
// Writes mono samples as AAC in an .m4a with FFmpeg's own encoder. Everything that could
// differ between runs (threads, version strings, times) is switched off, so the same
// samples always give the same bytes. The file appears whole or not at all.

#include <filesystem>
#include <string>

#include "Synth.h"

namespace sounds {

// How the file is written; the defaults are the pack's own sounds.
struct M4aOptions {
    int sampleRate = kSampleRate;  // of the samples given, and of the file
    bool editList = true;          // false: the encoder's priming is left for the reader to find
};

// Empty on success, else why the file could not be written.
[[nodiscard]] std::string writeM4a(const std::filesystem::path& file, const Samples& samples,
                                   const M4aOptions& options = {});

}  // namespace sounds
