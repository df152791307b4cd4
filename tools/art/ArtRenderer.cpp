/*
 * Turns the drawings named in an asset manifest into PNG files in an output folder, redoing only
 * those whose fingerprint changed or whose file is gone. runRenderArt reads the command's options
 * and passes the paths to renderArt, which loads the index of the previous run and goes through
 * the manifest. Each finished picture enters a new index, while errors are collected and the other
 * pictures still get their turn. Dropped pictures are deleted only when there were no errors. The
 * index is written last, so its fingerprints describe files already saved.
 */
#include "ArtRenderer.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "DrawingSource.h"
#include "SvgRasterizer.h"
#include "engine/render/AssetManifest.h"
#include "engine/render/Png.h"

namespace art {
namespace {

using Index = std::map<std::string, std::string, std::less<>>;  // picture name, fingerprint

// A missing index reads as an empty one, so everything is drawn. The last tab splits the line,
// because a fingerprint never holds a tab while a name might; lines without one are skipped.
Index readIndex(const std::filesystem::path& file) {
    Index index;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.rfind('\t');
        if (tab != std::string::npos) index[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return index;
}

// Written beside and renamed over, so an interrupted build never leaves half an index.
std::string writeIndex(const std::filesystem::path& file, const Index& index) {
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const auto& [name, print] : index)
            out << name << '\t' << print << '\n';
        // Flushing brings out errors of buffered writes, such as a full disk, while the old index
        // is still in place.
        if (!out.flush()) return "cannot write \"" + partial.string() + "\"";
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return error ? "cannot write \"" + file.string() + "\": " + error.message() : "";
}

std::string hex(uint64_t value) {
    // Sixteen digits and the terminating zero. Padding keeps the width fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// The picture's name becomes a file name in the pack: it must not lead out of it.
bool isPlainFileName(std::string_view name) {
    // Both kinds of slash are refused on every platform: "a/b.png" fails, "a..b.png" passes.
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

// Renders one line when its fingerprint changed; the error text when it failed.
std::string renderLine(const engine::ManifestEntry& entry, const ArtPaths& paths,
                       const Index& previous, Index& next, ArtReport& report) {
    const std::string line = "manifest line " + std::to_string(entry.line);
    if (!isPlainFileName(entry.name)) return line + ": \"" + entry.name + "\" is not a file name";
    const DrawingSource source = loadDrawing(paths.art, entry.drawing);
    if (!source) return source.error;
    // The size is part of the fingerprint, so the same drawing asked for at another size is
    // rendered again.
    const std::string print = hex(fingerprint(source.svg, entry.width, entry.height));
    const std::filesystem::path target = paths.output / entry.name;
    const auto known = previous.find(entry.name);
    if (known != previous.end() && known->second == print && std::filesystem::exists(target)) {
        // An unchanged picture must enter the new index too, or removeDropped would take it for
        // dropped and delete its file.
        next[entry.name] = print;
        ++report.unchanged;
        return {};
    }
    const Rasterized picture = rasterizeSvg(source.svg, entry.width, entry.height);
    if (!picture) {
        return "\"" + (paths.art / entry.drawing.file).string() + "\" (for " + entry.name +
               "): " + picture.error;
    }
    if (std::optional<std::string> why = engine::savePngFile(*picture.image, target)) {
        return "cannot write \"" + target.string() + "\": " + *why;
    }
    // Recorded only after the file is saved; a picture that failed stays out of `next`, which
    // renderArt relies on.
    next[entry.name] = print;
    ++report.drawn;
    return {};
}

// Deletes the files of names the previous index had and the new one lacks. The names come from a
// file on disk, so they are checked again before being joined to the output path.
void removeDropped(const ArtPaths& paths, const Index& previous, const Index& next) {
    for (const auto& [name, print] : previous) {
        if (next.contains(name) || !isPlainFileName(name)) continue;
        std::error_code ignored;  // already gone is as good as removed
        std::filesystem::remove(paths.output / name, ignored);
    }
}

}  // namespace

ArtReport renderArt(const ArtPaths& paths) {
    ArtReport report;
    const std::optional<engine::AssetManifest> manifest =
        engine::AssetManifest::load(paths.manifest);
    if (!manifest) {
        report.errors.push_back("cannot read \"" + paths.manifest.string() + "\"");
        return report;
    }
    std::error_code error;
    std::filesystem::create_directories(paths.output, error);
    if (error) {
        report.errors.push_back("cannot make \"" + paths.output.string() +
                                "\": " + error.message());
        return report;
    }
    const std::filesystem::path indexFile = paths.output / kIndexFileName;
    const Index previous = readIndex(indexFile);
    Index next;
    for (const auto& [name, entry] : manifest->entries()) {
        // Entries without a drawing are not rendered here; one that had a drawing before is
        // thereby dropped.
        if (entry.drawing.empty()) continue;
        if (std::string why = renderLine(entry, paths, previous, next, report); !why.empty()) {
            report.errors.push_back(std::move(why));
        }
    }
    // After a failure the old pictures stay: the next build renders what is missing.
    if (report.errors.empty()) {
        // Needs a complete `next`: after an error the failed picture is missing from it, and its
        // old file would be deleted.
        removeDropped(paths, previous, next);
    } else {
        // try_emplace leaves new fingerprints alone and marks the other old names "failed", which
        // no 16-digit fingerprint equals. Say a was drawn, b failed and c left the manifest: b and
        // c are marked, and the next run without errors redraws b and, still knowing c, removes
        // it.
        for (const auto& [name, print] : previous)
            next.try_emplace(name, "failed");
    }
    if (std::string why = writeIndex(indexFile, next); !why.empty()) {
        report.errors.push_back(std::move(why));
    }
    return report;
}

// Returns 0 on success, 1 when any picture or the index failed, and 2 when the options are not
// understood.
int runRenderArt(std::span<const std::string_view> arguments, std::ostream& out,
                 std::ostream& err) {
    ArtPaths paths;
    // Options come as name and value pairs, so an odd count is refused before any is read. If an
    // option is repeated, the last value counts.
    bool understood = arguments.size() % 2 == 0;
    for (std::size_t i = 0; understood && i + 1 < arguments.size(); i += 2) {
        const std::string_view option = arguments[i];
        const std::filesystem::path value(arguments[i + 1]);
        if (option == "--manifest") {
            paths.manifest = value;
        } else if (option == "--art") {
            paths.art = value;
        } else if (option == "--out") {
            paths.output = value;
        } else {
            understood = false;
        }
    }
    if (!understood || paths.manifest.empty() || paths.art.empty() || paths.output.empty()) {
        err << "usage: render_art --manifest FILE --art DIR --out DIR\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const ArtReport report = renderArt(paths);
    for (const std::string& error : report.errors)
        err << "art: " << error << '\n';
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // Formatted in a stream of its own, so that fixed and the precision do not stay set on the
    // caller's `out`.
    std::ostringstream summary;
    summary.precision(1);
    summary << std::fixed << "art: " << report.drawn << " drawn, " << report.unchanged
            << " unchanged, " << seconds.count() << " s\n";
    out << summary.str();
    return report.errors.empty() ? 0 : 1;
}

}  // namespace art
