#pragma once
// Spoken lines: espeak-ng says the text into a WAV on its standard output, which is read
// back and resampled to the pack's rate. `shift` above 1 plays it back faster, raising
// pitch and formants together (the speed is slowed to match), which is what makes an
// adult synthetic voice sound like a child's.

#include <string>
#include <string_view>

#include "Synth.h"

namespace sounds {

struct VoiceSettings {
    std::string language = "en";
    std::string variant = "f4";  // espeak-ng voice variant
    int pitch = 70;              // espeak-ng's 0..99
    int wordsPerMinute = 150;    // as heard, after the shift
    double shift = 1.0;
};

struct Spoken {
    Samples samples;
    std::string error;
};

[[nodiscard]] Spoken speak(std::string_view text, const VoiceSettings& settings);

}  // namespace sounds
