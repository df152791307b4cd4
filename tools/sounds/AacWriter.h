#pragma once
// Writes mono samples as AAC in an .m4a with FFmpeg's own encoder. Everything that could
// differ between runs (threads, version strings, times) is switched off, so the same
// samples always give the same bytes. The file appears whole or not at all.

#include <filesystem>
#include <string>

#include "Synth.h"

namespace sounds {

// Empty on success, else why the file could not be written.
[[nodiscard]] std::string writeM4a(const std::filesystem::path& file, const Samples& samples);

}  // namespace sounds
