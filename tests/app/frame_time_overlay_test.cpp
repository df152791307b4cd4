// The developer's frame meter: what it says after each half second, and the block glyphs
// it is drawn with.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "CommandLine.h"
#include "FrameTimeOverlay.h"

namespace {

TEST(FrameRateMeter, SaysNothingBeforeTheFirstPeriodEnds) {
    FrameRateMeter meter;
    for (int i = 0; i < 29; ++i)
        meter.addFrame(0.004, 1.0 / 60);
    EXPECT_EQ(meter.text(), "");
}

TEST(FrameRateMeter, AveragesTheWorkAndCountsTheFramesOfEachPeriod) {
    FrameRateMeter meter;
    for (int i = 0; i < 30; ++i)
        meter.addFrame(0.004, 1.0 / 60 + 1e-9);
    EXPECT_EQ(meter.text(), "4.0 MS 60 FPS");
    // A slow period: 25 ms of work per frame, 20 frames a second.
    for (int i = 0; i < 10; ++i)
        meter.addFrame(0.025, 0.0501);
    EXPECT_EQ(meter.text(), "25.0 MS 20 FPS");
}

TEST(FrameRateMeter, AStallEndsItsPeriodAtOnce) {
    FrameRateMeter meter;
    meter.addFrame(0.9, 1.0);
    EXPECT_EQ(meter.text(), "900.0 MS 1 FPS");
}

// The lit cells as (column, row) pairs of glyph cells, the text's top-left cell at (0, 0).
std::set<std::pair<int, int>> litCells(std::string_view text, int cell) {
    std::set<std::pair<int, int>> lit;
    for (const engine::PixelRect& r : overlayGlyphRects(text, 100, 50, cell)) {
        EXPECT_EQ(r.x1 - r.x0, cell);
        EXPECT_EQ(r.y1 - r.y0, cell);
        lit.insert({(r.x0 - 100) / cell, (r.y0 - 50) / cell});
    }
    return lit;
}

TEST(OverlayGlyphs, EachGlyphSitsInItsOwnColumnsAtTheGivenCorner) {
    // "1.": the one's five-cell stem and foot, a gap column, then the point's single cell.
    const std::set<std::pair<int, int>> expected = {{1, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3},
                                                    {0, 4}, {1, 4}, {2, 4}, {5, 4}};
    EXPECT_EQ(litCells("1.", 3), expected);
    EXPECT_EQ(overlayTextWidth("1.", 3), 7 * 3);
}

TEST(OverlayGlyphs, EveryCharacterTheMeterWritesHasAGlyph) {
    for (const char c : std::string("0123456789.MSFP")) {
        EXPECT_FALSE(litCells(std::string(1, c), 1).empty()) << c;
    }
    EXPECT_NE(litCells("5", 1), litCells("S", 1));
    EXPECT_TRUE(litCells(" x", 2).empty());  // spaces and unknown characters stay blank
}

TEST(OverlayGlyphs, TheOptionTurnsTheMeterOn) {
    EXPECT_FALSE(parseCommandLine({}).options.showFps);
    const CommandLineResult result = parseCommandLine({"--show-fps"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.options.showFps);
    EXPECT_NE(commandLineHelp().find("--show-fps"), std::string::npos);
}

}  // namespace
