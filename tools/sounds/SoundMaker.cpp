/*
 * Brings an output folder in line with the sound table while doing as little work as it can. The
 * previous index is read first and compared with a fingerprint of each line; matching lines are
 * carried over, the others are rendered and encoded, and a new index is built along the way.
 * Leftover files are then removed and the index is written last, so it lists only sounds that were
 * made or found in place. One line's failure is reported and does not stop the rest.
 */
#include "SoundMaker.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "AacWriter.h"
#include "engine/platform/Assets.h"

namespace sounds {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the synthesizer or the voices change what a line sounds like, so every
// file is made again though no line changed.
constexpr std::string_view kMakerVersion = "sound-maker 3";

std::string fingerprint(std::string_view line) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::string_view part : {kMakerVersion, std::string_view("\n"), line}) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended, so the hash
        // of UTF-8 text does not depend on whether char is signed.
        for (unsigned char c : part)
            hash = (hash ^ c) * 1099511628211ull;
    }
    std::ostringstream text;
    text << std::hex << hash;
    return text.str();
}

using Index = std::map<std::string, std::string, std::less<>>;  // name -> fingerprint

// A missing index reads as empty, which makes every line count as new. Lines without a tab are
// skipped.
Index readIndex(const fs::path& file) {
    Index index;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) index[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return index;
}

std::string writeIndex(const fs::path& file, const Index& index) {
    const fs::path partial = file.string() + ".part";
    {
        // The stream must be closed before the rename, hence the inner block. Writing to a side
        // file first leaves the old index intact if the write fails.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const auto& [name, print] : index)
            out << print << '\t' << name << '\n';
        if (!out.flush()) return "cannot write " + partial.string();
    }
    std::error_code failed;
    fs::rename(partial, file, failed);
    return failed ? failed.message() : std::string();
}

}  // namespace

MakeReport makeSounds(const fs::path& tablePath, const fs::path& output) {
    MakeReport report;
    SoundTable table = readSoundTable(tablePath);
    report.errors = std::move(table.errors);
    std::error_code ignored;
    fs::create_directories(output, ignored);
    const Index old = readIndex(output / kIndexFileName);
    Index index;
    for (const SoundLine& line : table.lines) {
        const std::string print = fingerprint(line.text);
        const auto known = old.find(line.name);
        // The text alone is not enough: the file itself may have been deleted since the last run.
        if (known != old.end() && known->second == print && fs::exists(output / line.name)) {
            index[line.name] = print;
            ++report.unchanged;
            continue;
        }
        const std::string where = tablePath.filename().string() + ":" +
                                  std::to_string(line.lineNumber) + ": \"" + line.name + "\": ";
        Rendered rendered = renderSound(line);
        if (rendered.error.empty()) rendered.error = writeM4a(output / line.name, rendered.samples);
        if (!rendered.error.empty()) {
            report.errors.push_back(where + rendered.error);
            // A failed line stays out of the new index, so the next run tries it again.
            continue;
        }
        index[line.name] = print;
        ++report.made;
    }
    // A line taken out of the table must not leave its sound behind, hiding the stand-in.
    for (const auto& [name, print] : old) {
        const bool stillListed =
            std::any_of(table.lines.begin(), table.lines.end(),
                        [&](const SoundLine& line) { return line.name == name; });
        // The name comes from the index on disk, so it must pass isSafeName before it is joined to
        // the output path and removed.
        if (!stillListed && engine::Assets::isSafeName(name)) fs::remove(output / name, ignored);
    }
    if (std::string failed = writeIndex(output / kIndexFileName, index); !failed.empty()) {
        report.errors.push_back(failed);
    }
    return report;
}

}  // namespace sounds
