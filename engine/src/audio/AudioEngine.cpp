#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "audio/SdlAudioOutput.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

// The silent output mixes in blocks like a device would; a frame of 1/60 s is one block.
constexpr std::size_t kSilentBlockFrames = 2048;

float clampVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;  // NaN would poison every mixed sample
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

AudioEngine::AudioEngine() : silentBlock_(kSilentBlockFrames * kMixChannels) {}

AudioEngine::~AudioEngine() {
    sdl_.reset();
}

void AudioEngine::useSilentOutput() {
    sdl_.reset();  // closing the device waits for its callback to return
    silentFramesOwed_ = 0;
}

bool AudioEngine::useSdlOutput() {
    if (sdl_) return true;
    auto output = std::make_unique<SdlAudioOutput>(mixer_);
    if (!output->open()) return false;
    sdl_ = std::move(output);
    return true;
}

void AudioEngine::advance(double seconds) {
    if (sdl_) {
        pump();  // the device's thread owns the mixer
        return;
    }
    cache_.waitForDecoding();
    pump();
    settle();
    if (!(seconds > 0)) return;
    silentFramesOwed_ += seconds * kMixSampleRate;
    // A hair of slack: 1/60 s is 735 frames exactly, but its binary sum may fall short.
    auto frames = static_cast<std::size_t>(silentFramesOwed_ + 1e-6);
    silentFramesOwed_ = std::max(0.0, silentFramesOwed_ - static_cast<double>(frames));
    // Everything asked for before this frame applies to all of it, even past the queue's size.
    while (!overflow_.empty()) {
        pump();
        mixer_.render(silentBlock_.data(), 0);
    }
    while (frames > 0) {
        const std::size_t block = std::min(frames, kSilentBlockFrames);
        mixer_.render(silentBlock_.data(), block);
        if (silentSink_) silentSink_(silentBlock_.data(), block);
        frames -= block;
    }
    pump();
}

void AudioEngine::recordSilentOutput(MixedBlockSink sink) {
    silentSink_ = std::move(sink);
}

float AudioEngine::outputPeak() const {
    return mixer_.lastPeak();
}

void AudioEngine::holdDecoding(bool held) {
    cache_.holdDecoding(held);
}

void AudioEngine::shutdown() {
    sdl_.reset();
    mixer_.clear();
    effects_.clear();
    music_ = MusicTrack{};
    overflow_.clear();
    retired_.clear();
    cache_.clear();
    cache_.holdDecoding(false);
    silentFramesOwed_ = 0;
    silentSink_ = nullptr;  // its owner may not outlive the run that set it
    musicVolume_ = effectsVolume_ = 1.0f;
    // Ids keep counting: an id handed out before must never name a later effect.
}

void AudioEngine::setMusicVolume(float volume) {
    pump();
    musicVolume_ = clampVolume(volume);
    setVolume(AudioBus::Music, musicVolume_);
    trace("volume", formatText("music %g", static_cast<double>(musicVolume_)));
}

void AudioEngine::setEffectsVolume(float volume) {
    pump();
    effectsVolume_ = clampVolume(volume);
    setVolume(AudioBus::Effects, effectsVolume_);
    trace("volume", formatText("effects %g", static_cast<double>(effectsVolume_)));
}

void AudioEngine::setVolume(AudioBus bus, float volume) {
    send({.kind = MixerCommand::Kind::Volume, .bus = bus, .volume = volume});
}

// Catches up with the mixer: queued commands, voices that are over. With the device, also
// what the decoder finished; the silent output does that once a frame, so runs repeat.
void AudioEngine::pump() {
    while (!overflow_.empty() && mixer_.trySend(overflow_.front()))
        overflow_.pop_front();
    while (std::optional<uint64_t> voice = mixer_.takeFinished())
        voiceFinished(*voice);
    if (sdl_) settle();
}

void AudioEngine::send(const MixerCommand& command) {
    // Order matters (a stop must not overtake its start), so once one waits all wait.
    if (!overflow_.empty() || !mixer_.trySend(command)) overflow_.push_back(command);
}

void AudioEngine::startVoice(uint64_t voice, AudioBus bus, const PcmData* pcm, bool loop,
                             bool paused) {
    send({.kind = MixerCommand::Kind::Start,
          .bus = bus,
          .loop = loop,
          .paused = paused,
          .voice = voice,
          .pcm = pcm});
}

// The data stays alive until the mixer reports the voice over: it fades out first.
void AudioEngine::stopVoice(uint64_t voice, std::shared_ptr<const PcmData> pcm) {
    send({.kind = MixerCommand::Kind::Stop, .voice = voice});
    retired_.push_back({voice, std::move(pcm)});
}

void AudioEngine::voiceFinished(uint64_t voice) {
    if (auto retired = std::find_if(retired_.begin(), retired_.end(),
                                    [voice](const Retired& r) { return r.voice == voice; });
        retired != retired_.end()) {
        retired_.erase(retired);
        return;
    }
    if (voice == music_.voice) {
        music_.voice = 0;
        music_.state = MusicState::Over;
        return;
    }
    std::erase_if(effects_, [voice](const EffectVoice& e) { return e.pcm && e.id == voice; });
}

void AudioEngine::settle() {
    for (const Sound& sound : cache_.collect()) {
        settleMusic(sound);
        settleEffects(sound);
    }
}

}  // namespace engine
