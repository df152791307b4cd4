/*
 * Mixes the playing voices into interleaved stereo and passes the sum through the limiter.
 * Commands arrive in one queue and the ids of ended voices leave through another. Each render
 * applies the waiting commands, mixes in chunks, reports the ends, then limits the block and
 * publishes its peak. Voices, bus ramps and the limiter have no lock: they belong to the thread
 * that renders, so clear may only run while no render does.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::size_t busIndex(AudioBus bus) {
    return bus == AudioBus::Music ? 0 : 1;
}

}  // namespace

// Starts from the present value, so a new target in mid-ramp causes no jump. Going from 1 to 0
// over 4 frames gives a step of -0.25; zero frames, or a target already reached, sets the value at
// once.
void Mixer::Ramp::moveTo(float to, std::size_t frames) {
    target = to;
    left = to == value ? 0 : frames;
    step = left == 0 ? 0.0f : (to - value) / static_cast<float>(left);
    if (left == 0) value = to;
}

// Returns the gain before stepping: 1 to 0 over 4 frames yields 1, 0.75, 0.5, 0.25 and then rests
// at 0. The last step assigns the target itself, so rounding cannot spoil the exact comparison
// with 0 that ends a fade.
float Mixer::Ramp::advance() {
    const float now = value;
    if (left > 0 && --left == 0) {
        value = target;
    } else if (left > 0) {
        value += step;
    }
    return now;
}

bool Mixer::trySend(const MixerCommand& command) {
    return commands_.tryPush(command);
}

std::optional<uint64_t> Mixer::takeFinished() {
    return finished_.tryPop();
}

uint64_t Mixer::framesRendered() const {
    return framesRendered_.load(std::memory_order_acquire);
}

float Mixer::lastPeak() const {
    return peak_.load(std::memory_order_relaxed);
}

void Mixer::render(float* out, std::size_t frames) {
    // Commands take effect at the start of a block. This also happens with zero frames, which the
    // silent output uses to work off commands that did not fit the queue.
    applyCommands();
    std::fill(out, out + frames * kMixChannels, 0.0f);
    for (std::size_t done = 0; done < frames; done += kChunkFrames) {
        const std::size_t chunk = std::min(kChunkFrames, frames - done);
        std::array<std::array<float, kChunkFrames>, 2> curves;
        std::array<const float*, 2> bus{};
        std::array<float, 2> level{};
        for (std::size_t b = 0; b < 2; ++b) {
            // Each bus ramp advances once per chunk and its curve is shared by the voices on that
            // bus. The level read here is used only when the bus holds still.
            level[b] = buses_[b].value;
            bus[b] = busGains(buses_[b], curves[b].data(), chunk);
        }
        for (Voice& voice : voices_) {
            if (voice.key == 0 || voice.paused || voice.finished) continue;
            const std::size_t b = busIndex(voice.bus);
            mixVoice(voice, out + done * kMixChannels, chunk, bus[b], level[b]);
        }
    }
    reportFinished();
    limiter_.process(out, frames);
    float peak = 0.0f;
    for (std::size_t i = 0; i < frames * kMixChannels; ++i)
        peak = std::max(peak, std::fabs(out[i]));
    peak_.store(peak, std::memory_order_relaxed);
    framesRendered_.fetch_add(frames, std::memory_order_release);
}

void Mixer::clear() {
    while (commands_.tryPop()) {
    }
    while (finished_.tryPop()) {
    }
    voices_.fill(Voice{});
    buses_.fill(Ramp{});
    limiter_.reset();
    peak_.store(0.0f, std::memory_order_relaxed);
}

void Mixer::applyCommands() {
    while (std::optional<MixerCommand> command = commands_.tryPop())
        apply(*command);
}

void Mixer::apply(const MixerCommand& command) {
    if (command.kind == MixerCommand::Kind::Start) {
        start(command);
        return;
    }
    if (command.kind == MixerCommand::Kind::Volume) {
        // A bus keeps its volume even with no voice on it, so this needs no voice lookup.
        Ramp& bus = buses_[busIndex(command.bus)];
        bus.moveTo(command.volume, kVolumeRampFrames);
        return;
    }
    Voice* voice = find(command.voice);
    if (!voice || voice->finished) return;  // it ended on its own in the meantime
    switch (command.kind) {
        case MixerCommand::Kind::Stop:
            // A stop also replaces a pause whose fade is still running.
            fadeOut(*voice, AfterFade::Stop);
            break;
        case MixerCommand::Kind::Pause:
            // A second pause does not restart the fade, and a pause never overrides a stop.
            if (!voice->paused && voice->after == AfterFade::Nothing)
                fadeOut(*voice, AfterFade::Pause);
            break;
        case MixerCommand::Kind::Resume:
            if (voice->after == AfterFade::Stop) break;  // a stop is for good
            // Clearing the pending action cancels a pause that has not finished fading. The gain
            // climbs from where it stands: at 0.5 it takes half of kFadeFrames.
            voice->paused = false;
            voice->after = AfterFade::Nothing;
            voice->fade.moveTo(1.0f, static_cast<std::size_t>(
                                         std::ceil((1.0f - voice->fade.value) * kFadeFrames)));
            break;
        case MixerCommand::Kind::Start:
        case MixerCommand::Kind::Volume:
            break;
    }
}

// A partly faded voice takes the part of the fade that is left.
void Mixer::fadeOut(Voice& voice, AfterFade after) {
    voice.after = after;
    // Nothing is audible here, so the end state applies at once. A paused voice is skipped by
    // render, and a fade given to it would never run to its end.
    if (voice.paused || voice.fade.value == 0.0f) {
        voice.fade.moveTo(0.0f, 0);
        if (after == AfterFade::Stop)
            voice.finished = true;
        else
            voice.paused = true;
        return;
    }
    voice.fade.moveTo(0.0f, static_cast<std::size_t>(std::ceil(voice.fade.value * kFadeFrames)));
}

void Mixer::start(const MixerCommand& command) {
    Voice* slot = command.pcm ? freeSlot() : nullptr;
    // Missing samples or a full table still produce a finished report, so the engine can let go of
    // the voice.
    if (!slot) {
        // The engine keeps within the table; should it not, the voice ends unheard.
        (void)finished_.tryPush(command.voice);
        return;
    }
    *slot = Voice{};
    slot->key = command.voice;
    slot->pcm = command.pcm;
    slot->bus = command.bus;
    slot->loop = command.loop;
    slot->paused = command.paused;
    // A voice started paused begins at gain 0, so that resuming fades it in; otherwise it starts
    // at full gain.
    slot->fade.moveTo(command.paused ? 0.0f : 1.0f, 0);
}

// A free slot, or else the one fading out after a stop that is quietest by now.
Mixer::Voice* Mixer::freeSlot() {
    Voice* quietest = nullptr;
    for (Voice& voice : voices_) {
        if (voice.key == 0) return &voice;
        if (voice.after == AfterFade::Stop && !voice.finished &&
            (!quietest || voice.fade.value < quietest->fade.value)) {
            quietest = &voice;
        }
    }
    // The replaced voice must be reported before its slot is overwritten, or the engine would keep
    // its samples waiting for an end that never comes. If the report does not fit, the slot is not
    // taken.
    if (!quietest || !finished_.tryPush(quietest->key)) return nullptr;
    return quietest;
}

Mixer::Voice* Mixer::find(uint64_t key) {
    for (Voice& voice : voices_) {
        if (voice.key == key) return &voice;
    }
    return nullptr;
}

// A full queue only delays the report to the next block; the voice stays silent meanwhile.
void Mixer::reportFinished() {
    for (Voice& voice : voices_) {
        if (voice.key != 0 && voice.finished && finished_.tryPush(voice.key)) voice = Voice{};
    }
}

// The bus's gain for each frame of the chunk, or null when it holds still all through.
const float* Mixer::busGains(Ramp& ramp, float* gains, std::size_t frames) {
    if (!ramp.moving()) return nullptr;
    for (std::size_t i = 0; i < frames; ++i)
        gains[i] = ramp.advance();
    return gains;
}

void Mixer::mixVoice(Voice& voice, float* out, std::size_t frames, const float* busGains,
                     float busGain) {
    const std::size_t length = voice.pcm->frames();
    // Without this check an empty loop would never leave the mixing loop below, as each pass would
    // advance by zero frames.
    if (length == 0) {
        voice.finished = !voice.loop;  // a silent loop plays nothing until it is stopped
        return;
    }
    // Per-frame gains only while something moves; a fade's end ends what this chunk plays.
    std::array<float, kChunkFrames> gains;
    const bool still = busGains == nullptr && !voice.fade.moving();
    const float constant = voice.fade.value * busGain;
    std::size_t audible = frames;
    bool faded = false;
    if (!still) {
        for (std::size_t i = 0; i < frames; ++i) {
            gains[i] = voice.fade.advance() * (busGains ? busGains[i] : busGain);
            // If the fade reaches 0 after 10 frames, only those 10 are mixed, and the position
            // stops there too, so a paused voice later resumes right after the last frame heard.
            if (!voice.fade.moving() && voice.fade.value == 0.0f &&
                voice.after != AfterFade::Nothing) {
                audible = i + 1;
                faded = true;
                break;
            }
        }
    }
    std::size_t done = 0;
    while (done < audible) {
        // A piece ends at the chunk's end or the sound's end, whichever is first. With 256 frames
        // to fill and a loop of 1000 frames at position 900, it mixes 100, wraps to 0 and mixes
        // 156.
        const std::size_t chunk = std::min(audible - done, length - voice.position);
        const float* source = voice.pcm->samples.data() + voice.position * kMixChannels;
        float* target = out + done * kMixChannels;
        if (still) {
            for (std::size_t i = 0; i < chunk * kMixChannels; ++i)
                target[i] += source[i] * constant;
        } else {
            for (std::size_t i = 0; i < chunk; ++i) {
                const float gain = gains[done + i];
                target[i * 2] += source[i * 2] * gain;
                target[i * 2 + 1] += source[i * 2 + 1] * gain;
            }
        }
        done += chunk;
        voice.position += chunk;
        if (voice.position == length) {
            // Running out of samples finishes the voice even if a pause was fading in this same
            // chunk.
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            voice.position = 0;
        }
    }
    if (!faded) return;
    if (voice.after == AfterFade::Stop) {
        voice.finished = true;
    } else {
        voice.paused = true;
        // Back to no pending action, since a later pause is ignored while one is set.
        voice.after = AfterFade::Nothing;
    }
}

}  // namespace engine
