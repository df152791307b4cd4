/*
 * Reads the sound table into SoundLine records, one text line at a time. A bad line becomes an
 * error naming file and line while reading goes on, so one pass reports all faulty lines and still
 * returns the good ones. The pieces are split as views into the text and copied into strings, so
 * the result does not depend on the text staying alive.
 */
#include "SoundTable.h"

#include <fstream>
#include <iterator>
#include <set>

#include "TextFields.h"

namespace sounds {
namespace {

constexpr std::size_t kColumns = 4;

// Returns an empty string on success, otherwise the reason; on failure the record may be half
// filled and the caller drops it.
std::string parseLine(std::string_view line, SoundLine& sound) {
    const std::vector<std::string_view> columns = splitOn(line, '\t');
    if (columns.size() != kColumns) {
        return "expected " + std::to_string(kColumns) + " tab-separated columns, found " +
               std::to_string(columns.size());
    }
    sound.name = columns[0];
    sound.kind = columns[1];
    sound.source = columns[3];
    if (sound.name.empty() || sound.source.empty()) return "an empty name or source";
    // The name is later joined to the output folder, so it must not lead into another directory or
    // make a hidden file.
    if (sound.name.find('/') != std::string::npos || sound.name.starts_with('.')) {
        return "\"" + sound.name + "\" is not a bare file name";
    }
    if (sound.kind != "effect" && sound.kind != "tune" && sound.kind != "voice") {
        return "unknown kind \"" + sound.kind + "\" (effect, tune or voice)";
    }
    if (columns[2] != "-") {
        for (std::string_view word : splitWords(columns[2])) {
            const std::size_t equals = word.find('=');
            // "level=0.5" gives key "level" and value "0.5". For the flag "loop" the position is
            // npos, so substr takes the whole word as key and the value is empty.
            std::string key(word.substr(0, equals));
            if (sound.settings.contains(key)) return "setting \"" + key + "\" given twice";
            sound.settings[key] = equals == std::string_view::npos ? "" : word.substr(equals + 1);
        }
    }
    sound.text = line;
    return {};
}

}  // namespace

SoundTable parseSoundTable(std::string_view text, std::string_view fileName) {
    SoundTable table;
    std::set<std::string, std::less<>> names;
    int lineNumber = 0;
    for (std::string_view line : splitOn(text, '\n')) {
        // Counted before the skip below, so blank and comment lines keep the numbers true to the
        // file.
        ++lineNumber;
        if (line.empty() || line.starts_with('#')) continue;
        SoundLine sound;
        sound.lineNumber = lineNumber;
        std::string failed = parseLine(line, sound);
        // A name is recorded only when its line parsed, so a faulty line does not block a later
        // one of the same name. Among good lines the first wins.
        if (failed.empty() && !names.insert(sound.name).second)
            failed = "\"" + sound.name + "\" again";
        if (!failed.empty()) {
            table.errors.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " +
                                   failed);
            continue;
        }
        table.lines.push_back(std::move(sound));
    }
    return table;
}

SoundTable readSoundTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SoundTable table;
        table.errors.push_back(file.string() + ": cannot read it");
        return table;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseSoundTable(text, file.filename().string());
}

}  // namespace sounds
