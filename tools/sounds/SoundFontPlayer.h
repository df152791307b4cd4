#pragma once
// Plays a tune's notes through FluidSynth with the General MIDI sound font from Debian
// (timgm6mb-soundfont), offline: no audio driver, no MIDI file. One thread and fixed
// settings, so the same notes give the same samples every time.

#include <cstddef>
#include <string>
#include <vector>

#include "Synth.h"
#include "Tune.h"

namespace sounds {

// General MIDI programs, counted from 0 as MIDI sends them.
struct Instruments {
    int lead = 11;  // vibraphone
    int bass = 33;  // electric bass (finger)
};
inline constexpr int kLastProgram = 127;

struct Played {
    Samples samples;  // mono, kSampleRate
    std::string error;
};

// `length` samples of the notes; whatever still rings at the end is cut, so give room.
[[nodiscard]] Played playNotes(const std::vector<TuneNote>& notes, const Instruments& instruments,
                               std::size_t length);

}  // namespace sounds
