#pragma once
// The SDL audio device as the mixer's render side: SDL's audio thread calls back for each
// block and the mixer fills it. Opening starts the device; destroying closes it, which
// waits for a running callback to return, so the mixer is the engine thread's again.

#include <cstdint>

namespace engine {

class Mixer;

class SdlAudioOutput {
public:
    explicit SdlAudioOutput(Mixer& mixer) : mixer_(mixer) {}
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput();

    [[nodiscard]] bool open();  // false (logged) when there is no usable device

private:
    static void fill(void* self, uint8_t* stream, int bytes);

    Mixer& mixer_;
    uint32_t device_ = 0;        // SDL_AudioDeviceID; 0: not open
    bool audioStarted_ = false;  // this output holds one reference on SDL's audio subsystem
};

}  // namespace engine
