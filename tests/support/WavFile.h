#pragma once
// Small WAV files written by tests: PCM at any rate and channel count, each sample given as
// sample(frame, channel) from -1 to 1 (at 16 bits, n / 32768 comes back exactly).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace enginetest {

struct WavFormat {
    int rate = 44100;
    int channels = 2;
    int bits = 16;               // 16, or 8 (unsigned, as WAV has it)
    bool lengthUnknown = false;  // sizes of 0xFFFFFFFF, as a stream written live says
};

inline void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i)));
}

// What a sample becomes at 16 bits.
inline int16_t toSixteenBits(double value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 32767.0 / 32768) * 32768));
}

template <class Sample>
void writeWav(const std::filesystem::path& path, const WavFormat& format, std::size_t frames,
              Sample sample) {
    std::ofstream out(path, std::ios::binary);
    const int bytes = format.bits / 8;
    const auto dataBytes = static_cast<uint32_t>(
        frames * static_cast<std::size_t>(format.channels) * static_cast<std::size_t>(bytes));
    out.write("RIFF", 4);
    putLittleEndian(out, format.lengthUnknown ? 0xFFFFFFFFu : 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, static_cast<uint32_t>(format.channels), 2);
    putLittleEndian(out, static_cast<uint32_t>(format.rate), 4);
    putLittleEndian(out, static_cast<uint32_t>(format.rate * format.channels * bytes), 4);
    putLittleEndian(out, static_cast<uint32_t>(format.channels * bytes), 2);
    putLittleEndian(out, static_cast<uint32_t>(format.bits), 2);
    out.write("data", 4);
    putLittleEndian(out, format.lengthUnknown ? 0xFFFFFFFFu : dataBytes, 4);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < format.channels; ++channel) {
            const auto value = static_cast<double>(sample(frame, channel));
            if (format.bits == 8) {
                out.put(static_cast<char>(std::lround(std::clamp(value, -1.0, 127.0 / 128) * 128) +
                                          128));
            } else {
                putLittleEndian(out, static_cast<uint16_t>(toSixteenBits(value)), 2);
            }
        }
    }
}

}  // namespace enginetest
