/*
 * Turns a tab-separated listing of assets into entries that can be looked up by name. load reads
 * the whole file and hands it to parse, which cuts it into lines, and readLine builds one entry
 * from the columns of a line. The check and read helpers report through a string: empty means
 * accepted, otherwise it is the reason, which is logged with the line number. A refused line costs
 * only itself, and the first accepted line for a name wins. loadFromPack falls back to an empty
 * manifest, so its callers need no failure path.
 */
#include "engine/render/AssetManifest.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kComment = '#';
constexpr char kSeparator = '\t';
// The five are name, width, height, shape and colour. A line with a drawing must keep the label
// column before it, though that may be empty.
constexpr std::size_t kColumnsWithoutLabel = 5;
constexpr std::size_t kColumnsWithLabel = 6;
constexpr std::size_t kColumnsWithDrawing = 7;
constexpr std::string_view kSvgPrefix = "svg:";
constexpr std::string_view kSvgSuffix = ".svg";
constexpr std::string_view kNoColour = "-";
constexpr std::size_t kMaxQuotedLength = 32;  // of a bad field echoed in a log line
constexpr std::size_t kMaxSizeDigits = 5;     // enough for kMaxSide, short of overflow

struct ShapeWord {
    std::string_view word;
    StandInShape shape;
};

// Read in both directions, by parseShape and shapeName. Matching is exact, so "Rect" is refused.
// Keep the array size equal to the number of rows: a spare element would hold an empty word, which
// an empty shape column would then match.
constexpr std::array<ShapeWord, 12> kShapeWords{{
    {"rect", StandInShape::Rect},
    {"roundrect", StandInShape::RoundRect},
    {"ellipse", StandInShape::Ellipse},
    {"circle", StandInShape::Circle},
    {"triangle", StandInShape::Triangle},
    {"star", StandInShape::Star},
    {"heart", StandInShape::Heart},
    {"cross", StandInShape::Cross},
    {"none", StandInShape::None},
    {"sound", StandInShape::Sound},
    {"particle", StandInShape::Particle},
    {"font", StandInShape::Font},
}};

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}
// Stricter than !isControl: bytes from 0x80 up fail here but pass there, so a name may hold UTF-8
// and a label may not.
bool isPrintableAscii(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

// A field as it may appear in a log line: bounded, and with unprintable bytes replaced, so
// a broken file cannot put control characters into the trace.
std::string echoed(std::string_view field) {
    std::string text = "\"";
    for (std::size_t i = 0; i < field.size() && i < kMaxQuotedLength; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        text += isPrintableAscii(c) ? field[i] : '?';
    }
    if (field.size() > kMaxQuotedLength) text += "...";
    return text + "\"";
}

// Gives one column more than there are tabs: "a\t\tb" yields "a", "" and "b". The views point into
// the text of line and must not outlive it.
std::vector<std::string_view> splitColumns(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find(kSeparator, start);
        columns.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return columns;
}

std::optional<int> parseSize(std::string_view text) {
    // The limit counts leading zeros: "00064" gives 64, "000064" is refused. Five digits reach at
    // most 99999, so the sum below cannot overflow.
    if (text.empty() || text.size() > kMaxSizeDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Without a fourth pair alpha stays 255: "#FF8000" gives 255, 128, 0, 255.
std::optional<Color4B> parseColour(std::string_view text) {
    constexpr std::size_t kRgbLength = 7, kRgbaLength = 9;
    if ((text.size() != kRgbLength && text.size() != kRgbaLength) || text[0] != '#') {
        return std::nullopt;
    }
    std::array<uint8_t, 4> channels{0, 0, 0, 255};
    // Both accepted lengths are odd, so i + 1 stays in range. i runs 1, 3, 5, 7, and (i - 1) / 2
    // maps it to channels 0 to 3.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[(i - 1) / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return Color4B{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<StandInShape> parseShape(std::string_view word) {
    for (const ShapeWord& known : kShapeWords) {
        if (known.word == word) return known.shape;
    }
    return std::nullopt;
}

// One line read into an entry, or the reason it is refused.
struct LineReading {
    std::optional<ManifestEntry> entry;
    std::string why;
};

LineReading refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

std::string checkName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    for (char c : name) {
        if (isControl(static_cast<unsigned char>(c))) return "the name has a control character";
    }
    return {};
}

std::string checkLabel(std::string_view label) {
    if (label.size() > AssetManifest::kMaxLabelLength) {
        return "the label is longer than " + std::to_string(AssetManifest::kMaxLabelLength) +
               " characters";
    }
    for (char c : label) {
        if (!isPrintableAscii(static_cast<unsigned char>(c))) {
            return "the label is not printable ASCII";
        }
    }
    return {};
}

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The file must stay inside assets/art/: relative, no "..", a plain set of characters.
bool isSafeDrawingFile(std::string_view file) {
    if (!file.ends_with(kSvgSuffix) || file.size() == kSvgSuffix.size()) return false;
    if (file.front() == '/' || file.back() == '/') return false;
    for (char c : file) {
        if (!isWordCharacter(c) && c != '-' && c != '.' && c != '/') return false;
    }
    // Walks the parts between slashes, "ui" and "star.svg" for "ui/star.svg". At the last part
    // slash equals the size, so start moves past it and the loop ends. A doubled slash shows up as
    // an empty part.
    std::size_t start = 0;
    while (start <= file.size()) {
        const std::size_t slash = std::min(file.find('/', start), file.size());
        const std::string_view part = file.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Values are pasted into SVG text, so they may not carry markup or quotes.
bool isSafeValue(std::string_view value) {
    for (char c : value) {
        if (!isWordCharacter(c) && c != '#' && c != '.' && c != ',' && c != '-') return false;
    }
    return true;
}

// Adds the pairs of "a=1&b=2" in order. An empty query or a trailing '&' is refused, because it
// leaves a pair with no '='. After a refusal drawing may already hold earlier pairs, so the caller
// has to discard it.
std::string readValues(ManifestDrawing& drawing, std::string_view query) {
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return "parameter " + echoed(pair) + " has no '='";
        const std::string_view key = pair.substr(0, equals);
        // The split is at the first '='; a further one lands in the value, where isSafeValue
        // refuses it.
        const std::string_view value = pair.substr(equals + 1);
        if (key.empty() || !std::all_of(key.begin(), key.end(), isWordCharacter)) {
            return "parameter name " + echoed(key) + " is not letters, digits and _";
        }
        if (!isSafeValue(value)) {
            return "parameter value " + echoed(value) + " is not letters, digits and # . , _ -";
        }
        for (const auto& [known, unused] : drawing.values) {
            if (known == key) return "parameter " + echoed(key) + " is given twice";
        }
        drawing.values.emplace_back(key, value);
        if (amp == std::string_view::npos) return {};
        query.remove_prefix(amp + 1);
    }
}

std::string readDrawing(ManifestEntry& entry, std::string_view text) {
    if (!entry.isPicture()) return "a non-picture takes no drawing";
    if (text.size() > AssetManifest::kMaxDrawingLength) {
        return "the drawing is longer than " + std::to_string(AssetManifest::kMaxDrawingLength) +
               " characters";
    }
    if (!text.starts_with(kSvgPrefix)) {
        return "drawing " + echoed(text) + " is not svg:FILE or svg:FILE?key=value&...";
    }
    text.remove_prefix(kSvgPrefix.size());
    const std::size_t question = text.find('?');
    const std::string_view file = text.substr(0, question);
    if (!isSafeDrawingFile(file)) {
        return "drawing file " + echoed(file) + " is not a relative path to an .svg inside the art";
    }
    // Filled as a local and moved into entry only once everything has passed, so a refusal leaves
    // entry.drawing untouched.
    ManifestDrawing drawing;
    drawing.file = std::string(file);
    if (question != std::string_view::npos) {
        if (std::string why = readValues(drawing, text.substr(question + 1)); !why.empty()) {
            return why;
        }
    }
    entry.drawing = std::move(drawing);
    return {};
}

// Sizes and colour, whose rules depend on whether the entry is a picture.
std::string readLook(ManifestEntry& entry, std::string_view width, std::string_view height,
                     std::string_view colour) {
    const std::optional<int> w = parseSize(width);
    const std::optional<int> h = parseSize(height);
    if (!entry.isPicture()) {
        // An empty optional compares unequal to 0, so text that parseSize could not read is
        // refused here too. On success width, height and colour keep the defaults of the entry.
        if (w != 0 || h != 0) {
            return "a " + std::string(AssetManifest::shapeName(entry.shape)) +
                   " has width and height 0";
        }
        if (colour != kNoColour) return "a non-picture takes the colour \"-\"";
        return {};
    }
    // Checks width, then height, so the message names the first bad one. Past this loop both
    // optionals hold a value, which the dereferences below rely on.
    for (const auto& [value, text, what] :
         {std::tuple{w, width, "width"}, std::tuple{h, height, "height"}}) {
        if (!value || *value < 1 || *value > AssetManifest::kMaxSide) {
            return std::string(what) + " " + echoed(text) + " is not a whole number from 1 to " +
                   std::to_string(AssetManifest::kMaxSide);
        }
    }
    entry.width = *w;
    entry.height = *h;
    const std::optional<Color4B> rgba = parseColour(colour);
    if (!rgba) return "colour " + echoed(colour) + " is not #RRGGBB or #RRGGBBAA";
    entry.colour = *rgba;
    return {};
}

LineReading readLine(std::string_view line, int number) {
    const std::vector<std::string_view> columns = splitColumns(line);
    if (columns.size() < kColumnsWithoutLabel || columns.size() > kColumnsWithDrawing) {
        // The 5 and 7 are written out in this text, so change them together with the column
        // constants.
        return refuse("expected 5 to 7 tab-separated columns, found " +
                      std::to_string(columns.size()));
    }
    ManifestEntry entry;
    entry.line = number;
    if (std::string why = checkName(columns[0]); !why.empty()) return refuse(why);
    entry.name = std::string(columns[0]);
    // Read out of column order, because readLook names entry.shape in its message and so needs it
    // stored first.
    const std::optional<StandInShape> shape = parseShape(columns[3]);
    if (!shape) return refuse("unknown shape " + echoed(columns[3]));
    entry.shape = *shape;
    if (std::string why = readLook(entry, columns[1], columns[2], columns[4]); !why.empty()) {
        return refuse(why);
    }
    if (columns.size() >= kColumnsWithLabel) {
        if (std::string why = checkLabel(columns[5]); !why.empty()) return refuse(why);
        entry.label = std::string(columns[5]);
    }
    // An empty seventh column counts as no drawing, so it is accepted on a non-picture as well.
    if (columns.size() == kColumnsWithDrawing && !columns[6].empty()) {
        if (std::string why = readDrawing(entry, columns[6]); !why.empty()) return refuse(why);
    }
    return {std::move(entry), {}};
}

bool isBlank(std::string_view line) {
    // Also true for an empty line, which parse relies on.
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::string_view AssetManifest::shapeName(StandInShape shape) {
    for (const ShapeWord& known : kShapeWords) {
        if (known.shape == shape) return known.word;
    }
    return "?";
}

AssetManifest AssetManifest::parse(std::string_view text) {
    // Left in place, the mark would hide a leading '#' or become part of the first name.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    AssetManifest manifest;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before any line is skipped, so logged numbers match the file even after blank
        // lines and comments.
        ++number;
        // In a CRLF file the '\r' would otherwise stick to the last column and make its check
        // fail.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // isBlank has to come first, since front() needs a non-empty line. A '#' starts a comment
        // only as the very first character.
        if (isBlank(line) || line.front() == kComment) continue;
        LineReading reading = readLine(line, number);
        if (!reading.entry) {
            log("RENDER: manifest line %d: %s", number, reading.why.c_str());
            continue;
        }
        // Copied before the entry is moved from, since the key and the duplicate message both need
        // it.
        const std::string name = reading.entry->name;
        // An entry that is already there stays, and where then gives its line for the log. Refused
        // lines never get here, so a later line may still supply the name.
        const auto [where, added] = manifest.entries_.try_emplace(name, std::move(*reading.entry));
        if (!added) {
            log("RENDER: manifest line %d: %s is already listed on line %d", number,
                echoed(name).c_str(), where->second.line);
        }
    }
    return manifest;
}

std::optional<AssetManifest> AssetManifest::load(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error) {
        log("RENDER: cannot read manifest \"%s\": %s", file.c_str(), error.message().c_str());
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file is turned away without using
    // that memory.
    if (bytes > kMaxFileBytes) {
        log("RENDER: manifest \"%s\" is larger than %zu bytes", file.c_str(), kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    // read fails unless it delivers the full size, so a file that shrank after file_size is
    // refused. An empty file passes and gives a manifest with no entries.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        log("RENDER: cannot read manifest \"%s\": %s", file.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    return parse(text);
}

AssetManifest AssetManifest::loadFromPack() {
    std::optional<AssetManifest> manifest = load(Assets::instance().packDirectory() / kFileName);
    return manifest ? std::move(*manifest) : AssetManifest{};
}

// Null when the name is not listed. The pointer leads into the manifest's own entry, so it must
// not outlive the manifest.
const ManifestEntry* AssetManifest::find(std::string_view name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace engine
