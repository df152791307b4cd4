/*
 * Reads the text form of a BMFont description into page names, glyphs and kerning pairs. parse
 * cuts the text into lines, splitLine turns each into a tag with key=value pairs, and the tag
 * picks the code that fills the font. Bad or missing numbers fall back or are clamped and do not
 * fail the file by themselves; finish, run after the last line, decides whether the result is
 * usable. readFile and load differ in where the bytes come from, and both hand on parse to read
 * them.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "FileBytes.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"

namespace engine {
namespace {

constexpr std::string_view kBinaryMagic = "BMF";
constexpr char32_t kLastCodePoint = 0x10FFFF;

// One line of the file: a tag and its key=value pairs, values unquoted.
struct Line {
    // Tag and pairs are views into the text being parsed, so a Line must not outlive it.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    std::optional<std::string_view> text(std::string_view key) const {
        // A key that is given twice yields its first value.
        for (const auto& [k, v] : pairs) {
            if (k == key) return v;
        }
        return std::nullopt;
    }
    // The key's whole number clamped into [low, high]; the fallback when missing or not a
    // number. Lists like "padding=1,1,1,1" give their first number.
    int number(std::string_view key, int fallback, int low, int high) const {
        const std::optional<std::string_view> value = text(key);
        if (!value) return fallback;
        std::string_view digits = *value;
        // from_chars accepts a leading '-' but not a '+'.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        long long parsed = 0;
        const auto [stop, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        if (stop == digits.data()) return fallback;
        // On overflow from_chars leaves parsed at 0, so the sign picks the bound. Text without
        // digits has already returned above, which also makes front() valid here.
        if (error == std::errc::result_out_of_range) parsed = digits.front() == '-' ? low : high;
        return static_cast<int>(std::clamp<long long>(parsed, low, high));
    }
};

bool isSpace(char c) {
    // The '\r' takes care of CRLF files, as parse cuts lines at '\n' alone.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view skipSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// Splits "char id=32 face="Some Font"" into its tag and pairs. A quote runs to the next
// quote, or to the end of the line when it is never closed.
Line splitLine(std::string_view text) {
    Line line;
    text = skipSpaces(text);
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    line.tag = text.substr(0, end);
    text.remove_prefix(end);
    while (!(text = skipSpaces(text)).empty()) {
        std::size_t keyEnd = 0;
        // No space may stand before the '=': in "x = 5" the key x ends at the space and is skipped
        // as having no value.
        while (keyEnd < text.size() && !isSpace(text[keyEnd]) && text[keyEnd] != '=')
            ++keyEnd;
        const std::string_view key = text.substr(0, keyEnd);
        text.remove_prefix(keyEnd);
        if (text.empty() || text.front() != '=') {
            if (keyEnd == 0) text.remove_prefix(1);  // a stray character: step over it
            continue;                                // a key without a value is skipped
        }
        text.remove_prefix(1);
        std::string_view value;
        if (!text.empty() && text.front() == '"') {
            text.remove_prefix(1);
            const std::size_t close = std::min(text.find('"'), text.size());
            value = text.substr(0, close);
            text.remove_prefix(std::min(close + 1, text.size()));
        } else {
            std::size_t valueEnd = 0;
            while (valueEnd < text.size() && !isSpace(text[valueEnd]))
                ++valueEnd;
            value = text.substr(0, valueEnd);
            text.remove_prefix(valueEnd);
        }
        line.pairs.emplace_back(key, value);
    }
    return line;
}

void readCommon(const Line& line, BitmapFont& font) {
    constexpr int kMax = BitmapFont::kMaxCoordinate;
    // The current value is the fallback, so a second "common" line changes only the keys it gives.
    font.lineHeight = line.number("lineHeight", font.lineHeight, 0, kMax);
    font.base = line.number("base", font.base, 0, kMax);
    font.scaleW = line.number("scaleW", font.scaleW, 0, kMax);
    font.scaleH = line.number("scaleH", font.scaleH, 0, kMax);
}

void readPage(const Line& line, BitmapFont& font) {
    // The upper bound is one past the last valid id, so an id that is too large becomes a value
    // the test below rejects and does not land on the last page. A missing or negative one becomes
    // -1.
    const int id = line.number("id", -1, -1, BitmapFont::kMaxPages);
    const std::optional<std::string_view> file = line.text("file");
    if (id < 0 || id >= BitmapFont::kMaxPages || !file || file->empty()) return;
    // Ids may come in any order. Gaps are filled with empty names, which finish treats as pages
    // without an image.
    if (font.pages.size() <= static_cast<std::size_t>(id)) font.pages.resize(id + 1);
    font.pages[static_cast<std::size_t>(id)] = std::string(*file);
}

// Keeps the span [start, start + length) inside [0, limit].
void clampSpan(int& start, int& length, int limit) {
    // start goes first, since the room left for length depends on it. With a limit of 256, start
    // 250 and length 20 become 250 and 6; start 300 becomes 256 with length 0.
    start = std::clamp(start, 0, limit);
    length = std::clamp(length, 0, limit - start);
}

void readChar(const Line& line, BitmapFont& font) {
    constexpr int kMax = BitmapFont::kMaxCoordinate;
    const int id = line.number("id", -1, -1, static_cast<int>(kLastCodePoint) + 1);
    // As with pages, an id that is too large was clamped to one past the last code point and is
    // dropped here. 0xD800 to 0xDFFF are surrogates, not characters.
    if (id < 0 || id > static_cast<int>(kLastCodePoint) || (id >= 0xD800 && id <= 0xDFFF)) return;
    BitmapGlyph glyph;
    glyph.x = line.number("x", 0, 0, kMax);
    glyph.y = line.number("y", 0, 0, kMax);
    glyph.width = line.number("width", 0, 0, kMax);
    glyph.height = line.number("height", 0, 0, kMax);
    glyph.xOffset = line.number("xoffset", 0, -kMax, kMax);
    glyph.yOffset = line.number("yoffset", 0, -kMax, kMax);
    glyph.xAdvance = line.number("xadvance", 0, -kMax, kMax);
    glyph.page = line.number("page", 0, 0, BitmapFont::kMaxPages - 1);
    glyph.channel = line.number("chnl", 15, 0, 15);
    // A later line for the same id replaces the glyph.
    font.glyphs[static_cast<char32_t>(id)] = glyph;
}

void readKerning(const Line& line, BitmapFont& font) {
    constexpr int kMaxId = static_cast<int>(kLastCodePoint);
    const int first = line.number("first", -1, -1, kMaxId);
    const int second = line.number("second", -1, -1, kMaxId);
    if (first < 0 || second < 0) return;
    const int amount =
        line.number("amount", 0, -BitmapFont::kMaxCoordinate, BitmapFont::kMaxCoordinate);
    const uint64_t key =
        BitmapFont::kerningKey(static_cast<char32_t>(first), static_cast<char32_t>(second));
    // kerning() answers 0 for an absent pair, so a zero need not be stored. It still has to erase,
    // to cancel an earlier line for the same pair.
    if (amount == 0) {
        font.kernings.erase(key);
    } else {
        font.kernings[key] = amount;
    }
}

// Why the font cannot be used, or nothing when it can. Glyphs on a page with no image are
// dropped: nothing could draw them; the rest are kept inside their page.
std::optional<std::string> finish(BitmapFont& font) {
    if (font.lineHeight <= 0) return "no \"common\" line with a lineHeight";
    const auto hasPage = [&font](int page) {
        // readChar keeps page at 0 or above, so the cast cannot wrap.
        return static_cast<std::size_t>(page) < font.pages.size() &&
               !font.pages[static_cast<std::size_t>(page)].empty();
    };
    std::erase_if(font.glyphs, [&](const auto& entry) { return !hasPage(entry.second.page); });
    // Only now is the page size final: "common" may come after the glyphs, or twice.
    for (auto& entry : font.glyphs) {
        BitmapGlyph& glyph = entry.second;
        // With a scale of 0 only the general coordinate limit applies. A glyph cut to zero width
        // or height stays in the map, so its advance remains available.
        clampSpan(glyph.x, glyph.width, font.scaleW > 0 ? font.scaleW : BitmapFont::kMaxCoordinate);
        clampSpan(glyph.y, glyph.height,
                  font.scaleH > 0 ? font.scaleH : BitmapFont::kMaxCoordinate);
    }
    // Tested after the erase, so a font whose glyphs all sat on missing pages is refused too.
    if (font.glyphs.empty()) return "no glyphs on any page";
    return std::nullopt;
}

void logRefusal(std::string_view fileName, std::string_view why) {
    // A string_view need not end in a NUL, so the lengths are passed along.
    log("RENDER: cannot read \"%.*s\": %.*s", static_cast<int>(fileName.size()), fileName.data(),
        static_cast<int>(why.size()), why.data());
}

}  // namespace

std::optional<BitmapFont> BitmapFont::parse(std::string_view text, std::string_view fileName) {
    if (text.size() > kMaxFileBytes) {
        logRefusal(fileName, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    if (text.starts_with(kBinaryMagic)) {
        logRefusal(fileName, "binary BMFont files are not supported; save it as text");
        return std::nullopt;
    }
    BitmapFont font;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const Line line = splitLine(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Tags are matched whole, and others, such as "chars" or "kernings", are ignored. A second
        // "info" line replaces both face and size, even with defaults, unlike a second "common"
        // line.
        if (line.tag == "info") {
            font.face = std::string(line.text("face").value_or(""));
            font.size = line.number("size", 0, -kMaxCoordinate, kMaxCoordinate);
        } else if (line.tag == "common") {
            readCommon(line, font);
        } else if (line.tag == "page") {
            readPage(line, font);
        } else if (line.tag == "char") {
            readChar(line, font);
        } else if (line.tag == "kerning") {
            readKerning(line, font);
        }
    }
    if (const std::optional<std::string> why = finish(font)) {
        logRefusal(fileName, *why);
        return std::nullopt;
    }
    return font;
}

std::optional<BitmapFont> BitmapFont::readFile(const std::filesystem::path& path) {
    return parseFileBytes(readFileBytes(path, kMaxFileBytes), path.filename().string(),
                          &BitmapFont::parse, logRefusal);
}

std::optional<BitmapFont> BitmapFont::load(std::string_view assetName) {
    return parseFileBytes(readAssetBytes(assetName, kMaxFileBytes), assetName, &BitmapFont::parse,
                          logRefusal);
}

// Null when the font has no such glyph. The pointer leads into glyphs, so it must not outlive the
// font.
const BitmapGlyph* BitmapFont::glyph(char32_t code) const {
    const auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto it = kernings.find(kerningKey(first, second));
    return it == kernings.end() ? 0 : it->second;
}

}  // namespace engine
