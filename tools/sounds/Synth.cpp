/*
 * Synthesizes layers of waves or noise and adds them into a shared mix buffer. addLayer settles a
 * layer's length and places its repetitions; addOnce then produces each one sample by sample,
 * passing the source through the filters, tremolo, gain and envelope in that order. The mix must
 * have its final size beforehand, because it is never grown and sounds are cut at its end. Since
 * layers simply add up, normalizePeak belongs after the last one.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFadeSeconds = 0.004;

// xorshift32: cheap, and the same numbers on every machine.
struct NoiseSource {
    std::uint32_t state;
    // Xorshift can't leave state 0, which would give a constant, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

double waveAt(Wave wave, double phase) {  // phase in [0, 1)
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back: 0.25 and 0.75 both give 0.
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Noise:
            break;
    }
    return 0.0;
}

double envelopeAt(const Envelope& envelope, double t, double length) {
    // Ramps from 0 to 1 over the first 4 ms and back over the last 4 ms, which avoids clicks at
    // the edges.
    const double edges = std::clamp(std::min(t, length - t) / kFadeSeconds, 0.0, 1.0);
    switch (envelope.kind) {
        case EnvelopeKind::Flat:
            return 1.0;
        case EnvelopeKind::Fades:
            return edges;
        case EnvelopeKind::Decay:
            return std::min(edges, std::min(1.0, t / 0.002)) *
                   std::exp(-envelope.rate * t / length);
        case EnvelopeKind::Adsr:
            break;
    }
    // Zero attack, decay or release skips its branch, so none divides by zero. Release scales
    // whatever level is current: with length 0.5, release 0.1 and sustain 0.6, time 0.45 gives 0.6
    // * 0.5 = 0.3 once the decay is over.
    const double releaseStart = length - envelope.release;
    double level = envelope.sustain;
    if (t < envelope.attack) {
        level = t / envelope.attack;
    } else if (t < envelope.attack + envelope.decay) {
        level = 1.0 - (1.0 - envelope.sustain) * (t - envelope.attack) / envelope.decay;
    }
    if (t > releaseStart) level *= std::max(0.0, (length - t) / envelope.release);
    return level;
}

// One-pole smoothing coefficient for a cutoff frequency.
double onePole(double hz) {
    return 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
}

void addOnce(Samples& mix, const Layer& layer, double start, std::uint32_t seed) {
    const auto first = static_cast<std::size_t>(std::llround(start * kSampleRate));
    if (first >= mix.size()) return;
    const double length = layer.seconds;
    const std::size_t count =
        std::min(mix.size() - first, static_cast<std::size_t>(std::llround(length * kSampleRate)));
    // The defaults switch a filter off: with 1.0 the low-pass state equals the input, and with 0.0
    // the high-pass state stays 0 and subtracts nothing.
    const double lowCoefficient = layer.lowPassHz > 0 ? onePole(layer.lowPassHz) : 1.0;
    const double highCoefficient = layer.highPassHz > 0 ? onePole(layer.highPassHz) : 0.0;
    // The glide is even in pitch, not in hertz: from 880 to 1320 it passes about 1078 at half
    // time. Both frequencies must be above 0 for a pitched wave.
    const double glide = std::log(layer.endHz / layer.startHz);
    NoiseSource noise(seed);
    double phase = 0.0, lowState = 0.0, highState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double value = 0.0;
        if (layer.wave == Wave::Noise) {
            value = noise.next();
        } else {
            value = waveAt(layer.wave, phase);
            // Accumulating the phase keeps the wave continuous while its frequency changes; the
            // next line wraps it into the range waveAt expects.
            phase += layer.startHz * std::exp(glide * std::min(1.0, t / length)) / kSampleRate;
            phase -= std::floor(phase);
        }
        lowState += lowCoefficient * (value - lowState);
        highState += highCoefficient * (lowState - highState);
        value = lowState - highState;
        if (layer.tremoloHz > 0) {
            // The factor starts at 1 and dips to 1 - depth half way through each cycle: a depth of
            // 0.4 swings between 1 and 0.6.
            value *=
                1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * layer.tremoloHz * t));
        }
        mix[first + i] +=
            static_cast<float>(value * layer.gain * envelopeAt(layer.envelope, t, length));
    }
}

}  // namespace

double layerEnd(const Layer& layer) {
    if (layer.seconds == kToTheEnd) return 0.0;
    // Starting at 0.1 s, three times every 0.2 s, 0.05 s each: 0.1 + 0.4 + 0.05 = 0.55 s.
    return layer.at + layer.every * (layer.times - 1) + layer.seconds;
}

void addLayer(Samples& mix, const Layer& layer, std::uint32_t seed) {
    Layer resolved = layer;
    if (resolved.seconds == kToTheEnd) {
        // Only here is the mix length known. A layer that starts at or after the end gets no
        // positive length and is dropped below.
        resolved.seconds = static_cast<double>(mix.size()) / kSampleRate - layer.at;
    }
    if (resolved.seconds <= 0) return;
    for (int repetition = 0; repetition < resolved.times; ++repetition) {
        // Each repetition gets its own seed, so repeated noise bursts differ, yet the same layer
        // and seed always give the same samples.
        addOnce(mix, resolved, resolved.at + resolved.every * repetition,
                seed * 2654435761u + static_cast<std::uint32_t>(repetition) * 40503u + 1u);
    }
}

void normalizePeak(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // Near silence is left alone, since scaling it would divide by almost nothing and blow up
    // rounding noise.
    if (loudest <= 1e-6f) return;
    const float scale = peak / loudest;
    for (float& sample : samples)
        sample *= scale;
}

}  // namespace sounds
