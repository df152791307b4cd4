#pragma once
// The synthesizer's building blocks: a layer is one source (a waveform with an optional
// pitch glide, or noise) shaped by an envelope and one-pole filters, placed at a time and
// optionally repeated. An effect is a list of layers mixed into one buffer.

#include <cstdint>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;  // mono, kSampleRate

enum class Wave { Sine, Square, Triangle, Saw, Noise };

enum class EnvelopeKind {
    Fades,  // a few milliseconds in and out, so a layer never starts or stops with a click
    Flat,   // none at all: sustained layers of a loop, which the seam crossfade joins
    Decay,  // exponential fall from a short attack, `rate` e-folds over the layer
    Adsr,
};

struct Envelope {
    EnvelopeKind kind = EnvelopeKind::Fades;
    double rate = 7.0;  // Decay: about -60 dB at the layer's end
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;  // Adsr, in seconds
};

inline constexpr double kToTheEnd = -1.0;  // a layer's length "*": as long as the sound

struct Layer {
    Wave wave = Wave::Sine;
    double startHz = 440.0, endHz = 440.0;  // exponential glide from one to the other
    double seconds = 0.1;
    double at = 0.0;
    double gain = 1.0;
    Envelope envelope;
    double highPassHz = 0.0, lowPassHz = 0.0;  // 0: no filter
    double every = 0.0;                        // repeat period in seconds
    int times = 1;
    double tremoloHz = 0.0, tremoloDepth = 0.0;
};

// Where the layer's last repetition ends, in seconds (a "*" layer counts as 0).
double layerEnd(const Layer& layer);

// Adds the layer into `mix`; `seed` picks its noise, so a render is the same every time.
void addLayer(Samples& mix, const Layer& layer, std::uint32_t seed);

// Scales the buffer so its loudest sample is `peak` (silence stays silence).
void normalizePeak(Samples& samples, float peak);

}  // namespace sounds
