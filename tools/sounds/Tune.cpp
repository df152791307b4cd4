#include "Tune.h"

#include <algorithm>
#include <cmath>

#include "Recipe.h"
#include "TextFields.h"

namespace sounds {
namespace {

constexpr double kLegato = 0.92;  // of a note's beats it sounds, so repeated notes part

// Semitones above C of a pitch letter, or -1.
int letterSemitone(char letter) {
    constexpr std::string_view kLetters = "CDEFGAB";
    constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    const std::size_t at = kLetters.find(letter);
    return at == std::string_view::npos ? -1 : kSemitones[at];
}

// "C#5" into its frequency; false when it is not a pitch.
bool parsePitch(std::string_view text, double& hz) {
    if (text.size() < 2) return false;
    int semitone = letterSemitone(text[0]);
    if (semitone < 0) return false;
    text.remove_prefix(1);
    if (text[0] == '#' || text[0] == 'b') {
        semitone += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    if (text.size() != 1 || text[0] < '0' || text[0] > '8') return false;
    const int midi = 12 * (text[0] - '0' + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// The instrument's layers for one note.
void addNote(std::vector<Layer>& layers, std::string_view instrument, double hz, double at,
             double seconds) {
    Layer layer;
    layer.startHz = layer.endHz = hz;
    layer.at = at;
    layer.seconds = seconds;
    layer.envelope.kind = EnvelopeKind::Decay;
    if (instrument == "lead") {
        layer.wave = Wave::Square;
        layer.gain = 0.22;
        layer.lowPassHz = 3500;
        layer.envelope.rate = 2.5;
        layers.push_back(layer);
        layer.wave = Wave::Triangle;
        layer.gain = 0.3;
        layers.push_back(layer);
    } else {
        layer.wave = Wave::Triangle;
        layer.gain = 0.5;
        layer.envelope.rate = 2.0;
        layers.push_back(layer);
    }
}

std::string parsePart(std::string_view text, double beatSeconds, ParsedTune& tune) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.empty()) return "an empty part";
    if (words[0] != "lead" && words[0] != "bass") {
        return "unknown instrument \"" + std::string(words[0]) + "\"";
    }
    double at = 0.0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "|") continue;  // bar lines, for the reader
        const std::size_t colon = words[i].find(':');
        const std::string_view pitch = words[i].substr(0, colon);
        double beats = 1.0;
        if (colon != std::string_view::npos &&
            (!parseNumber(words[i].substr(colon + 1), beats) || beats <= 0)) {
            return "bad length in \"" + std::string(words[i]) + "\"";
        }
        double hz = 0;
        if (pitch != "r" && !parsePitch(pitch, hz)) {
            return "bad note \"" + std::string(words[i]) + "\"";
        }
        if (pitch != "r") addNote(tune.layers, words[0], hz, at, beats * beatSeconds * kLegato);
        at += beats * beatSeconds;
    }
    tune.seconds = std::max(tune.seconds, at);
    return {};
}

}  // namespace

ParsedTune parseTune(std::string_view text, double beatsPerMinute) {
    ParsedTune tune;
    if (beatsPerMinute <= 0) {
        tune.error = "the tempo must be above 0";
        return tune;
    }
    for (std::string_view part : splitOn(text, ';')) {
        if (std::string failed = parsePart(part, 60.0 / beatsPerMinute, tune); !failed.empty()) {
            tune = {};
            tune.error = std::move(failed);
            return tune;
        }
    }
    if (tune.layers.empty()) tune.error = "no notes";
    return tune;
}

}  // namespace sounds
