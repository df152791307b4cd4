#pragma once
// Decoded sound in the one format the mixer works in: interleaved stereo 32-bit float at
// 44.1 kHz. Once made it is never changed, so the engine thread and the audio callback can
// share it without locks; it is held by shared pointers and freed on the engine thread.

#include <cstddef>
#include <vector>

namespace engine {

inline constexpr int kMixSampleRate = 44100;
inline constexpr int kMixChannels = 2;

struct PcmData {
    std::vector<float> samples;  // left, right, left, right, ...

    std::size_t frames() const { return samples.size() / kMixChannels; }  // one per channel pair
    double seconds() const { return static_cast<double>(frames()) / kMixSampleRate; }
};

}  // namespace engine
