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

void AudioEngine::advanceSilentOutput(double seconds) {
    if (sdl_ || !(seconds > 0)) return;  // the device's thread owns the mixer then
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

void AudioEngine::shutdown() {
    sdl_.reset();
    mixer_.clear();
    effects_.clear();
    music_ = MusicTrack{};
    overflow_.clear();
    retired_.clear();
    cache_.clear();
    silentFramesOwed_ = 0;
    silentSink_ = nullptr;  // its owner may not outlive the run that set it
    musicVolume_ = effectsVolume_ = 1.0f;
    mixer_.setVolume(AudioBus::Music, musicVolume_);
    mixer_.setVolume(AudioBus::Effects, effectsVolume_);
    // Ids keep counting: an id handed out before must never name a later effect.
}

void AudioEngine::setMusicVolume(float volume) {
    pump();
    musicVolume_ = clampVolume(volume);
    mixer_.setVolume(AudioBus::Music, musicVolume_);
    trace("volume", formatText("music %g", static_cast<double>(musicVolume_)));
}

void AudioEngine::setEffectsVolume(float volume) {
    pump();
    effectsVolume_ = clampVolume(volume);
    mixer_.setVolume(AudioBus::Effects, effectsVolume_);
    trace("volume", formatText("effects %g", static_cast<double>(effectsVolume_)));
}

// Catches up with the mixer: queued commands, sound data it let go of, voices that ended.
void AudioEngine::pump() {
    while (!overflow_.empty() && mixer_.trySend(overflow_.front()))
        overflow_.pop_front();
    const uint64_t applied = mixer_.appliedSequence();
    std::erase_if(retired_, [applied](const Retired& r) { return r.sequence <= applied; });
    while (std::optional<uint64_t> voice = mixer_.takeEnded())
        voiceEnded(*voice);
}

void AudioEngine::send(MixerCommand command) {
    command.sequence = nextSequence_++;
    // Order matters (a stop must not overtake its start), so once one waits all wait.
    if (!overflow_.empty() || !mixer_.trySend(command)) overflow_.push_back(command);
}

void AudioEngine::startVoice(uint64_t voice, AudioBus bus, const PcmData* pcm, bool loop) {
    send({.kind = MixerCommand::Kind::Start, .bus = bus, .loop = loop, .voice = voice, .pcm = pcm});
}

// The data stays alive until the mixer has applied the stop: it may be mid-block on it.
void AudioEngine::stopVoice(uint64_t voice, std::shared_ptr<const PcmData> pcm) {
    send({.kind = MixerCommand::Kind::Stop, .voice = voice});
    retired_.push_back({nextSequence_ - 1, std::move(pcm)});
}

void AudioEngine::voiceEnded(uint64_t voice) {
    if (voice == music_.voice) {
        music_.voice = 0;
        music_.state = MusicState::Over;
        return;
    }
    // A report for a voice stopped meanwhile matches nothing and is dropped.
    std::erase_if(effects_, [voice](const EffectVoice& e) { return e.pcm && e.id == voice; });
}

}  // namespace engine
