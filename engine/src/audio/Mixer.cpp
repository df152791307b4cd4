#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Mixer::trySend(const MixerCommand& command) {
    return commands_.tryPush(command);
}

std::optional<uint64_t> Mixer::takeEnded() {
    return ended_.tryPop();
}

uint64_t Mixer::appliedSequence() const {
    return applied_.load(std::memory_order_acquire);
}

void Mixer::setVolume(AudioBus bus, float volume) {
    (bus == AudioBus::Music ? musicVolume_ : effectsVolume_)
        .store(volume, std::memory_order_relaxed);
}

float Mixer::volume(AudioBus bus) const {
    return (bus == AudioBus::Music ? musicVolume_ : effectsVolume_).load(std::memory_order_relaxed);
}

float Mixer::lastPeak() const {
    return peak_.load(std::memory_order_relaxed);
}

void Mixer::render(float* out, std::size_t frames) {
    applyCommands();
    std::fill(out, out + frames * kMixChannels, 0.0f);
    const float music = musicVolume_.load(std::memory_order_relaxed);
    const float effects = effectsVolume_.load(std::memory_order_relaxed);
    for (Voice& voice : voices_) {
        if (voice.key == 0 || voice.paused || voice.ended) continue;
        mixVoice(voice, out, frames, voice.bus == AudioBus::Music ? music : effects);
    }
    reportEnded();
    finishBlock(out, frames);
}

void Mixer::clear() {
    while (commands_.tryPop()) {
    }
    while (ended_.tryPop()) {
    }
    voices_.fill(Voice{});
    peak_.store(0.0f, std::memory_order_relaxed);
}

void Mixer::applyCommands() {
    while (std::optional<MixerCommand> command = commands_.tryPop()) {
        apply(*command);
        applied_.store(command->sequence, std::memory_order_release);
    }
}

void Mixer::apply(const MixerCommand& command) {
    if (command.kind == MixerCommand::Kind::Start) {
        start(command);
        return;
    }
    Voice* voice = find(command.voice);
    if (!voice) return;  // it ended on its own in the meantime
    switch (command.kind) {
        case MixerCommand::Kind::Stop:
            *voice = Voice{};  // a pending end report goes too: the engine forgot the voice
            break;
        case MixerCommand::Kind::Pause:
            voice->paused = true;
            break;
        case MixerCommand::Kind::Resume:
            voice->paused = false;
            break;
        case MixerCommand::Kind::Start:
            break;
    }
}

void Mixer::start(const MixerCommand& command) {
    auto free = std::find_if(voices_.begin(), voices_.end(),
                             [](const Voice& voice) { return voice.key == 0; });
    if (free == voices_.end() || !command.pcm) {
        // The engine keeps within the table; should it not, the voice ends unheard.
        (void)ended_.tryPush(command.voice);
        return;
    }
    *free = Voice{command.voice, command.pcm, 0, command.bus, command.loop, false, false};
}

Mixer::Voice* Mixer::find(uint64_t key) {
    for (Voice& voice : voices_) {
        if (voice.key == key) return &voice;
    }
    return nullptr;
}

// A full queue only delays the report to the next block; the voice stays silent meanwhile.
void Mixer::reportEnded() {
    for (Voice& voice : voices_) {
        if (voice.key != 0 && voice.ended && ended_.tryPush(voice.key)) voice = Voice{};
    }
}

void Mixer::mixVoice(Voice& voice, float* out, std::size_t frames, float volume) {
    const std::size_t length = voice.pcm->frames();
    if (length == 0) {
        voice.ended = !voice.loop;  // a silent loop plays nothing until it is stopped
        return;
    }
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t chunk = std::min(frames - done, length - voice.position);
        const float* source = voice.pcm->samples.data() + voice.position * kMixChannels;
        float* target = out + done * kMixChannels;
        for (std::size_t i = 0; i < chunk * kMixChannels; ++i)
            target[i] += source[i] * volume;
        done += chunk;
        voice.position += chunk;
        if (voice.position == length) {
            if (!voice.loop) {
                voice.ended = true;
                return;
            }
            voice.position = 0;
        }
    }
}

// Hard clipping keeps a pile of loud effects from wrapping around in the device format.
void Mixer::finishBlock(float* out, std::size_t frames) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < frames * kMixChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    peak_.store(peak, std::memory_order_relaxed);
}

}  // namespace engine
