// The sound decoder on arbitrary file contents (FFmpeg picks the format from the bytes, as
// it does for a real asset): never a crash, a leak or a hang; a failure says why; a sound
// is whole stereo frames, and a looped sound is exactly as long as the same sound once.
// (A sound may come out empty: the mixer plays an empty sound as silence.)

#include <cstddef>
#include <cstdint>

#include "ScratchFile.h"
#include "engine/audio/AudioDecoder.h"

namespace {
// Resampling a long sound a second time for its loop costs more than it finds.
constexpr std::size_t kMaxLoopFrames = 1 << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile file("sound.m4a");
    file.write(data, size);
    const engine::DecodedAudio once = engine::decodeAudioFile(file.path(), engine::SoundUse::Once);
    if (!once) {
        if (once.error.empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    const engine::PcmData& sound = *once.data;
    if (sound.samples.size() % engine::kMixChannels != 0) __builtin_trap();
    if (!once.resampled || sound.frames() > kMaxLoopFrames) return 0;
    const engine::DecodedAudio loop = engine::decodeAudioFile(file.path(), engine::SoundUse::Loop);
    if (!loop || loop.data->samples.size() != sound.samples.size()) __builtin_trap();
    return 0;
}
