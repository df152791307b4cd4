// TrueType text: the rasterizer draws real coverage, centres lines, reaches Cyrillic and
// (where a CJK face is installed) Japanese through its fallbacks, draws a box for what no
// face has, and falls back to DejaVu Sans for a missing font with one log line per name.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Assets.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "support/TraceLines.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks text rendering by examining pixels rather than stored pictures. Tests render short
// strings through a FontRasterizer, then compare sizes with the font's metrics, measure where the
// ink lies, or compare whole bitmaps to learn which face was used. The fixture fills a folder with
// known fonts, points the global Assets at it and captures the trace, so a fallback shows both as
// pixels and as a log line.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
constexpr float kPixels = 32;
constexpr char32_t kNoFaceHasThis = 0x10FFFD;  // private use, plane 16

// Bounds of the dark pixels. Because they are inclusive, bottom - top is one less than the height
// in rows.
struct InkBox {
    int left = -1, right = -1, top = -1, bottom = -1;  // inclusive; -1 when no ink
    bool empty() const { return left < 0; }
    // Works in pixel indexes, half a pixel below the geometric centre: ink in columns 10 to 19
    // gives 14.5, not 15. The centring checks have tolerance enough for that.
    float centreX() const { return (left + right) / 2.0f; }
};

// Takes rows from fromRow up to but not including toRow, so adjoining text lines can be measured
// without sharing a row.
InkBox inkIn(const CoverageBitmap& bitmap, int fromRow, int toRow) {
    InkBox box;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Only pixels at least about half covered count, so faint antialiased edges do not
            // widen the box.
            if (bitmap.at(x, y) < 128) continue;
            // Left and top must test for -1, since min would keep it; for right and bottom, max
            // replaces the -1 by itself.
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = box.top < 0 ? y : std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

InkBox inkOf(const CoverageBitmap& bitmap) {
    return inkIn(bitmap, 0, bitmap.height);
}

// The asset directories point at a scratch folder holding "GROBOLD.ttf" (DejaVu Sans Bold
// under the game's font name), and the rasterizer starts with nothing open or logged.
class FontRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // The process id keeps test processes running side by side out of each other's folders.
        scratch_ = fs::temp_directory_path() / ("zuv-font-" + std::to_string(::getpid()));
        fs::create_directories(scratch_);
        // Needs the DejaVu fonts installed, as copy_file throws when the source is absent. It
        // would also throw on files left by an aborted run, were it not for overwrite_existing.
        fs::copy_file(kDejaVu / "DejaVuSans-Bold.ttf", scratch_ / "GROBOLD.ttf",
                      fs::copy_options::overwrite_existing);
        std::ofstream(scratch_ / "broken.ttf") << "not a font";
        fs::copy_file(kDejaVu / "DejaVuSans.ttf", scratch_ / "Plain.ttf",
                      fs::copy_options::overwrite_existing);
        // Assets is shared by the whole process, so TearDown puts these directories back for later
        // tests.
        savedUser_ = Assets::instance().userDirectory();
        savedPack_ = Assets::instance().packDirectory();
        Assets::instance().setUserDirectory(scratch_);
        Assets::instance().setPackDirectory({});
        Trace::instance().startCapture();
    }
    void TearDown() override {
        Trace::instance().stopCapture();
        Assets::instance().setUserDirectory(savedUser_);
        Assets::instance().setPackDirectory(savedPack_);
        fs::remove_all(scratch_);
        setLogToStderr(true);
    }
    std::vector<std::string> logged() { return enginetest::tracedLines("log"); }

    // GoogleTest builds a new fixture for each test, so logging once per name starts afresh each
    // time.
    FontRasterizer fonts_;
    fs::path scratch_, savedUser_, savedPack_;
};

TEST_F(FontRasterizerTest, HelloDrawsInkWithinOneLine) {
    const CoverageBitmap bitmap = fonts_.renderText("Hello", "GROBOLD.ttf", kPixels);
    ASSERT_FALSE(bitmap.empty());
    EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width * bitmap.height));
    EXPECT_EQ(bitmap.height, fonts_.metrics("GROBOLD.ttf", kPixels)->lineHeight);
    EXPECT_GT(bitmap.width, bitmap.height);
    const InkBox ink = inkOf(bitmap);
    ASSERT_FALSE(ink.empty());
    // Cap height of a 32 px face is a little over 20 px.
    EXPECT_GT(ink.bottom - ink.top, 18);
    EXPECT_TRUE(logged().empty());
}

TEST_F(FontRasterizerTest, NameWithoutExtensionFindsTheTrueTypeFile) {
    const CoverageBitmap named = fonts_.renderText("Hello", "GROBOLD", kPixels);
    EXPECT_EQ(named.pixels, fonts_.renderText("Hello", "GROBOLD.ttf", kPixels).pixels);
    // Bold, not the regular fallback: a missing font would look different.
    EXPECT_NE(named.pixels, fonts_.renderText("Hello", "Plain.ttf", kPixels).pixels);
    // A missing font would have been logged, so silence shows that both names reached the real
    // file.
    EXPECT_TRUE(logged().empty());
}

TEST_F(FontRasterizerTest, TwoLinesOfDifferentWidthsAreBothCentred) {
    const CoverageBitmap bitmap = fonts_.renderText("WWWWWWWW\nii", "GROBOLD.ttf", kPixels);
    const int lineHeight = fonts_.metrics("GROBOLD.ttf", kPixels)->lineHeight;
    ASSERT_EQ(bitmap.height, 2 * lineHeight);
    const InkBox wide = inkIn(bitmap, 0, lineHeight);
    const InkBox narrow = inkIn(bitmap, lineHeight, bitmap.height);
    ASSERT_FALSE(wide.empty());
    ASSERT_FALSE(narrow.empty());
    EXPECT_LT(narrow.right - narrow.left, (wide.right - wide.left) / 3);
    // The 2.5 leaves room for rounding and for ink that does not sit evenly within a glyph's
    // advance.
    EXPECT_NEAR(wide.centreX(), bitmap.width / 2.0f, 2.5f);
    EXPECT_NEAR(narrow.centreX(), bitmap.width / 2.0f, 2.5f);
}

TEST_F(FontRasterizerTest, CyrillicDrawsLettersNotBoxes) {
    ASSERT_TRUE(fonts_.canDraw(U'Ж', "GROBOLD.ttf"));
    const CoverageBitmap word = fonts_.renderText("Привет", "GROBOLD.ttf", kPixels);
    ASSERT_FALSE(inkOf(word).empty());
    const CoverageBitmap letter = fonts_.renderText("Ж", "GROBOLD.ttf", kPixels);
    // U+10FFFD is drawn as the box, so different pixels show that the letter has a shape of its
    // own.
    const CoverageBitmap box = fonts_.renderText("\U0010FFFD", "GROBOLD.ttf", kPixels);
    EXPECT_NE(letter.pixels, box.pixels);
}

TEST_F(FontRasterizerTest, JapaneseComesFromAnInstalledCjkFace) {
    if (!fonts_.canDraw(U'医', "GROBOLD.ttf")) GTEST_SKIP() << "no CJK face installed";
    const CoverageBitmap kanji = fonts_.renderText("医", "GROBOLD.ttf", kPixels);
    const CoverageBitmap box = fonts_.renderText("\U0010FFFD", "GROBOLD.ttf", kPixels);
    ASSERT_FALSE(inkOf(kanji).empty());
    EXPECT_NE(kanji.pixels, box.pixels);
    // The one line comes from rendering the box, so taking the kanji from a fallback face logs
    // nothing.
    EXPECT_TRUE(logged().size() == 1 && logged()[0].find("U+10FFFD") != std::string::npos);
}

TEST_F(FontRasterizerTest, CharacterNoFaceHasIsABoxLoggedOncePerFont) {
    ASSERT_FALSE(fonts_.canDraw(kNoFaceHasThis, "GROBOLD.ttf"));
    const CoverageBitmap box = fonts_.renderText("\U0010FFFD\U0010FFFD", "GROBOLD.ttf", kPixels);
    EXPECT_FALSE(inkOf(box).empty());
    (void)fonts_.renderText("a\U0010FFFD", "GROBOLD.ttf", kPixels);
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "RENDER: no installed font has U+10FFFD for \"GROBOLD.ttf\"; drawing a box");
}

TEST_F(FontRasterizerTest, MissingOrBrokenFontFallsBackToDejaVuSansLoggedOncePerName) {
    const CoverageBitmap missing = fonts_.renderText("Hello", "Missing.ttf", kPixels);
    (void)fonts_.renderText("Again", "Missing.ttf", kPixels);
    const CoverageBitmap broken = fonts_.renderText("Hello", "broken.ttf", kPixels);
    const CoverageBitmap plain = fonts_.renderText("Hello", "Plain.ttf", kPixels);
    // Plain.ttf is a copy of DejaVu Sans, the face both names should fall back to, so equal pixels
    // identify it.
    EXPECT_EQ(missing.pixels, plain.pixels);
    EXPECT_EQ(broken.pixels, plain.pixels);
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "RENDER: font \"Missing.ttf\" not found; using DejaVu Sans");
    // Searching backwards from position 0 makes this a starts-with test; the FreeType error number
    // that follows is left unchecked.
    EXPECT_EQ(lines[1].rfind("RENDER: font \"broken.ttf\" cannot be opened (FreeType error ", 0),
              0u)
        << lines[1];
}

TEST_F(FontRasterizerTest, PairsAreKerned) {
    const int kern = fonts_.kerning("GROBOLD.ttf", U'A', U'V', kPixels);
    // Without a negative kern for this pair, the width check below would show nothing.
    ASSERT_LT(kern, 0);
    const int pair = fonts_.renderText("AV", "GROBOLD.ttf", kPixels).width;
    const int apart = fonts_.renderText("A", "GROBOLD.ttf", kPixels).width +
                      fonts_.renderText("V", "GROBOLD.ttf", kPixels).width;
    // If each letter alone were 24 wide and the kern -2, the pair could be at most 24 + 24 - 2 + 1
    // = 47. The 1 allows for rounding to whole pixels.
    EXPECT_LE(pair, apart + kern + 1);
}

TEST_F(FontRasterizerTest, SizeScalesTheBitmap) {
    const CoverageBitmap small = fonts_.renderText("Hello", "GROBOLD.ttf", 20);
    const CoverageBitmap large = fonts_.renderText("Hello", "GROBOLD.ttf", 40);
    // Sides are whole pixels at both sizes, and doubling the small one doubles its rounding error,
    // so exact equality cannot be expected.
    EXPECT_NEAR(large.height, 2 * small.height, 2);
    EXPECT_NEAR(large.width, 2 * small.width, 4);
}

// A font of 1268 bytes (found by fuzzing) whose 'g' FreeType would draw 32705 pixels wide
// at 21 pixels, a gigabyte for its outline at larger sizes: such a glyph keeps its advance
// and draws nothing, and the text around it still draws.
TEST_F(FontRasterizerTest, AGlyphFarLargerThanAnyLetterIsNotDrawn) {
    fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/fonts/huge_glyph.ttf",
                  scratch_ / "Huge.ttf", fs::copy_options::overwrite_existing);
    const std::optional<RasterGlyph> glyph = fonts_.renderGlyph(U'g', "Huge.ttf", 21);
    // Leaving out the picture is not a failure: the optional is still set, so a caller can advance
    // past the glyph.
    ASSERT_TRUE(glyph);
    EXPECT_TRUE(glyph->bitmap.empty());
    EXPECT_TRUE(glyph->bitmap.pixels.empty());
    EXPECT_GT(glyph->advance, 0);
    const CoverageBitmap text = fonts_.renderText("gg", "Huge.ttf", 21);
    EXPECT_LE(text.width, Image::kMaxSide);
    EXPECT_LE(text.height, Image::kMaxSide);
}

TEST_F(FontRasterizerTest, DegenerateInputGivesAnEmptyBitmapOrDrawsSafely) {
    EXPECT_TRUE(fonts_.renderText("", "GROBOLD.ttf", kPixels).empty());
    EXPECT_TRUE(fonts_.renderText("Hello", "GROBOLD.ttf", 0).empty());
    EXPECT_TRUE(fonts_.renderText("Hello", "GROBOLD.ttf", -5).empty());
    // NaN compares false with any number, so a check written as size <= 0 would let it through.
    EXPECT_TRUE(fonts_.renderText("Hello", "GROBOLD.ttf", std::nanf("")).empty());
    EXPECT_TRUE(fonts_.renderText("Hello", "GROBOLD.ttf", 1e6f).empty());
    // Broken UTF-8 shows replacement characters; control characters draw nothing.
    EXPECT_FALSE(inkOf(fonts_.renderText("\xff\xc3(\xe2\x82", "GROBOLD.ttf", kPixels)).empty());
    EXPECT_TRUE(inkOf(fonts_.renderText("\t\r\x01", "GROBOLD.ttf", kPixels)).empty());
    // Four newlines make five lines, counting the empty one after the last; the carriage return
    // adds none.
    const CoverageBitmap lines = fonts_.renderText("a\n\n\nb\r\n", "GROBOLD.ttf", kPixels);
    EXPECT_EQ(lines.height, 5 * fonts_.metrics("GROBOLD.ttf", kPixels)->lineHeight);
}

}  // namespace
}  // namespace engine
