#pragma once
// The asset manifest lists every asset file name the game uses, one line each, with what a
// stand-in for it should look like: the art itself is not shipped, so a missing picture is
// drawn from its line (see StandInArt.h) at the size the real one has, and sizes decide
// every bounding box and touch target. Sounds, particle descriptions and fonts have lines
// too, so the manifest is the one list of the game's asset names.
//
// The file is UTF-8 text, one entry per line, up to seven tab-separated columns (the label
// and the drawing may be left off; a drawing with no label leaves the label field empty);
// blank lines and lines starting with '#' are skipped:
//
//   name  width  height  shape  colour  label  drawing
//
//   name    the file name exactly as the game writes it (blanks and odd spellings included)
//   width   pixels, 1..kMaxSide; 0 for a sound, particle or font
//   height  as width
//   shape   rect, roundrect, ellipse, circle (inscribed), triangle (apex down, like a hint
//           arrow at rest), star, heart, cross (a plus), none (fully transparent); or the
//           kind of a non-image asset: sound, particle, font
//   colour  #RRGGBB or #RRGGBBAA (straight alpha); "-" for a sound, particle or font
//   label   printable ASCII, at most kMaxLabelLength characters, drawn on the stand-in
//   drawing svg:FILE or svg:FILE?key=value&key=value: the SVG under assets/art/ the build
//           renders at width x height into the generated pack, each {{key}} in its text
//           replaced by the value first, so one drawing serves several names. FILE is a
//           relative path of letters, digits and _ - . / ending in .svg, never going up
//           with ".."; keys are letters, digits and _; values are letters, digits and
//           # . , _ - (so a value cannot add markup to the drawing). Pictures only.
//
// A malformed line is logged once ("RENDER: manifest line 12: why") and skipped, the rest
// still reads; of two lines with the same name the first wins and the second is logged.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

enum class StandInShape {
    Rect,
    RoundRect,
    Ellipse,
    Circle,
    Triangle,
    Star,
    Heart,
    Cross,
    None,
    // Kinds of assets that are not pictures: listed, never drawn.
    Sound,
    Particle,
    Font,
};

// Where a picture's drawn art comes from (see the drawing column above).
struct ManifestDrawing {
    std::string file;                                         // relative to assets/art/
    std::vector<std::pair<std::string, std::string>> values;  // key, value; in written order

    bool empty() const { return file.empty(); }
    bool operator==(const ManifestDrawing&) const = default;
};

struct ManifestEntry {
    std::string name;
    int width = 0;
    int height = 0;
    StandInShape shape = StandInShape::None;
    Color4B colour;  // straight (not premultiplied) alpha
    std::string label;
    ManifestDrawing drawing;  // empty when the picture is a stand-in only
    int line = 0;             // where it was read, for messages

    bool isPicture() const { return shape < StandInShape::Sound; }
};

class AssetManifest {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxLabelLength = 64;
    static constexpr std::size_t kMaxDrawingLength = 512;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr const char* kFileName = "manifest.tsv";

    // Reads manifest text; every malformed or duplicate line is logged and skipped.
    static AssetManifest parse(std::string_view text);
    // Reads a manifest file; nothing (and a log line) when it cannot be read or is too big.
    [[nodiscard]] static std::optional<AssetManifest> load(const std::filesystem::path& file);
    // Reads kFileName from the asset pack's directory; empty (and a log line) when missing.
    static AssetManifest loadFromPack();

    const ManifestEntry* find(std::string_view name) const;  // null when the name has no line
    std::size_t size() const { return entries_.size(); }
    const std::map<std::string, ManifestEntry, std::less<>>& entries() const { return entries_; }

    static std::string_view shapeName(StandInShape shape);  // as the file writes it

private:
    std::map<std::string, ManifestEntry, std::less<>> entries_;
};

}  // namespace engine
