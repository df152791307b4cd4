// The sound-effect half of the audio engine.
#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

void traceEffect(const char* verb, uint32_t id) {
    trace("effect", formatText("%s %u", verb, static_cast<unsigned>(id)));
}

void traceEffectFile(const char* verb, std::string_view file) {
    // A string_view need not end in a null, so its length goes along as the precision.
    trace("effect", formatText("%s \"%.*s\"", verb, static_cast<int>(file.size()), file.data()));
}

}  // namespace

uint32_t AudioEngine::playEffect(std::string_view file, bool loop) {
    pump();
    const uint32_t id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 is never an id, even after 2^32 plays
    trace("effect", formatText("play %u \"%.*s\" loop=%d", static_cast<unsigned>(id),
                               static_cast<int>(file.size()), file.data(), loop ? 1 : 0));
    EffectVoice effect;
    effect.id = id;
    effect.sound = cache_.request(file, loop ? SoundUse::Loop : SoundUse::Once);
    effect.loop = loop;
    // The mixer's frame count is the clock by which settleEffects judges how late a slow decode
    // came.
    effect.playedAt = mixer_.framesRendered();
    if (effect.sound->state == SoundCache::Sound::State::Loading) {
        effect.waiting = true;
    } else if (!startEffect(effect)) {
        // Nothing is kept for this id, so later calls with it find no effect and do nothing.
        return id;
    }
    effects_.push_back(std::move(effect));
    return id;
}

// A sound that failed plays as silence: of length 0, over at once, or a silent loop.
bool AudioEngine::startEffect(EffectVoice& effect) {
    // The result says whether the entry belongs in effects_, not whether it is heard: a silent
    // loop stays so its id remains valid. The entry passed in must not lie in effects_ yet, since
    // making room may erase from that vector.
    effect.waiting = false;
    if (effect.sound->state != SoundCache::Sound::State::Ready) return effect.loop;
    if (!makeRoomForEffect()) {
        log("AUDIO: too many looping effects at once; \"%s\" is not heard",
            effect.sound->name.c_str());
        return effect.loop;
    }
    // The voice gets a bare pointer, so the entry holds on to the samples while it plays. The
    // pause flag goes along because the effect may have been paused while it was still loading.
    effect.pcm = effect.sound->pcm;
    startVoice(effect.id, AudioBus::Effects, effect.pcm.get(), effect.loop, effect.paused);
    return true;
}

// The effects waiting for this sound start now, as the newest ones. A short one-shot that
// would come in well after its moment (a click after the tap) is dropped instead.
void AudioEngine::settleEffects(const Sound& sound) {
    // Multiplied before dividing, as 15 / 100 alone is 0 in whole numbers; at 44100 Hz this makes
    // 6615 frames.
    constexpr uint64_t kTooLateFrames = kMixSampleRate * 15 / 100;  // 0.15 s
    constexpr std::size_t kShortFrames = kMixSampleRate;            // 1 s
    // Moved out before any of them starts: startEffect may erase an older effect and the loop
    // below appends, either of which would upset a walk over effects_ itself.
    std::vector<EffectVoice> starting;
    std::erase_if(effects_, [&](EffectVoice& e) {
        if (!e.waiting || e.sound != sound) return false;
        starting.push_back(std::move(e));
        return true;
    });
    for (EffectVoice& effect : starting) {
        const uint64_t late = mixer_.framesRendered() - effect.playedAt;
        // Loops and sounds of a second or more still start late, from their beginning. A failed
        // sound skips this test and is left to startEffect, which keeps it only if it loops.
        if (!effect.loop && sound->state == SoundCache::Sound::State::Ready &&
            late > kTooLateFrames && sound->pcm->frames() < kShortFrames) {
            log("AUDIO: \"%s\" was decoded %.2f s after its play; not played", sound->name.c_str(),
                static_cast<double>(late) / kMixSampleRate);
            continue;
        }
        if (startEffect(effect)) effects_.push_back(std::move(effect));
    }
}

// The oldest one-shot effect gives way; loops are kept, their ids are held by the game.
bool AudioEngine::makeRoomForEffect() {
    // Only entries holding samples count against the limit; those still loading and silent loops
    // take no voice.
    const auto voiced = std::count_if(effects_.begin(), effects_.end(),
                                      [](const EffectVoice& e) { return e.pcm != nullptr; });
    if (static_cast<std::size_t>(voiced) < kMaxEffectVoices) return true;
    // Effects are appended as they start, and waiting ones move to the back when they settle, so
    // the first match has been playing longest.
    auto oldest = std::find_if(effects_.begin(), effects_.end(),
                               [](const EffectVoice& e) { return e.pcm && !e.loop; });
    if (oldest == effects_.end()) return false;
    stopEffectVoice(*oldest);
    effects_.erase(oldest);
    return true;
}

AudioEngine::EffectVoice* AudioEngine::findEffect(uint32_t id) {
    auto found = std::find_if(effects_.begin(), effects_.end(),
                              [id](const EffectVoice& e) { return e.id == id; });
    return found == effects_.end() ? nullptr : &*found;
}

void AudioEngine::stopEffectVoice(EffectVoice& effect) {
    // The samples are handed over with the stop rather than released here. An entry without them
    // has no voice to stop.
    if (effect.pcm) stopVoice(effect.id, std::move(effect.pcm));
}

void AudioEngine::setEffectPaused(EffectVoice& effect, bool paused) {
    // Cleared even when the state stays the same: pausing one effect by id after a pause-all makes
    // the pause its own, and resume-all then leaves it paused.
    effect.pausedByAll = false;
    if (effect.paused == paused) return;
    effect.paused = paused;
    // Without a voice the flag alone is kept, and startEffect passes it on once the sound is
    // loaded.
    if (!effect.pcm) return;
    const auto kind = paused ? MixerCommand::Kind::Pause : MixerCommand::Kind::Resume;
    send({.kind = kind, .voice = effect.id});
}

void AudioEngine::pauseEffect(uint32_t id) {
    pump();
    traceEffect("pause", id);
    if (EffectVoice* effect = findEffect(id)) setEffectPaused(*effect, true);
}

void AudioEngine::pauseAllEffects() {
    pump();
    trace("effect", "pause-all");
    for (EffectVoice& effect : effects_) {
        if (effect.paused) continue;  // paused on its own: stays so after resume-all
        setEffectPaused(effect, true);
        // Set after the call, because setEffectPaused clears it.
        effect.pausedByAll = true;
    }
}

void AudioEngine::resumeEffect(uint32_t id) {
    pump();
    traceEffect("resume", id);
    if (EffectVoice* effect = findEffect(id)) setEffectPaused(*effect, false);
}

void AudioEngine::resumeAllEffects() {
    pump();
    trace("effect", "resume-all");
    for (EffectVoice& effect : effects_) {
        if (effect.pausedByAll) setEffectPaused(effect, false);
    }
}

void AudioEngine::stopEffect(uint32_t id) {
    pump();
    traceEffect("stop", id);
    auto found = std::find_if(effects_.begin(), effects_.end(),
                              [id](const EffectVoice& e) { return e.id == id; });
    // An effect still loading is erased as well, so settleEffects no longer finds it and it does
    // not start later.
    if (found == effects_.end()) return;
    stopEffectVoice(*found);
    effects_.erase(found);
}

void AudioEngine::stopAllEffects() {
    pump();
    trace("effect", "stop-all");
    for (EffectVoice& effect : effects_)
        stopEffectVoice(effect);
    // Cleared only after the loop, which needs each entry's id and samples to stop its voice.
    effects_.clear();
}

bool AudioEngine::hasEffect(uint32_t id) {
    pump();
    // True also for an effect still loading and for a loop that plays as silence, since both have
    // an entry.
    return findEffect(id) != nullptr;
}

bool AudioEngine::isEffectPaused(uint32_t id) {
    pump();
    const EffectVoice* effect = findEffect(id);
    // An unknown id reads as not paused.
    return effect && effect->paused;
}

void AudioEngine::preloadEffect(std::string_view file) {
    pump();
    traceEffectFile("preload", file);
    (void)cache_.request(file, SoundUse::Once);
}

// Neither pumps nor traces, unlike preloadEffect, and takes the loop flag because a loop is
// resampled differently from a one-shot.
void AudioEngine::prefetch(std::string_view file, bool loop) {
    (void)cache_.prefetch(file, loop ? SoundUse::Loop : SoundUse::Once);
}

void AudioEngine::unloadEffect(std::string_view file) {
    pump();
    traceEffectFile("unload", file);
    // Only the cache is told: effects_ is left alone, so no voice is stopped here.
    cache_.drop(file);
}

}  // namespace engine
