// Bitmap fonts: the BMFont text format reads into glyphs, pages and kerning pairs; layout
// wraps at spaces within the line width, breaks words too long for a line, and centres
// each line; malformed files are refused with one log line or read with clamped values.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/BitmapFont.h"
#include "support/TraceLines.h"

namespace engine {
namespace {

// Checks parsing and layout against numbers worked out by hand from small font descriptions. A
// font comes from a file through readFile or from text through parse; layout then turns UTF-8 text
// into quads, a line count and a size. The fixture captures the trace, so logLines can tell a
// quiet read from a refusal. Refusals run as a table of cases, while values merely out of range
// share one description that must still give a font.
const std::string kFixture = std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/text/fixture.fnt";

// A font where every letter is 10 wide and a space 5, so line widths are easy to reckon.
constexpr const char* kEvenFont =
    "common lineHeight=20 base=16 scaleW=256 scaleH=256\n"
    "page id=0 file=\"even.png\"\n"
    "char id=32 xadvance=5\n"
    "char id=97 x=0 y=0 width=8 height=10 xoffset=1 yoffset=6 xadvance=10\n"
    "char id=98 x=10 y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=10\n";

std::vector<std::string> logLines() {
    return enginetest::tracedLines("log");
}

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        Trace::instance().startCapture();
        // kEvenFont must stay a description that parse accepts, since the result is dereferenced
        // without a check.
        even_ = *BitmapFont::parse(kEvenFont, "even.fnt");
    }
    void TearDown() override {
        Trace::instance().stopCapture();
        setLogToStderr(true);
    }
    // Left edges of each line's first quad and the line count, read back from the quads.
    static std::vector<float> lineStarts(const BitmapTextLayout& layout, float lineHeight) {
        std::vector<float> starts(static_cast<std::size_t>(layout.lineCount), -1);
        for (const GlyphQuad& quad : layout.quads) {
            // Truncation gives the line index as long as yoffset stays from 0 to below lineHeight:
            // with height 20, a 'b' on the second line has y 22, and 22 / 20 = 1.1 becomes 1.
            auto& start = starts[static_cast<std::size_t>(quad.destination.origin.y / lineHeight)];
            // Later quads of a line find a start of 0 or more and leave it, so the quads must come
            // left to right. Subtracting 1 suits kEvenFont, where both letters have xoffset=1.
            if (start < 0) start = quad.destination.origin.x - 1;  // minus the glyphs' xoffset
        }
        return starts;
    }

    BitmapFont even_;
};

TEST_F(BitmapFontTest, ReadsEveryPartOfTheDescription) {
    const std::optional<BitmapFont> font = BitmapFont::readFile(kFixture);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face, "Some Font");
    EXPECT_EQ(font->size, 10);
    EXPECT_EQ(font->lineHeight, 12);
    EXPECT_EQ(font->base, 9);
    EXPECT_EQ(font->scaleW, 64);
    EXPECT_EQ(font->scaleH, 32);
    EXPECT_EQ(font->pages, (std::vector<std::string>{"fixture_0.png", "fixture 1.png"}));
    EXPECT_EQ(font->glyphs.size(), 5u);
    const BitmapGlyph* zhe = font->glyph(U'Ж');
    ASSERT_NE(zhe, nullptr);
    EXPECT_EQ(zhe->x, 20);
    EXPECT_EQ(zhe->y, 4);
    EXPECT_EQ(zhe->width, 9);
    EXPECT_EQ(zhe->height, 9);
    EXPECT_EQ(zhe->yOffset, 3);
    EXPECT_EQ(zhe->xAdvance, 11);
    EXPECT_EQ(zhe->page, 1);
    EXPECT_EQ(zhe->channel, 8);
    EXPECT_EQ(font->glyph(U'W')->xOffset, -1);
    EXPECT_EQ(font->kerning(U'W', U'a'), -2);
    // Kerning depends on order: the pair W, a has an entry, and the reverse gives 0.
    EXPECT_EQ(font->kerning(U'a', U'W'), 0);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(BitmapFontTest, LaysOutOneLineWithOffsetsKerningAndPages) {
    const BitmapFont font = *BitmapFont::readFile(kFixture);
    // The pen moves 14 for W, back 2 for kerning, 10 for a and 4 for the space, so the last glyph
    // starts at 26 and its advance of 11 ends the line at 37.
    const BitmapTextLayout layout = font.layout("Wa Ж");
    ASSERT_EQ(layout.quads.size(), 3u);  // the space has no picture
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_EQ(layout.size, Size(14 - 2 + 10 + 4 + 11, 12));
    EXPECT_EQ(layout.quads[0].source, Rect(30, 2, 12, 9));
    EXPECT_EQ(layout.quads[0].destination, Rect(-1, 3, 12, 9));
    EXPECT_EQ(layout.quads[1].destination, Rect(14 - 2 + 1, 3, 8, 9));  // kerned
    EXPECT_EQ(layout.quads[2].page, 1);
    EXPECT_EQ(layout.quads[2].destination, Rect(26, 3, 9, 9));
}

TEST_F(BitmapFontTest, WrapsAtSpacesWithinTheLineWidthAndCentresLines) {
    // "aa ab" is 10+10+5+10+10 = 45 wide and fits 50; the next word does not.
    const BitmapTextLayout layout = even_.layout("aa ab ba", 50);
    EXPECT_EQ(layout.lineCount, 2);
    // The width is the limit passed in, not the 45 of the widest line. Centring is measured
    // against it: (50 - 45) / 2 = 2.5 for the first line and (50 - 20) / 2 = 15 for "ba".
    EXPECT_EQ(layout.size, Size(50, 40));
    EXPECT_EQ(lineStarts(layout, 20), (std::vector<float>{2.5f, 15}));
    // Spaces add no quads, so quads[3] is the 'b' of "ab", 10 + 10 + 5 + 10 = 35 past its line's
    // start, and quads[4] opens the second line.
    EXPECT_EQ(layout.quads.size(), 6u);
    // 'b' sits higher in its line than 'a', by the offsets the file gives.
    EXPECT_EQ(layout.quads[3].destination, Rect(2.5f + 35 + 1, 2, 8, 14));
    EXPECT_EQ(layout.quads[4].destination, Rect(15 + 1, 20 + 2, 8, 14));
}

TEST_F(BitmapFontTest, WordLongerThanTheLineIsBroken) {
    // Seven letters of 10 overrun 30 after the third and again after the sixth. The leftover
    // letter does not end its line: "a b" is 10 + 5 + 10 = 25 wide, so it fits and starts at 2.5.
    const BitmapTextLayout layout = even_.layout("aaaaaaa b", 30);
    EXPECT_EQ(layout.lineCount, 3);  // "aaa", "aaa", "a b"
    EXPECT_EQ(lineStarts(layout, 20), (std::vector<float>{0, 0, 2.5f}));
    // A line narrower than one glyph still takes one glyph per line.
    EXPECT_EQ(even_.layout("aaa", 4).lineCount, 3);
}

TEST_F(BitmapFontTest, NewlinesBreakAndEachLineIsCentredInTheWidest) {
    // With no limit given, the widest line sets the width: "aaaa" gives 40, so "b" starts at (40 -
    // 10) / 2 = 15. The empty third line takes its 20 of height but has no quad, so its start
    // stays -1. Counting the trailing spaces would move "aa" from 10 to 5.
    const BitmapTextLayout layout = even_.layout("aaaa\nb\n\naa  ");
    EXPECT_EQ(layout.lineCount, 4);
    EXPECT_EQ(layout.size, Size(40, 80));
    // Trailing spaces do not count towards a line's width.
    EXPECT_EQ(lineStarts(layout, 20), (std::vector<float>{0, 15, -1, 10}));
}

TEST_F(BitmapFontTest, SpacesAtAWrapAreDroppedAndMissingGlyphsSkipped) {
    // The last three bytes are U+2603, which kEvenFont lacks; it adds neither a quad nor width.
    // Both lines are therefore 20 wide and start at (30 - 20) / 2 = 5, with none of the four
    // spaces kept on either.
    const BitmapTextLayout layout = even_.layout("aa    aa\xe2\x98\x83", 30);
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_EQ(lineStarts(layout, 20), (std::vector<float>{5, 5}));
    EXPECT_EQ(layout.quads.size(), 4u);
}

struct BrokenFont {
    const char* name;
    std::string text;
    const char* why;
};
// GoogleTest calls this to print a parameter; otherwise it would dump the raw bytes of the struct.
void PrintTo(const BrokenFont& c, std::ostream* out) {
    *out << c.name;
}

class BrokenBitmapFontTest : public BitmapFontTest,
                             public ::testing::WithParamInterface<BrokenFont> {};

TEST_P(BrokenBitmapFontTest, GivesOneLogLineAndNoFont) {
    const BrokenFont& c = GetParam();
    EXPECT_FALSE(BitmapFont::parse(c.text, "font.fnt"));
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("RENDER: cannot read \"font.fnt\": ") + c.why);
}

// Texts with zero bytes pass their length, since a bare literal would stop at the first zero. A
// missing page line and an enormous page id share a message because both leave the glyph without a
// page. The oversized text is one byte past the limit.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BrokenBitmapFontTest,
    ::testing::Values(
        BrokenFont{"garbage", std::string("\x12\xff\0garbage=\"\n\n==\"", 17),
                   "no \"common\" line with a lineHeight"},
        BrokenFont{"empty", "", "no \"common\" line with a lineHeight"},
        BrokenFont{"binary", std::string("BMF\x03\x01\x00", 6),
                   "binary BMFont files are not supported; save it as text"},
        BrokenFont{"no glyphs", "common lineHeight=10\npage id=0 file=\"a.png\"\nchars count=99",
                   "no glyphs on any page"},
        BrokenFont{"no page", "common lineHeight=10\nchar id=65 width=4 height=4 xadvance=5",
                   "no glyphs on any page"},
        BrokenFont{"page id far away",
                   "common lineHeight=10\npage id=999999999 file=\"a.png\"\nchar id=65 "
                   "page=999999999",
                   "no glyphs on any page"},
        BrokenFont{"zero line height",
                   "common lineHeight=0\npage id=0 file=\"a.png\"\nchar id=65 xadvance=5",
                   "no \"common\" line with a lineHeight"},
        BrokenFont{"oversized", std::string(BitmapFont::kMaxFileBytes + 1, ' '),
                   "larger than 16777216 bytes"}),
    [](const auto& testCase) {
        std::string name = testCase.param.name;
        // GoogleTest refuses spaces in parameter names, so "no glyphs" becomes "no_glyphs". Names
        // must also stay distinct after this change.
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        return name;
    });

TEST_F(BitmapFontTest, HostileValuesAreClampedOrSkipped) {
    // The 32 x 16 page bounds glyph 65: x=-5 becomes 0 and width 900 becomes 32, while y=10 leaves
    // 16 - 10 = 6 of the height. The huge page and char counts do not affect what is read.
    const std::optional<BitmapFont> font = BitmapFont::parse(
        "info face=\"never closed size=12\n"
        "common lineHeight=99999999999999 base=-4 scaleW=32 scaleH=16 pages=1000000000\n"
        "page id=0 file=\"p.png\"\n"
        "chars count=2147483647\n"
        "char id=65 x=-5 y=10 width=900 height=900 xoffset=-70000 yoffset=abc xadvance=9 page=0\n"
        "char id=66 x=40 y=40 width=4 height=4 page=0\n"
        "char id=-1 x=0 page=0\n"
        "char id=55296 page=0\n"
        "char id=1114112 page=0\n"
        "char=\n"
        " = id=\"\"\n"
        "kerning first=65 second=66 amount=3 first=66\n"
        "kerning first=-3 second=66 amount=3\n",
        "hostile.fnt");
    ASSERT_TRUE(font);
    EXPECT_TRUE(logLines().empty());
    // An unclosed quote takes the rest of its line, so size=12 ends up in the face.
    EXPECT_EQ(font->face, "never closed size=12");
    EXPECT_EQ(font->lineHeight, BitmapFont::kMaxCoordinate);
    EXPECT_EQ(font->base, 0);
    EXPECT_EQ(font->glyphs.size(), 2u);  // ids -1, a surrogate and past U+10FFFF are skipped
    const BitmapGlyph& a = *font->glyph(U'A');
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.width, 32);  // inside the 32 x 16 page
    EXPECT_EQ(a.y, 10);
    EXPECT_EQ(a.height, 6);
    EXPECT_EQ(a.xOffset, -BitmapFont::kMaxCoordinate);
    EXPECT_EQ(a.yOffset, 0);
    const BitmapGlyph& b = *font->glyph(U'B');
    // x=40 lies past the page edge, so it stops at 32 and leaves no width; the glyph stays in the
    // font with nothing to draw.
    EXPECT_EQ(b.x, 32);
    EXPECT_EQ(b.width, 0);
    // A repeated key: the first one counts.
    EXPECT_EQ(font->kerning(U'A', U'B'), 3);
    EXPECT_EQ(font->kernings.size(), 1u);
}

TEST_F(BitmapFontTest, PageSizeGivenAfterTheGlyphsStillBoundsThem) {
    // The glyph fits the first size but not the later one, so bounding has to use the last size
    // read. Its right edge 10 + 30 = 40 becomes 32, leaving a width of 22; its bottom 20 + 30 = 50
    // becomes 32, leaving a height of 12.
    const std::optional<BitmapFont> font = BitmapFont::parse(
        "common lineHeight=10 scaleW=1000 scaleH=1000\n"
        "page id=0 file=\"p.png\"\n"
        "char id=65 x=10 y=20 width=30 height=30 page=0\n"
        "common lineHeight=10 scaleW=32 scaleH=32\n",
        "late.fnt");
    ASSERT_TRUE(font);
    const BitmapGlyph& a = *font->glyph(U'A');
    EXPECT_EQ(a.x + a.width, 32);
    EXPECT_EQ(a.y + a.height, 32);
}

TEST_F(BitmapFontTest, PackFontReadsAndWrapsTheStoryText) {
    const std::optional<BitmapFont> font =
        BitmapFont::readFile(std::string(ZUV_SOURCE_DIR) + "/assets/font.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pages, (std::vector<std::string>{"font.png"}));
    for (char32_t code = 32; code <= 126; ++code)
        EXPECT_NE(font->glyph(code), nullptr) << static_cast<int>(code);
    const BitmapTextLayout layout = font->layout(
        "Something is wrong in my body,oops the honey bee sting me,I need a help from the "
        "Doctor.",
        600);
    EXPECT_GE(layout.lineCount, 3);
    EXPECT_EQ(layout.size.width, 600);
    // Quads may stick out by 4 on either side, since offsets shift a picture against its advance.
    // Source rectangles get no such slack: they must stay on the page.
    for (const GlyphQuad& quad : layout.quads) {
        EXPECT_GE(quad.destination.minX(), -4);
        EXPECT_LE(quad.destination.maxX(), 604);
        EXPECT_LE(quad.source.maxX(), font->scaleW);
        EXPECT_LE(quad.source.maxY(), font->scaleH);
    }
}

}  // namespace
}  // namespace engine
