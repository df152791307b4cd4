/*
 * Parses the text form of a sound into layers, split at semicolons. parseRecipe gives each part to
 * parseLayer, which reads the source, then the frequency and length by position, and hands the
 * remaining words to applyKeyword. Helpers write straight into the Layer and may leave it half
 * filled on failure. That does no harm, because parseRecipe drops all layers at the first error.
 */
#include "Recipe.h"

#include <charconv>
#include <cmath>

#include "TextFields.h"

namespace sounds {
namespace {

constexpr double kDefaultHighPassHz = 2000.0;
constexpr double kDefaultLowPassHz = 1000.0;
constexpr double kHighestHz = 20000.0;
constexpr double kLongestSeconds = 600.0;
constexpr double kMostTimes = 10000.0;

bool parseWave(std::string_view word, Wave& wave) {
    if (word == "sine")
        wave = Wave::Sine;
    else if (word == "square")
        wave = Wave::Square;
    else if (word == "triangle")
        wave = Wave::Triangle;
    else if (word == "saw")
        wave = Wave::Saw;
    else if (word == "noise")
        wave = Wave::Noise;
    else
        return false;
    return true;
}

// "a:b:c" into exactly `count` numbers.
bool parseNumbers(std::string_view text, std::vector<double>& numbers, std::size_t count) {
    // Cleared first because applyKeyword passes in a vector of its own. Too few and too many parts
    // both fail: 1:2:3 is refused where four are wanted.
    numbers.clear();
    for (std::string_view part : splitOn(text, ':')) {
        double value = 0;
        if (!parseNumber(part, value)) return false;
        numbers.push_back(value);
    }
    return numbers.size() == count;
}

// Reads 440 as a steady tone with equal start and end, and 880->440 as a sweep. A missing half, as
// in ->440, fails as an empty number, and both ends must be above zero.
bool parseFrequency(std::string_view word, Layer& layer) {
    const std::size_t arrow = word.find("->");
    if (arrow == std::string_view::npos) {
        if (!parseNumber(word, layer.startHz)) return false;
        layer.endHz = layer.startHz;
    } else if (!parseNumber(word.substr(0, arrow), layer.startHz) ||
               !parseNumber(word.substr(arrow + 2), layer.endHz)) {
        return false;
    }
    return layer.startHz > 0 && layer.endHz > 0;
}

// One "key" or "key=value" word; false when it is not one the grammar knows.
bool applyKeyword(std::string_view word, Layer& layer) {
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? "" : word.substr(equals + 1);
    // Tells hp from hp=. The first is bare and takes the default; the second has an empty value,
    // which parseNumber refuses.
    const bool bare = equals == std::string_view::npos;
    std::vector<double> numbers;
    double number = 0;
    if (key == "decay") {
        layer.envelope.kind = EnvelopeKind::Decay;
        // A bare decay leaves the rate as the layer already had it.
        return bare || (parseNumber(value, layer.envelope.rate) && layer.envelope.rate > 0);
    }
    // With a value, as in flat=1, this is passed over and the word is refused at the end of the
    // chain.
    if (key == "flat" && bare) {
        layer.envelope.kind = EnvelopeKind::Flat;
        return true;
    }
    if (key == "adsr" && parseNumbers(value, numbers, 4)) {
        layer.envelope = {EnvelopeKind::Adsr, 0, numbers[0], numbers[1], numbers[2], numbers[3]};
        return numbers[0] > 0 && numbers[1] > 0 && numbers[3] > 0;
    }
    if (key == "trem" && parseNumbers(value, numbers, 2)) {
        layer.tremoloHz = numbers[0];
        layer.tremoloDepth = numbers[1];
        return numbers[0] > 0 && numbers[1] >= 0 && numbers[1] <= 1;
    }
    if (key == "hp" || key == "lp") {
        double& cutoff = key == "hp" ? layer.highPassHz : layer.lowPassHz;
        // The default goes in first and a given value replaces it, so hp means 2000 Hz and lp=500
        // means 500 Hz.
        cutoff = key == "hp" ? kDefaultHighPassHz : kDefaultLowPassHz;
        return bare || (parseNumber(value, cutoff) && cutoff > 0);
    }
    // The keys left all need a number of zero or more. An adsr or trem with the wrong number of
    // parts also falls through to here and ends up refused.
    if (bare || !parseNumber(value, number) || number < 0) return false;
    if (key == "at")
        layer.at = number;
    else if (key == "gain")
        layer.gain = number;
    else if (key == "every")
        layer.every = number;
    else if (key == "times" && number >= 1 && number <= kMostTimes &&
             number == std::floor(number)) {
        layer.times = static_cast<int>(number);
    } else
        return false;
    return true;
}

// Bounds that keep every sample index and repetition count well within range.
std::string outOfRange(const Layer& layer) {
    if (layer.startHz > kHighestHz || layer.endHz > kHighestHz) return "a frequency above 20000 Hz";
    if (layer.seconds > kLongestSeconds || layer.at > kLongestSeconds ||
        layer.every > kLongestSeconds) {
        return "a time above " + std::to_string(static_cast<int>(kLongestSeconds)) + " s";
    }
    return {};
}

std::string parseLayer(std::string_view text, Layer& layer) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.empty()) return "an empty layer";
    if (!parseWave(words[0], layer.wave)) return "unknown source \"" + std::string(words[0]) + "\"";
    int positional = 0;
    const int needed = layer.wave == Wave::Noise ? 1 : 2;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // The last positional word is the length for every source, so for noise this branch is
        // taken at once.
        if (positional < needed && positional + 1 == needed) {
            if (word == "*") {
                layer.seconds = kToTheEnd;
            } else if (!parseNumber(word, layer.seconds) || layer.seconds <= 0) {
                return "bad length \"" + std::string(word) + "\"";
            }
            ++positional;
        } else if (positional < needed) {
            if (!parseFrequency(word, layer)) return "bad frequency \"" + std::string(word) + "\"";
            ++positional;
        } else if (!applyKeyword(word, layer)) {
            return "bad word \"" + std::string(word) + "\"";
        }
    }
    if (positional < needed) return "\"" + std::string(text) + "\" lacks its frequency or length";
    // Checked after the last word, since a keyword may still set at or every.
    return outOfRange(layer);
}

}  // namespace

// The whole text must be one number, so 12x fails, as does a leading plus or space. from_chars
// also accepts inf and nan, which the last test turns away, and it ignores the locale.
bool parseNumber(std::string_view text, double& number) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    return failure == std::errc() && stop == end && std::isfinite(number);
}

ParsedLayers parseRecipe(std::string_view text) {
    ParsedLayers parsed;
    for (std::string_view part : splitOn(text, ';')) {
        // A new Layer for each part, so no setting carries over from the one before.
        Layer layer;
        if (std::string failed = parseLayer(part, layer); !failed.empty()) {
            parsed.error = std::move(failed);
            parsed.layers.clear();
            return parsed;
        }
        parsed.layers.push_back(layer);
    }
    if (parsed.layers.empty()) parsed.error = "no layers";
    return parsed;
}

}  // namespace sounds
