#pragma once
// The sound table (assets/sounds/sounds.tsv): one line per sound file, tab-separated
// name, kind (effect, tune or voice), settings ("key=value" words and flags, or "-") and
// the source (a recipe, a note table or the text to say). '#' starts a comment line.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sounds {

struct SoundLine {
    int lineNumber = 0;
    std::string name;
    std::string kind;
    std::map<std::string, std::string, std::less<>> settings;  // a flag maps to ""
    std::string source;
    std::string text;  // the whole line: what decides whether the file must be made again
};

struct SoundTable {
    std::vector<SoundLine> lines;
    std::vector<std::string> errors;  // "FILE:LINE: what is wrong"
};

[[nodiscard]] SoundTable parseSoundTable(std::string_view text, std::string_view fileName);
[[nodiscard]] SoundTable readSoundTable(const std::filesystem::path& file);

}  // namespace sounds
