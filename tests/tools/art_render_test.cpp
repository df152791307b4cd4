// The drawn art: the pack the build generated holds every drawing at its line's size, and
// render_art itself fails loudly on a broken drawing, renders deterministically and only
// renders again what changed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ArtRenderer.h"
#include "engine/render/AssetManifest.h"
#include "engine/render/Png.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;

// Checks the pack the build made against its manifest, and runs the drawing renderer over scratch
// folders to check its exit code, messages and PNG files. The scratch tests share one fixture: a
// test writes drawings and a manifest, calls run, then reads the returned code, the two captured
// streams and the output folder. Broken drawings go through one parameterized test fed by a table.
// The circle below stretches to the size its manifest line gives and takes its {{fill}} from the
// value after the question mark.
constexpr const char* kCircle =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" "
    "preserveAspectRatio=\"none\"><circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"{{fill}}\"/></svg>";

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes by the manifest, so extra files in the pack go unnoticed. A picture that cannot be loaded
// ends the test, since it has no size to read; a wrong size is recorded and the loop goes on.
TEST(ArtPackTest, EveryDrawnLineHasAPictureOfExactlyItsSize) {
    const std::optional<AssetManifest> manifest =
        AssetManifest::load(fs::path(ZUV_SOURCE_DIR) / "assets" / AssetManifest::kFileName);
    ASSERT_TRUE(manifest);
    int drawn = 0;
    for (const auto& [name, entry] : manifest->entries()) {
        if (entry.drawing.empty()) continue;
        ++drawn;
        const DecodedImage picture = loadPngFile(fs::path(ZUV_GENERATED_DIR) / name);
        ASSERT_TRUE(picture) << name << ": " << picture.error;
        EXPECT_EQ(picture.image->width(), entry.width) << name;
        EXPECT_EQ(picture.image->height(), entry.height) << name;
    }
    // Without this, a manifest that names no drawing would pass with nothing checked.
    EXPECT_GT(drawn, 0) << "no line names a drawing";
}

// A scratch art folder, manifest and output folder, and render_art run over them.
class RenderArtTest : public ::testing::Test {
protected:
    // The process id keeps runs side by side apart. Only art/kids is made, and write() creates no
    // folders, so a test's files must go there or straight into the root.
    void SetUp() override {
        root = fs::temp_directory_path() / ("zuv_render_art_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "art" / "kids");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& file, const std::string& text) {
        std::ofstream(root / file, std::ios::binary) << text;
    }
    int run(const fs::path& output) {
        // Emptied so that a test that runs twice reads only the latest counts and messages.
        out.str({});
        err.str({});
        // The arguments are string views, so these strings need names that outlive the call.
        const std::string manifest = (root / "manifest.tsv").string();
        const std::string art = (root / "art").string();
        const std::string target = (root / output).string();
        const std::vector<std::string_view> arguments{"--manifest", manifest, "--art",
                                                      art,          "--out",  target};
        return art::runRenderArt(arguments, out, err);
    }

    fs::path root;
    std::ostringstream out, err;
};

TEST_F(RenderArtTest, DrawsEachLineAtItsSizeWithItsValues) {
    write("art/kids/dot.svg", kCircle);
    write("manifest.tsv",
          "red.png\t40\t20\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#FF0000\n"
          "blue.png\t8\t8\tcircle\t#0000FF\tB\tsvg:kids/dot.svg?fill=#0000FF\n"
          "plain.png\t8\t8\tcircle\t#0000FF\n");

    ASSERT_EQ(run("out"), 0) << err.str();
    EXPECT_TRUE(out.str().starts_with("art: 2 drawn, 0 unchanged, ")) << out.str();
    const DecodedImage red = loadPngFile(root / "out" / "red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red.image->width(), 40);
    EXPECT_EQ(red.image->height(), 20);
    // The 10 by 10 view box is stretched to 40 by 20, so pixel (20, 10) falls on (5, 5), the
    // circle's centre, while pixel (0, 0) lies about 7 units away, beyond the radius of 4.
    EXPECT_EQ(red.image->pixel(20, 10), (Color4B{255, 0, 0, 255}));  // straight, opaque
    EXPECT_EQ(red.image->pixel(0, 0).a, 0);                          // outside the circle
    EXPECT_EQ(loadPngFile(root / "out" / "blue.png").image->pixel(4, 4), (Color4B{0, 0, 255, 255}));
    EXPECT_FALSE(fs::exists(root / "out" / "plain.png"));  // stand-ins are not rendered
}

TEST_F(RenderArtTest, SameSourcesGiveTheSameBytesAndOnlyChangesAreRenderedAgain) {
    write("art/kids/dot.svg", kCircle);
    write("manifest.tsv",
          "a.png\t33\t17\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#80FF0080\n"
          "b.png\t12\t12\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#00FF00\n");
    ASSERT_EQ(run("first"), 0) << err.str();
    // A second, empty folder forces a full render; running into the first again would find the
    // pictures unchanged.
    ASSERT_EQ(run("second"), 0) << err.str();
    for (const char* name : {"a.png", "b.png"}) {
        EXPECT_EQ(readBytes(root / "first" / name), readBytes(root / "second" / name)) << name;
    }

    ASSERT_EQ(run("first"), 0);
    EXPECT_TRUE(out.str().starts_with("art: 0 drawn, 2 unchanged, ")) << out.str();

    // Only the height of b.png differs, 12 to 13, so one picture is drawn and a.png is kept.
    write("manifest.tsv",
          "a.png\t33\t17\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#80FF0080\n"
          "b.png\t12\t13\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#00FF00\n");
    ASSERT_EQ(run("first"), 0);
    EXPECT_TRUE(out.str().starts_with("art: 1 drawn, 1 unchanged, ")) << out.str();
    EXPECT_EQ(loadPngFile(root / "first" / "b.png").image->height(), 13);

    // A picture whose line no longer names a drawing would hide its stand-in: it goes.
    write("manifest.tsv", "a.png\t33\t17\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#80FF0080\n");
    ASSERT_EQ(run("first"), 0);
    EXPECT_FALSE(fs::exists(root / "first" / "b.png"));
}

struct BrokenDrawing {
    const char* name;  // of the case
    const char* svg;
    const char* manifestDrawing;
    const char* why;  // part of the message
};

class BrokenDrawingTest : public RenderArtTest,
                          public ::testing::WithParamInterface<BrokenDrawing> {};

TEST_P(BrokenDrawingTest, FailsNamingTheFileAndTheReason) {
    const BrokenDrawing& broken = GetParam();
    write("art/kids/broken.svg", broken.svg);
    write("manifest.tsv",
          std::string("x.png\t10\t10\trect\t#FF0000\t\t") + broken.manifestDrawing + "\n");

    EXPECT_NE(run("out"), 0);
    // Skips the four characters of svg: and takes 15, the length of kids/broken.svg, which also
    // drops any values after the question mark. For kids/missing.svg this gives kids/missing.sv,
    // still part of the full path.
    const std::string file = std::string(broken.manifestDrawing).substr(4, 15);  // after svg:
    EXPECT_NE(err.str().find(file), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(broken.why), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(root / "out" / "x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDrawingTest,
    ::testing::Values(
        BrokenDrawing{"UnclosedTag", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n</svg>",
                      "svg:kids/broken.svg", "line 3"},
        BrokenDrawing{"NotXml", "not a drawing at all", "svg:kids/broken.svg", "line 1"},
        BrokenDrawing{"ValueLeftOut", kCircle, "svg:kids/broken.svg?colour=#FF0000",
                      "{{fill}} has no value on the manifest line"},
        BrokenDrawing{"MissingFile", kCircle, "svg:kids/missing.svg", "cannot read"}),
    [](const ::testing::TestParamInfo<BrokenDrawing>& param) { return param.param.name; });

// The picture's name becomes a file in the pack; one that would land elsewhere is refused.
TEST_F(RenderArtTest, ANameThatLeavesThePackIsRefused) {
    write("art/kids/dot.svg", kCircle);
    write("manifest.tsv",
          "../escaped.png\t8\t8\tcircle\t#FF0000\t\tsvg:kids/dot.svg?fill=#FF0000\n");

    EXPECT_NE(run("out"), 0);
    EXPECT_NE(err.str().find("\"../escaped.png\" is not a file name"), std::string::npos)
        << err.str();
    // Joined to the out folder, the name would resolve to this path, still inside the scratch
    // root.
    EXPECT_FALSE(fs::exists(root / "escaped.png"));
}

}  // namespace
