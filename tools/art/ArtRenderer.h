#pragma once
// Renders every manifest line that names a drawing into the generated pack, one RGBA PNG
// per line at exactly the line's size. An index in the pack remembers each picture's
// source fingerprint, so only what changed is rendered again, and pictures whose line no
// longer names a drawing are taken away (they would otherwise hide the stand-in).

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct ArtPaths {
    std::filesystem::path manifest;  // assets/manifest.tsv
    std::filesystem::path art;       // assets/art/, where drawing files are relative to
    std::filesystem::path output;    // the generated pack
};

struct ArtReport {
    int drawn = 0;
    int unchanged = 0;
    std::vector<std::string> errors;  // one line each, naming the file and the reason
};

inline constexpr const char* kIndexFileName = "art-index.tsv";

ArtReport renderArt(const ArtPaths& paths);
// The command line: --manifest FILE --art DIR --out DIR. Prints the summary to out and
// every error to err; returns the process's exit code.
int runRenderArt(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace art
