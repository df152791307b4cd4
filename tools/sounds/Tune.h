#pragma once
// The tunes of the sound table: parts separated by ';', each an instrument ("lead" or
// "bass") and its notes, e.g. "lead C5 E5 G5:2 r; bass C3:2 G2:2". A note is a pitch name
// with octave (C#4, Bb3) or "r" for a rest, and optionally ":beats" (one by default).

#include <string>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace sounds {

struct ParsedTune {
    std::vector<Layer> layers;  // one or two per note
    double seconds = 0.0;       // the longest part, rests included
    std::string error;
};

[[nodiscard]] ParsedTune parseTune(std::string_view text, double beatsPerMinute);

}  // namespace sounds
