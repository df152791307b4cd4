#pragma once
// The effect recipes of the sound table: layers separated by ';', each a source and its
// shaping in words, e.g. "sine 880->1320 0.08 decay; noise 0.03 hp=3000". The grammar is
// documented at the top of assets/sounds/sounds.tsv.

#include <string>
#include <string_view>
#include <vector>

#include "Synth.h"

namespace sounds {

struct ParsedLayers {
    std::vector<Layer> layers;
    std::string error;  // empty when the text parsed
};

[[nodiscard]] ParsedLayers parseRecipe(std::string_view text);

// A decimal number filling the whole text, or nothing (shared by the table's readers).
[[nodiscard]] bool parseNumber(std::string_view text, double& number);

}  // namespace sounds
