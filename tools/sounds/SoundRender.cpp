// Rendering one table line into samples: the settings each kind knows, loops and levels.
#include <algorithm>
#include <cmath>
#include <set>

#include "Recipe.h"
#include "SeamlessLoop.h"
#include "SoundFontPlayer.h"
#include "SoundMaker.h"
#include "Tune.h"
#include "Voice.h"

namespace sounds {
namespace {

// The default peaks differ by kind, so speech comes out above effects and effects above tunes
// unless a line sets its own level.
constexpr float kEffectPeak = 0.7f;
constexpr float kTunePeak = 0.6f;
constexpr float kVoicePeak = 0.85f;
constexpr double kLongestSeconds = 60.0;

// Typed access to one line's settings. The getters return a usable fallback and note the problem
// in error instead of stopping, so a renderer can read several settings and check error once,
// before it uses the values. The line is held by reference and must outlive this object.
struct Settings {
    const SoundLine& line;
    std::string error;

    bool has(std::string_view key) const { return line.settings.contains(key); }
    double number(std::string_view key, double fallback) {
        const auto found = line.settings.find(key);
        // A missing setting is no error; the kind's default applies.
        if (found == line.settings.end()) return fallback;
        double value = 0;
        if (!parseNumber(found->second, value)) {
            error = "setting \"" + std::string(key) + "\" needs a number";
            return fallback;
        }
        return value;
    }
    // The peak a mix is scaled to: above 0, and at most full scale so nothing clips.
    double level(double fallback) {
        const double peak = number("level", fallback);
        // The range is checked only while no error is set, so an earlier message is not replaced
        // by this one.
        if (error.empty() && (peak <= 0 || peak > 1)) error = "level must be above 0 and at most 1";
        return peak;
    }
    std::string word(std::string_view key, std::string fallback) const {
        const auto found = line.settings.find(key);
        return found == line.settings.end() ? fallback : found->second;
    }
    // False, with the error set, when a setting is not one the kind knows.
    bool onlyKnown(const std::set<std::string_view>& known) {
        // Refusing unknown keys turns a misspelt setting into an error instead of a silently used
        // default.
        for (const auto& [key, value] : line.settings) {
            if (!known.contains(key)) {
                error = "\"" + key + "\" is not a setting of " + line.kind + " lines";
                return false;
            }
        }
        return true;
    }
};

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Mixes the layers over `seconds`; a loop gets its seam tail rendered and folded back in.
Rendered mixLayers(const std::vector<Layer>& layers, double seconds, bool loop, float peak) {
    // The upper bound also limits how much memory a mistyped length can claim.
    if (seconds <= 0 || seconds > kLongestSeconds) {
        return {{},
                "a length within 0.." + std::to_string(static_cast<int>(kLongestSeconds)) +
                    " s is needed"};
    }
    const std::size_t period = samplesFor(seconds);
    // A loop is rendered longer than its period by the seam, which joinSeamlessly uses up again;
    // the result is exactly the period either way.
    Samples mix(period + (loop ? seamSamples() : 0), 0.0f);
    for (std::size_t i = 0; i < layers.size(); ++i)
        addLayer(mix, layers[i], static_cast<std::uint32_t>(i + 1));
    // Scaling comes after the join, since the crossfade can change the loudest sample.
    if (loop) mix = joinSeamlessly(mix, period);
    normalizePeak(mix, peak);
    return {std::move(mix), {}};
}

Rendered renderEffect(Settings& settings) {
    if (!settings.onlyKnown({"loop", "len", "level"})) return {{}, settings.error};
    const ParsedLayers parsed = parseRecipe(settings.line.source);
    if (!parsed.error.empty()) return {{}, parsed.error};
    const bool loop = settings.has("loop");
    // The natural length of the layers is no reliable period for a loop, so the line has to state
    // one.
    if (loop && !settings.has("len")) return {{}, "a loop needs len= (its period in seconds)"};
    // The default length is the end of the last layer to finish. A layer that runs to the end
    // counts as 0, so a recipe made only of such layers needs len= or mixLayers refuses it.
    double natural = 0;
    for (const Layer& layer : parsed.layers)
        natural = std::max(natural, layerEnd(layer));
    const double seconds = settings.number("len", natural);
    const double level = settings.level(kEffectPeak);
    if (!settings.error.empty()) return {{}, settings.error};
    return mixLayers(parsed.layers, seconds, loop, static_cast<float>(level));
}

// A General MIDI program number from the settings, within 0..127.
int program(Settings& settings, std::string_view key, int fallback) {
    // A whole number is required: 33 passes, 33.5 differs from its floor and is refused. On an
    // error the fallback is returned, which keeps the cast within range.
    const double number = settings.number(key, fallback);
    if (settings.error.empty() &&
        (number < 0 || number > kLastProgram || number != std::floor(number))) {
        settings.error = "\"" + std::string(key) + "\" must be a General MIDI program, 0..127";
    }
    return settings.error.empty() ? static_cast<int>(number) : fallback;
}

Rendered renderTune(Settings& settings) {
    if (!settings.onlyKnown({"loop", "bpm", "level", "lead", "bass"})) return {{}, settings.error};
    // All settings are read before the single error check, so neither the parser nor the
    // synthesizer sees a value from a failed read.
    const double beatsPerMinute = settings.number("bpm", 120);
    const double level = settings.level(kTunePeak);
    Instruments instruments;
    instruments.lead = program(settings, "lead", instruments.lead);
    instruments.bass = program(settings, "bass", instruments.bass);
    if (!settings.error.empty()) return {{}, settings.error};
    const ParsedTune tune = parseTune(settings.line.source, beatsPerMinute);
    if (!tune.error.empty()) return {{}, tune.error};
    const std::size_t period = samplesFor(tune.seconds);
    // Testing the sample count also catches a tune so short that it rounds to no samples.
    if (period == 0 || tune.seconds > kLongestSeconds) {
        return {{},
                "a length within 0.." + std::to_string(static_cast<int>(kLongestSeconds)) +
                    " s is needed"};
    }
    // The tail is rendered for loops and single plays alike. An 8 s tune gives 10 s of samples;
    // with loop, foldTail lays the last 2 s over the head and returns 8 s, without it the full 10
    // s are kept.
    Played played = playNotes(tune.notes, instruments, period + samplesFor(kTuneTailSeconds));
    if (!played.error.empty()) return {{}, played.error};
    if (settings.has("loop")) played.samples = foldTail(played.samples, period);
    // Folding adds samples together and can raise the peak, so the level is set afterwards.
    normalizePeak(played.samples, static_cast<float>(level));
    return {std::move(played.samples), {}};
}

Rendered renderVoice(Settings& settings) {
    if (!settings.onlyKnown({"lang", "variant", "pitch", "speed", "shift", "level"}))
        return {{}, settings.error};
    // The defaults of VoiceSettings serve as fallbacks for the settings the line leaves out.
    VoiceSettings voice;
    voice.language = settings.word("lang", voice.language);
    voice.variant = settings.word("variant", voice.variant);
    const double pitch = settings.number("pitch", voice.pitch);
    const double speed = settings.number("speed", voice.wordsPerMinute);
    voice.shift = settings.number("shift", voice.shift);
    const double level = settings.level(kVoicePeak);
    if (!settings.error.empty()) return {{}, settings.error};
    // Ranges are checked on the doubles, before the casts below drop any fraction: a speed of
    // 120.7 becomes 120.
    if (pitch < 0 || pitch > 99 || speed < 80 || speed > 450) {
        return {{}, "pitch must be within 0..99 and speed within 80..450"};
    }
    voice.pitch = static_cast<int>(pitch);
    voice.wordsPerMinute = static_cast<int>(speed);
    Spoken spoken = speak(settings.line.source, voice);
    if (!spoken.error.empty()) return {{}, spoken.error};
    normalizePeak(spoken.samples, static_cast<float>(level));
    return {std::move(spoken.samples), {}};
}

}  // namespace

// Dispatches on the kind. The table parser already rejects other kinds, so the last return matters
// for a SoundLine built elsewhere.
Rendered renderSound(const SoundLine& line) {
    Settings settings{line, {}};
    if (line.kind == "effect") return renderEffect(settings);
    if (line.kind == "tune") return renderTune(settings);
    if (line.kind == "voice") return renderVoice(settings);
    return {{}, "unknown kind \"" + line.kind + "\""};
}

}  // namespace sounds
