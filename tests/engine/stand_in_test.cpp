// The asset manifest and the stand-in pictures drawn from it: what a line says, how broken
// lines are reported and skipped, what the texture cache hands out for a missing image with
// and without a line, and whether the pack's own manifest is sound.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/render/AssetManifest.h"
#include "engine/render/ParticleDescription.h"
#include "engine/render/Png.h"
#include "engine/render/StandInArt.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

constexpr Color4B kTransparent{0, 0, 0, 0};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Builds an entry without parsing a line, so the drawing tests don't depend on the reader. The
// colour is passed as a manifest would give it, not premultiplied.
ManifestEntry entryOf(StandInShape shape, int width, int height, Color4B colour,
                      std::string label = "") {
    ManifestEntry entry;
    entry.name = "test.png";
    entry.width = width;
    entry.height = height;
    entry.shape = shape;
    entry.colour = colour;
    entry.label = std::move(label);
    return entry;
}

// Assets and TextureCache are single objects shared by the whole process. The fixture therefore
// saves the two asset directories, gives each test an emptied cache and a folder of its own, and
// puts everything back afterwards.
class StandInTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::instance().reset();
        savedPack = Assets::instance().packDirectory();
        savedUser = Assets::instance().userDirectory();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        directory =
            std::filesystem::temp_directory_path() / ("zuv_stand_in_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        Assets::instance().setUserDirectory({});
    }
    void TearDown() override {
        // Textures made from this test's manifest are dropped first, then the saved directories
        // are set again before the temporary folder is deleted, so Assets never points at a folder
        // that is gone.
        TextureCache::instance().reset();
        Assets::instance().setPackDirectory(savedPack);
        Assets::instance().setUserDirectory(savedUser);
        std::filesystem::remove_all(directory);
        EngineTest::TearDown();
    }

    // A pack directory holding only a manifest with these lines.
    void usePackWith(const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is fully
        // on disk before the pack directory is switched. Binary mode keeps line endings as the
        // test wrote them.
        std::ofstream(directory / AssetManifest::kFileName, std::ios::binary) << text;
        Assets::instance().setPackDirectory(directory);
    }

    std::vector<std::string> logLines() const { return traced("log"); }

    std::filesystem::path directory;
    std::filesystem::path savedPack;
    std::filesystem::path savedUser;
};

// --- Reading ---------------------------------------------------------------------------

TEST_F(StandInTest, ReadsEveryColumnAndSkipsCommentsAndBlankLines) {
    // The text begins with a UTF-8 byte order mark directly before the comment sign; if the mark
    // were not removed, the first line would count as an entry and be logged. Line endings are
    // mixed, and the last line has an empty label and no line end.
    const AssetManifest manifest = AssetManifest::parse(
        "\xEF\xBB\xBF# a comment\r\n"
        "\n"
        "   \t \n"
        "X-Ray With Shadow .png\t150\t120\tellipse\t#455a64\tX-RAY\r\n"
        "more+shop button.m4a\t0\t0\tsound\t-\n"
        "glass.png\t10\t20\trect\t#B3E5FC30\n"
        "Cut_Nail_1.png\t70\t60\tstar\t#FFF0F5\t");

    EXPECT_TRUE(logLines().empty());
    ASSERT_EQ(manifest.size(), 4u);
    const ManifestEntry* xray = manifest.find("X-Ray With Shadow .png");
    ASSERT_NE(xray, nullptr);
    EXPECT_EQ(xray->width, 150);
    EXPECT_EQ(xray->height, 120);
    EXPECT_EQ(xray->shape, StandInShape::Ellipse);
    EXPECT_EQ(xray->colour, (Color4B{0x45, 0x5A, 0x64, 255}));
    EXPECT_EQ(xray->label, "X-RAY");  // the carriage return is not part of it
    EXPECT_EQ(xray->line, 4);

    const ManifestEntry* sound = manifest.find("more+shop button.m4a");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isPicture());
    // Eight digits carry their own alpha, here 0x30. With six digits, as in the entry above, alpha
    // is 255.
    EXPECT_EQ(manifest.find("glass.png")->colour, (Color4B{0xB3, 0xE5, 0xFC, 0x30}));
    EXPECT_EQ(manifest.find("Cut_Nail_1.png")->label, "");
    EXPECT_EQ(manifest.find("X-Ray With Shadow.png"), nullptr);  // names are exact
    EXPECT_TRUE(xray->drawing.empty());
}

TEST_F(StandInTest, ReadsTheDrawingWithItsValuesAfterAnEmptyOrGivenLabel) {
    // The two tabs in the first line enclose an empty sixth column, so the drawing stays in the
    // seventh. The second line shows that a carriage return does not end up in the file name, and
    // the third has a seventh column with nothing in it.
    const AssetManifest manifest = AssetManifest::parse(
        "lid.png\t96\t76\tellipse\t#F2C9A0\t\tsvg:kids/eyelid.svg?skin=#F2C9A0&closed=0.5\n"
        "face.png\t260\t280\tellipse\t#F2C9A0\tFACE\tsvg:face.svg\r\n"
        "plain.png\t10\t10\trect\t#FF0000\tP\t\n");

    EXPECT_TRUE(logLines().empty());
    ASSERT_EQ(manifest.size(), 3u);
    const ManifestEntry* lid = manifest.find("lid.png");
    EXPECT_EQ(lid->label, "");
    // The part before the question mark is the file; the rest is split at & into names and values.
    // Values stay text: "0.5" is not turned into a number, and the colour keeps its #.
    EXPECT_EQ(lid->drawing,
              (ManifestDrawing{"kids/eyelid.svg", {{"skin", "#F2C9A0"}, {"closed", "0.5"}}}));
    const ManifestEntry* face = manifest.find("face.png");
    EXPECT_EQ(face->label, "FACE");
    EXPECT_EQ(face->drawing, (ManifestDrawing{"face.svg", {}}));
    EXPECT_TRUE(manifest.find("plain.png")->drawing.empty());  // an empty field is no drawing
}

// A faulty line without its line end, and the reason expected in the log after the line number.
struct BadLine {
    const char* line;
    const char* why;
};

class MalformedLineTest : public StandInTest, public ::testing::WithParamInterface<BadLine> {};

// Each bad line sits between two good ones: it is reported with its number and the reading
// goes on past it.
TEST_P(MalformedLineTest, IsLoggedWithItsNumberAndSkipped) {
    const BadLine& bad = GetParam();
    const AssetManifest manifest =
        AssetManifest::parse(std::string("# pack\n") + "first.png\t10\t10\trect\t#FF0000\n" +
                             bad.line + "\nlast.png\t5\t5\tstar\t#00FF00\n");

    // Two entries in all means the bad line left nothing behind, not even an entry with some of
    // its columns filled in.
    EXPECT_EQ(manifest.size(), 2u);
    EXPECT_NE(manifest.find("first.png"), nullptr);
    EXPECT_NE(manifest.find("last.png"), nullptr);
    const std::vector<std::string> lines = logLines();
    // One report for each bad line, even where several columns could be objected to.
    ASSERT_EQ(lines.size(), 1u) << bad.line;
    EXPECT_EQ(lines[0], std::string("RENDER: manifest line 3: ") + bad.why);
}

// Rows cover the number of columns, the drawing, the name, the size, the colour, the shape and the
// label. Drawing files must stay inside the art folder, so "..", "." and absolute paths are
// refused. Sizes are refused at 0 and 4097, just outside the range, and 99999999999 must not wrap
// round to something valid. The longest label has 65 characters, one too many. In the last row the
// escape character is logged as "?", so a manifest cannot send control codes to a terminal.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedLineTest,
    ::testing::Values(
        BadLine{"a.png\t10\t10\trect", "expected 5 to 7 tab-separated columns, found 4"},
        BadLine{"a.png 10 10 rect #FF0000", "expected 5 to 7 tab-separated columns, found 1"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\tlabel\tsvg:a.svg\textra",
                "expected 5 to 7 tab-separated columns, found 8"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tpng:a.svg",
                "drawing \"png:a.svg\" is not svg:FILE or svg:FILE?key=value&..."},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:a.png",
                "drawing file \"a.png\" is not a relative path to an .svg inside the art"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:../secret.svg",
                "drawing file \"../secret.svg\" is not a relative path to an .svg inside the art"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:/etc/a.svg",
                "drawing file \"/etc/a.svg\" is not a relative path to an .svg inside the art"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:kids/./a.svg",
                "drawing file \"kids/./a.svg\" is not a relative path to an .svg inside the art"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:a.svg?skin", "parameter \"skin\" has no '='"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:a.svg?sk-in=1",
                "parameter name \"sk-in\" is not letters, digits and _"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:a.svg?skin=\"/><script>",
                "parameter value \"\"/><script>\" is not letters, digits and # . , _ -"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t\tsvg:a.svg?a=1&a=2",
                "parameter \"a\" is given twice"},
        BadLine{"a.m4a\t0\t0\tsound\t-\t\tsvg:a.svg", "a non-picture takes no drawing"},
        BadLine{"\t10\t10\trect\t#FF0000", "the name is empty"},
        BadLine{"a\x01.png\t10\t10\trect\t#FF0000", "the name has a control character"},
        BadLine{"a.png\t12x\t10\trect\t#FF0000",
                "width \"12x\" is not a whole number from 1 to 4096"},
        BadLine{"a.png\t10\t0\trect\t#FF0000", "height \"0\" is not a whole number from 1 to 4096"},
        BadLine{"a.png\t4097\t10\trect\t#FF0000",
                "width \"4097\" is not a whole number from 1 to 4096"},
        BadLine{"a.png\t-5\t10\trect\t#FF0000",
                "width \"-5\" is not a whole number from 1 to 4096"},
        BadLine{"a.png\t99999999999\t10\trect\t#FF0000",
                "width \"99999999999\" is not a whole number from 1 to 4096"},
        BadLine{"a.png\t10\t10\trect\t#FF000", "colour \"#FF000\" is not #RRGGBB or #RRGGBBAA"},
        BadLine{"a.png\t10\t10\trect\t#GG0000", "colour \"#GG0000\" is not #RRGGBB or #RRGGBBAA"},
        BadLine{"a.png\t10\t10\trect\tred", "colour \"red\" is not #RRGGBB or #RRGGBBAA"},
        BadLine{"a.png\t10\t10\trect\t#FF0000FF0",
                "colour \"#FF0000FF0\" is not #RRGGBB or #RRGGBBAA"},
        BadLine{"a.png\t10\t10\tblob\t#FF0000", "unknown shape \"blob\""},
        BadLine{"a.png\t10\t10\tRect\t#FF0000", "unknown shape \"Rect\""},
        BadLine{"a.m4a\t10\t0\tsound\t-", "a sound has width and height 0"},
        BadLine{"a.m4a\t0\t0\tsound\t#FF0000", "a non-picture takes the colour \"-\""},
        BadLine{"a.png\t10\t10\trect\t#FF0000\tcaf\xC3\xA9", "the label is not printable ASCII"},
        BadLine{"a.png\t10\t10\trect\t#FF0000\t"
                "12345678901234567890123456789012345678901234567890123456789012345",
                "the label is longer than 64 characters"},
        BadLine{"a.png\t10\t10\trect\t\x1b[31m", "colour \"?[31m\" is not #RRGGBB or #RRGGBBAA"}));

TEST_F(StandInTest, FirstOfTwoLinesWithOneNameWinsAndTheSecondIsLogged) {
    // The repeated name differs in size, shape and colour, so the checks would show if the later
    // line replaced the earlier one. The report names both lines, 3 and 1, with another entry
    // between them.
    const AssetManifest manifest = AssetManifest::parse(
        "a.png\t10\t20\trect\t#FF0000\n"
        "b.png\t1\t1\trect\t#FF0000\n"
        "a.png\t30\t40\tstar\t#00FF00\n");

    ASSERT_NE(manifest.find("a.png"), nullptr);
    EXPECT_EQ(manifest.find("a.png")->width, 10);
    EXPECT_EQ(manifest.find("a.png")->shape, StandInShape::Rect);
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "RENDER: manifest line 3: \"a.png\" is already listed on line 1"}));
}

TEST_F(StandInTest, MissingManifestGivesAnEmptyOneAndALogLine) {
    Assets::instance().setPackDirectory(directory / "nowhere");
    // A missing file is not fatal: the caller gets a manifest without entries and can go on asking
    // it for names.
    EXPECT_EQ(AssetManifest::loadFromPack().size(), 0u);
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 looks only at the start of the line. The rest holds a path that varies
    // from run to run.
    EXPECT_EQ(lines[0].rfind("RENDER: cannot read manifest \"", 0), 0u) << lines[0];
}

// --- Drawing ---------------------------------------------------------------------------

struct ShapeCase {
    StandInShape shape;
    // Covered means any alpha above 0, because the corner may lie on the darker outline or a
    // softened edge. The centre is compared with the exact fill colour.
    bool cornerCovered;  // the top-left pixel
    bool centreCovered;
};

class ShapeTest : public StandInTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, FillsItsShapeOnATransparentGround) {
    const ShapeCase& c = GetParam();
    // The box is wider than high, so swapped width and height would be noticed. Point (45, 30) is
    // its middle, far enough inside to be plain fill for every shape that covers it.
    const Image image = drawStandIn(entryOf(c.shape, 90, 60, {40, 160, 80, 255}));

    ASSERT_EQ(image.width(), 90);
    ASSERT_EQ(image.height(), 60);
    const Color4B centre = image.pixel(45, 30);
    if (c.centreCovered) {
        EXPECT_EQ(centre, (Color4B{40, 160, 80, 255})) << AssetManifest::shapeName(c.shape);
    } else {
        EXPECT_EQ(centre, kTransparent);
    }
    if (c.cornerCovered) {
        EXPECT_GT(image.pixel(0, 0).a, 0) << AssetManifest::shapeName(c.shape);
    } else {
        EXPECT_EQ(image.pixel(0, 0), kTransparent) << AssetManifest::shapeName(c.shape);
    }
}

// The triangle covers its top-left corner because it points down. None has a size like the others
// but leaves every pixel checked here transparent.
INSTANTIATE_TEST_SUITE_P(Table, ShapeTest,
                         ::testing::Values(ShapeCase{StandInShape::Rect, true, true},
                                           ShapeCase{StandInShape::RoundRect, false, true},
                                           ShapeCase{StandInShape::Ellipse, false, true},
                                           ShapeCase{StandInShape::Circle, false, true},
                                           ShapeCase{StandInShape::Triangle, true, true},
                                           ShapeCase{StandInShape::Star, false, true},
                                           ShapeCase{StandInShape::Heart, false, true},
                                           ShapeCase{StandInShape::Cross, false, true},
                                           ShapeCase{StandInShape::None, false, false}));

TEST_F(StandInTest, ShapesStayInsideTheirOutlines) {
    // A circle is inscribed: the ends of a wide box stay clear.
    const Image circle = drawStandIn(entryOf(StandInShape::Circle, 100, 40, {255, 255, 255, 255}));
    // The circle's diameter is the shorter side, 40, so it spans x 30 to 70 around the middle.
    // Point 10 is inside the box but outside the circle.
    EXPECT_EQ(circle.pixel(10, 20), kTransparent);
    EXPECT_EQ(circle.pixel(50, 20).a, 255);
    // The triangle points down: its bottom corners are clear, its tip is not.
    const Image triangle =
        drawStandIn(entryOf(StandInShape::Triangle, 60, 80, {255, 255, 255, 255}));
    EXPECT_EQ(triangle.pixel(0, 79), kTransparent);
    EXPECT_EQ(triangle.pixel(59, 79), kTransparent);
    // Row 77 is just above the bottom edge, where the triangle is only a few pixels wide. Any
    // alpha is enough, since the tip may be softened.
    EXPECT_GT(triangle.pixel(30, 77).a, 0);
    // The heart's notch between the lobes is clear, its point at the bottom middle is not.
    const Image heart = drawStandIn(entryOf(StandInShape::Heart, 120, 110, {255, 255, 255, 255}));
    EXPECT_EQ(heart.pixel(60, 2), kTransparent);
    EXPECT_GT(heart.pixel(60, 105).a, 0);
    // A cross leaves its four corner squares clear.
    const Image cross = drawStandIn(entryOf(StandInShape::Cross, 90, 90, {255, 255, 255, 255}));
    // Point (15, 75) lies in the bottom left corner square, and (45, 5) in the upper arm. Only
    // alpha is compared, because the arm's end may show outline instead of fill.
    EXPECT_EQ(cross.pixel(15, 75), kTransparent);
    EXPECT_EQ(cross.pixel(45, 5).a, 255);
}

TEST_F(StandInTest, EdgesAreADarkerOutlineWithSoftenedCurves) {
    const Color4B fill{200, 100, 50, 255};
    const Image rect = drawStandIn(entryOf(StandInShape::Rect, 40, 30, fill));
    // Two pixels of outline, darker in every channel, then the fill.
    for (int x : {0, 1}) {
        // Row 15 is halfway down, away from the top and bottom edges, so just the left outline is
        // measured. Strictly darker in each channel needs a fill without zeros, which is why all
        // three values are above 0.
        const Color4B edge = rect.pixel(x, 15);
        EXPECT_EQ(edge.a, 255);
        EXPECT_LT(edge.r, fill.r);
        EXPECT_LT(edge.g, fill.g);
        EXPECT_LT(edge.b, fill.b);
    }
    EXPECT_EQ(rect.pixel(2, 15), fill);

    // Along a curve some pixels are partly covered.
    const Image ellipse = drawStandIn(entryOf(StandInShape::Ellipse, 64, 48, fill));
    int partial = 0;
    for (int y = 0; y < ellipse.height(); ++y) {
        for (int x = 0; x < ellipse.width(); ++x) {
            // Alpha strictly between 0 and 255 marks a pixel that the shape covers in part. With
            // hard edges the count would be 0; asking for more than 40 means the softening runs
            // along the curve and is not a stray pixel.
            const uint8_t a = ellipse.pixel(x, y).a;
            partial += a > 0 && a < 255;
        }
    }
    EXPECT_GT(partial, 40);
}

TEST_F(StandInTest, TranslucentColoursArePremultiplied) {
    const Image glass = drawStandIn(entryOf(StandInShape::Rect, 20, 20, {200, 100, 0, 128}));
    // Colour channels are scaled by alpha and alpha itself is kept: 200 * 128 / 255 is about 100.4
    // and becomes 100, 100 * 128 / 255 is about 50.2 and becomes 50.
    EXPECT_EQ(glass.pixel(10, 10), (Color4B{100, 50, 0, 128}));
}

TEST_F(StandInTest, ALabelThatFitsIsDrawnInAContrastingColour) {
    // Counts the colours that differ from the fill, leaving out a margin of 4 pixels so that the
    // two-pixel outline is not taken for lettering.
    const auto inkOf = [](const Image& image, Color4B fill) {
        std::map<uint32_t, int> others;  // colours inside the outline that are not the fill
        for (int y = 4; y < image.height() - 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x) {
                const Color4B p = image.pixel(x, y);
                // Packs the channels into one number to serve as the map's key, with red highest:
                // (20, 40, 90) becomes 0x14285A. Alpha is left out.
                if (p != fill) ++others[(p.r << 16) | (p.g << 8) | p.b];
            }
        }
        return others;
    };
    const Color4B light{250, 230, 120, 255}, dark{20, 40, 90, 255};
    const auto onLight =
        inkOf(drawStandIn(entryOf(StandInShape::Rect, 200, 80, light, "PLAY")), light);
    const auto onDark =
        inkOf(drawStandIn(entryOf(StandInShape::Rect, 200, 80, dark, "PLAY")), dark);
    // Exactly one other colour means that something was drawn and that the letters have hard
    // edges; softened ones would add shades between ink and fill.
    ASSERT_EQ(onLight.size(), 1u);
    EXPECT_LT(onLight.begin()->first, 0x404040u);  // dark ink
    ASSERT_EQ(onDark.size(), 1u);
    EXPECT_EQ(onDark.begin()->first, 0xFFFFFFu);  // white ink

    // Too small for even one letter: the picture is the plain shape.
    EXPECT_EQ(drawStandIn(entryOf(StandInShape::Rect, 12, 12, light, "PLAY")),
              drawStandIn(entryOf(StandInShape::Rect, 12, 12, light)));
    // Blanks only: nothing to draw, and no division by an empty width.
    EXPECT_EQ(drawStandIn(entryOf(StandInShape::Rect, 100, 40, light, "  ")),
              drawStandIn(entryOf(StandInShape::Rect, 100, 40, light)));
    // A long label on a narrow tall picture wraps instead of vanishing.
    EXPECT_NE(drawStandIn(entryOf(StandInShape::Rect, 60, 120, light, "BIG BRUSH")),
              drawStandIn(entryOf(StandInShape::Rect, 60, 120, light)));
}

TEST_F(StandInTest, ANonPictureLineDrawsNothing) {
    // A sound has size 0 by 0. The result must be an empty image, not a failed attempt to draw in
    // a box without pixels.
    ManifestEntry sound = entryOf(StandInShape::Sound, 0, 0, {});
    EXPECT_TRUE(drawStandIn(sound).empty());
}

// --- Through the texture cache ---------------------------------------------------------

TEST_F(StandInTest, MissingImageWithALineComesBackAtItsSizeAndShape) {
    usePackWith("Oxzen-Mask.png\t90\t70\tellipse\t#B2EBF2\n");
    installStandInArt();

    const Texture* texture = TextureCache::instance().addImage("Oxzen-Mask.png");
    ASSERT_EQ(texture->width(), 90);
    ASSERT_EQ(texture->height(), 70);
    EXPECT_EQ(texture->image().pixel(45, 35), (Color4B{0xB2, 0xEB, 0xF2, 255}));
    EXPECT_EQ(texture->image().pixel(0, 0), kTransparent);
    // Other log lines are allowed here; only one that mentions the manifest would mean the line
    // was not found or not understood.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("manifest"), std::string::npos) << line;
    }
}

TEST_F(StandInTest, ARealFileWinsOverItsLine) {
    usePackWith("real.png\t90\t70\tellipse\t#B2EBF2\n");
    installStandInArt();
    const std::filesystem::path user = directory / "user";
    std::filesystem::create_directories(user);
    Image real(7, 5);
    real.fill({1, 2, 3, 255});
    // The result of savePngFile tests false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(savePngFile(real, user / "real.png"));
    Assets::instance().setUserDirectory(user);

    EXPECT_EQ(TextureCache::instance().addImage("real.png")->image(), real);
}

TEST_F(StandInTest, NameWithoutALineIsAMagentaSquareLoggedOnce) {
    usePackWith("other.png\t10\t10\trect\t#FFFFFF\n");
    installStandInArt();

    // Dropping the texture after each pass makes the second addImage build the picture again
    // instead of returning the cached one. The single report thus shows that the name is
    // remembered outside the cache.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Texture* texture = TextureCache::instance().addImage("x.png");
        EXPECT_EQ(texture->width(), TextureCache::kStandInSide);
        EXPECT_EQ(texture->image().pixel(5, 5), kMagenta);
        TextureCache::instance().removeTextureForKey("x.png");  // asks the maker again
    }
    int reports = 0;
    for (const std::string& line : logLines()) {
        // The comparison gives 0 or 1, so the sum counts exact matches and other log lines do no
        // harm.
        reports += line == "RENDER: \"x.png\" has no line in the manifest";
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(StandInTest, ASoundAskedForAsAPictureIsAMagentaSquareLoggedOnce) {
    // The manifest is passed in directly, without a pack folder. A sound's size of 0 by 0 could
    // not give a visible picture, so the request is answered like an unknown name, though with its
    // own message.
    installStandInArt(AssetManifest::parse("ECG.m4a\t0\t0\tsound\t-\n"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(TextureCache::instance().addImage("ECG.m4a")->image().pixel(1, 1), kMagenta);
        TextureCache::instance().removeTextureForKey("ECG.m4a");
    }
    int reports = 0;
    for (const std::string& line : logLines()) {
        reports += line == "RENDER: \"ECG.m4a\" is a sound in the manifest, not a picture";
    }
    EXPECT_EQ(reports, 1);
}

// --- The pack's own manifest -----------------------------------------------------------

class PackManifestTest : public StandInTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because it saves the pack directory that is replaced in the
        // next line; its TearDown then restores the old one.
        StandInTest::SetUp();
        Assets::instance().setPackDirectory(std::filesystem::path(ZUV_SOURCE_DIR) / "assets");
        manifest = AssetManifest::loadFromPack();
    }
    AssetManifest manifest;
};

TEST_F(PackManifestTest, ReadsWithoutAComplaint) {
    EXPECT_GT(manifest.size(), 0u);
    // The text after << is evaluated only when the expectation fails, that is when there is at
    // least one line, so front is never called on an empty vector.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(PackManifestTest, ListsEveryParticleDescriptionAndTheTextureItNames) {
    int descriptions = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(Assets::instance().packDirectory())) {
        if (file.path().extension() != ".plist") continue;
        // Counted so that the check at the end can fail if no description was found; otherwise an
        // empty folder would pass without a single comparison.
        ++descriptions;
        const std::string name = file.path().filename().string();
        const ManifestEntry* entry = manifest.find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->shape, StandInShape::Particle) << name;
        const std::optional<ParticleDescription> description = ParticleDescription::load(name);
        ASSERT_TRUE(description) << name;
        // The reference is followed one step further: the texture named inside the description
        // needs a line of its own, and that line must be a picture, or the particles would get the
        // magenta square.
        const ManifestEntry* texture = manifest.find(description->textureFileName);
        ASSERT_NE(texture, nullptr) << name << " names " << description->textureFileName;
        EXPECT_TRUE(texture->isPicture()) << description->textureFileName;
    }
    EXPECT_GT(descriptions, 0);
}

// Frames of one animation are swapped on one node: a different size would move its box.
TEST_F(PackManifestTest, NumberedFramesShareOneSize) {
    // The first group is everything up to the last separator, the second the number:
    // "Cut_Nail_1.png" gives the kind "Cut_Nail_". A name whose digits follow a letter directly is
    // not treated as a numbered frame.
    const std::regex numbered(R"((.*[-_ ])(\d+)\.png)");
    std::map<std::string, const ManifestEntry*> firstOfKind;
    for (const auto& [name, entry] : manifest.entries()) {
        std::smatch match;
        if (!entry.isPicture() || !std::regex_match(name, match, numbered)) continue;
        // try_emplace keeps the first entry of each kind and reports whether it was new. Later
        // ones are compared with it, which is enough for all to be equal. The stored pointers stay
        // valid because the manifest is not changed during the loop.
        const auto [first, added] = firstOfKind.try_emplace(match[1].str(), &entry);
        if (added) continue;
        EXPECT_EQ(entry.width, first->second->width) << name << " and " << first->second->name;
        EXPECT_EQ(entry.height, first->second->height) << name << " and " << first->second->name;
    }
    // Guards the pattern itself: if it no longer matched the names in the manifest, nothing would
    // be compared and the loop would pass.
    EXPECT_GT(firstOfKind.size(), 10u);
}

TEST_F(PackManifestTest, WindowPixelImagesFitTheWindow) {
    for (const auto& [name, entry] : manifest.entries()) {
        // Only names with this ending are held to 320 by 480. Other pictures may be larger, up to
        // the 4096 the reader accepts.
        if (!name.ends_with("_iphone.png")) continue;
        EXPECT_LE(entry.width, 320) << name;
        EXPECT_LE(entry.height, 480) << name;
    }
}

}  // namespace
