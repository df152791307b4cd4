/*
 * Turns a list of tune notes into a mono buffer by driving FluidSynth directly. A note becomes an
 * on and an off event at sample positions; playNotes walks the sorted events, renders the audio up
 * to each one and only then sends it to the synthesizer. The sound font is loaded first, then the
 * programs are chosen, then rendering starts. Failures come back as text in the result's error,
 * with no samples.
 */
#include "SoundFontPlayer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sounds {
namespace {

constexpr const char* kSoundFont = ZUV_GM_SOUND_FONT;
constexpr const char* kSoundFontPackage = "timgm6mb-soundfont";

constexpr int kLeadChannel = 0;
constexpr int kBassChannel = 1;
constexpr int kDrumChannel = 9;  // General MIDI's channel 10
constexpr int kLeadVelocity = 96;
constexpr int kBassVelocity = 100;
constexpr int kKickVelocity = 80;
constexpr int kDrumVelocity = 68;
constexpr int kHatVelocity = 48;   // hats sit behind the beat, not on top of the tune
constexpr int kBlockSamples = 64;  // FluidSynth's own block: events start on its boundaries

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

// The position counts samples from the start of the tune; offs carry velocity 0, which is not sent
// on.
struct Event {
    std::size_t sample;
    bool on;
    int channel, key, velocity;
};

int channelOf(TunePart part) {
    switch (part) {
        case TunePart::Lead:
            return kLeadChannel;
        case TunePart::Bass:
            return kBassChannel;
        case TunePart::Drums:
            return kDrumChannel;
    }
    // Reached only by a value outside the enumeration, which then plays as lead.
    return kLeadChannel;
}

int velocityOf(const TuneNote& note) {
    switch (note.part) {
        case TunePart::Lead:
            return kLeadVelocity;
        case TunePart::Bass:
            return kBassVelocity;
        case TunePart::Drums:
            // On the drum channel the key selects the instrument, so loudness is chosen by key:
            // kick 80, closed hat 48, other drums 68.
            return note.key == kKickKey        ? kKickVelocity
                   : note.key == kClosedHatKey ? kHatVelocity
                                               : kDrumVelocity;
    }
    return kLeadVelocity;
}

std::size_t sampleAt(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Note ons and offs in time order; at one instant the offs go first, so a note struck
// again is not silenced by its own previous release.
std::vector<Event> eventsOf(const std::vector<TuneNote>& notes) {
    std::vector<Event> events;
    for (const TuneNote& note : notes) {
        const int channel = channelOf(note.part);
        events.push_back({sampleAt(note.at), true, channel, note.key, velocityOf(note)});
        events.push_back({sampleAt(note.at + note.seconds), false, channel, note.key, 0});
    }
    // A key held from 0 s to 0.5 s and struck again at 0.5 s yields on, off, on. Events that tie
    // on both sample and kind keep the order of the notes, because the sort is stable.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on);
    });
    return events;
}

// The settings every render uses: nothing depends on the machine or on the clock.
std::unique_ptr<fluid_settings_t, SettingsDeleter> fixedSettings() {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) return nullptr;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    // One core keeps FluidSynth from spreading its voices over extra rendering threads.
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    // Locking sample data in RAM serves real-time playback; an offline render has no need of it.
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    return settings;
}

// Renders samples [from, to) into the mono buffer, averaging the two channels.
void renderSpan(fluid_synth_t* synth, Samples& out, std::size_t from, std::size_t to,
                std::vector<float>& left, std::vector<float>& right) {
    // Steps are no longer than the scratch buffers: with 64 samples each, a span of 150 is written
    // as 64, 64 and 22. Nothing is rendered when from is not below to.
    while (from < to) {
        const std::size_t count = std::min<std::size_t>(to - from, left.size());
        fluid_synth_write_float(synth, static_cast<int>(count), left.data(), 0, 1, right.data(), 0,
                                1);
        for (std::size_t i = 0; i < count; ++i)
            out[from + i] = 0.5f * (left[i] + right[i]);
        from += count;
    }
}

}  // namespace

Played playNotes(const std::vector<TuneNote>& notes, const Instruments& instruments,
                 std::size_t length) {
    // The library's chatter (missing presets, its own warnings) is not the build's news.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    // Declared before the synth and so destroyed after it: the settings must outlive the synth
    // made from them.
    const auto settings = fixedSettings();
    if (!settings) return {{}, "FluidSynth cannot make its settings"};
    const std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) return {{}, "FluidSynth cannot start"};
    if (fluid_synth_sfload(synth.get(), kSoundFont, 1) == FLUID_FAILED) {
        return {{},
                std::string("cannot load the sound font ") + kSoundFont + " (install " +
                    kSoundFontPackage + ")"};
    }
    // Only the two melodic channels need a program; FluidSynth treats channel 9 as percussion by
    // default.
    fluid_synth_program_change(synth.get(), kLeadChannel, instruments.lead);
    fluid_synth_program_change(synth.get(), kBassChannel, instruments.bass);

    Played played{Samples(length, 0.0f), {}};
    std::vector<float> left(kBlockSamples), right(kBlockSamples);
    std::size_t done = 0;
    for (const Event& event : eventsOf(notes)) {
        // The events are sorted, so everything after this one is out of range too. A note whose
        // off lies there is not released before the buffer ends.
        if (event.sample >= length) break;
        renderSpan(synth.get(), played.samples, done, event.sample, left, right);
        done = std::max(done, event.sample);
        if (event.on)
            fluid_synth_noteon(synth.get(), event.channel, event.key, event.velocity);
        else
            fluid_synth_noteoff(synth.get(), event.channel, event.key);
    }
    // Renders what follows the last event, including releases and reverb; with no events this call
    // covers the whole buffer.
    renderSpan(synth.get(), played.samples, done, length, left, right);
    return played;
}

}  // namespace sounds
