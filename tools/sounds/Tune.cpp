/*
 * Turns a tune's text into one flat list of timed notes. parseTune splits the text at ';' and
 * hands each piece to parsePart, which walks its words with a clock that starts at 0, so the parts
 * play together, and appends to the shared ParsedTune. A failure travels up as a non-empty string
 * and discards the notes gathered so far.
 */
#include "Tune.h"

#include <algorithm>
#include <optional>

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

// "C#5" into its MIDI key (C4 is 60); nothing when it is not a pitch.
std::optional<int> parsePitch(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    int semitone = letterSemitone(text[0]);
    if (semitone < 0) return std::nullopt;
    text.remove_prefix(1);
    if (text[0] == '#' || text[0] == 'b') {
        semitone += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    // Exactly one octave digit must be left, 0 to 8. C#5 gives 12 * (5 + 1) + 1 = 73, and Cb4
    // gives 59, just below C4.
    if (text.size() != 1 || text[0] < '0' || text[0] > '8') return std::nullopt;
    return 12 * (text[0] - '0' + 1) + semitone;
}

std::optional<int> parseDrum(std::string_view text) {
    if (text == "kick") return kKickKey;
    if (text == "snare") return kSnareKey;
    if (text == "hat") return kClosedHatKey;
    return std::nullopt;
}

// The keys one note word strikes: a pitch, or drums joined by '+'; empty for a rest.
std::optional<std::vector<int>> parseKeys(std::string_view text, TunePart part) {
    // Tested before the part, so "r" is a rest for drums too. The empty list is a valid result,
    // unlike nullopt, which means a bad word.
    if (text == "r") return std::vector<int>{};
    if (part != TunePart::Drums) {
        const std::optional<int> key = parsePitch(text);
        if (!key) return std::nullopt;
        return std::vector<int>{*key};
    }
    std::vector<int> keys;
    for (std::string_view drum : splitOn(text, '+')) {
        const std::optional<int> key = parseDrum(drum);
        if (!key) return std::nullopt;
        keys.push_back(*key);
    }
    return keys;
}

std::optional<TunePart> parsePartName(std::string_view name) {
    if (name == "lead") return TunePart::Lead;
    if (name == "bass") return TunePart::Bass;
    if (name == "drums") return TunePart::Drums;
    return std::nullopt;
}

std::string parsePart(std::string_view text, double beatSeconds, ParsedTune& tune) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.empty()) return "an empty part";
    const std::optional<TunePart> part = parsePartName(words[0]);
    if (!part) return "unknown instrument \"" + std::string(words[0]) + "\"";
    double at = 0.0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "|") continue;  // bar lines, for the reader
        const std::size_t colon = words[i].find(':');
        double beats = 1.0;
        if (colon != std::string_view::npos &&
            (!parseNumber(words[i].substr(colon + 1), beats) || beats <= 0)) {
            return "bad length in \"" + std::string(words[i]) + "\"";
        }
        const std::optional<std::vector<int>> keys = parseKeys(words[i].substr(0, colon), *part);
        if (!keys) {
            return std::string(*part == TunePart::Drums ? "bad drum" : "bad note") + " \"" +
                   std::string(words[i]) + "\"";
        }
        for (int key : *keys)
            tune.notes.push_back({*part, key, at, beats * beatSeconds * kLegato});
        // The clock moves by the full length although the note is held for less: at 120 beats per
        // minute "G5:2" advances 1.0 s and sounds for 0.92 s. It moves once per word, after the
        // key loop, so joined drums share a start and a rest only passes time.
        at += beats * beatSeconds;
    }
    // The clock counts trailing rests, so a part ending in "r" can lengthen the tune past its last
    // note.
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
    // Reached by blank text, which splits into no parts, and by a tune made only of rests.
    if (tune.notes.empty()) tune.error = "no notes";
    return tune;
}

}  // namespace sounds
