#pragma once
// Loops are rendered a little longer than one period; the extra tail, which is what would
// follow the end, is crossfaded into the head, so the last sample leads into the first as
// smoothly as any two neighbours inside. Tunes instead play their notes once and add what
// rings on past the end (releases, reverb) onto the head, as the next repeat would hear it.

#include <cstddef>

#include "Synth.h"

namespace sounds {

inline constexpr double kSeamSeconds = 0.006;

// How many samples past the period a loop must be rendered with.
std::size_t seamSamples();

// `rendered` holds the period plus seamSamples(); the result is exactly the period.
[[nodiscard]] Samples joinSeamlessly(const Samples& rendered, std::size_t period);

// `rendered` holds the period and its ringing tail, of any length; the tail is added onto
// the head, wrapping round again when it outlasts the period. The result is the period.
[[nodiscard]] Samples foldTail(const Samples& rendered, std::size_t period);

}  // namespace sounds
