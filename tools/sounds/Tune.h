#pragma once
// The tunes of the sound table: parts separated by ';', each an instrument ("lead", "bass"
// or "drums") and its notes, e.g. "lead C5 E5 G5:2 r; bass C3:2 G2:2; drums kick+hat hat".
// A note is a pitch name with octave (C#4, Bb3), for drums kick, snare or hat (joined by
// '+' to strike together), or "r" for a rest, and optionally ":beats" (one by default).

#include <string>
#include <string_view>
#include <vector>

namespace sounds {

enum class TunePart { Lead, Bass, Drums };

// The General MIDI percussion keys the drums part strikes.
inline constexpr int kKickKey = 36;
inline constexpr int kSnareKey = 38;
inline constexpr int kClosedHatKey = 42;

struct TuneNote {
    TunePart part = TunePart::Lead;
    int key = 60;          // MIDI key: the pitch, or for drums the General MIDI drum
    double at = 0.0;       // seconds from the start
    double seconds = 0.0;  // how long it is held
};

struct ParsedTune {
    std::vector<TuneNote> notes;
    double seconds = 0.0;  // the longest part, rests included
    std::string error;
};

[[nodiscard]] ParsedTune parseTune(std::string_view text, double beatsPerMinute);

}  // namespace sounds
