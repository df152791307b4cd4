#include "audio/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// About 23 ms a block: short enough that a click follows the tap, long enough not to starve.
constexpr Uint16 kBlockFrames = 1024;

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AUDIO: cannot start SDL audio: %s", SDL_GetError());
        return false;
    }
    audioStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kMixSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kMixChannels;
    wanted.samples = kBlockFrames;
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the device wants, so the callback always
    // gets the mixer's own format.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        log("AUDIO: cannot open the audio device: %s", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::fill(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kMixChannels);
    output->mixer_.render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
