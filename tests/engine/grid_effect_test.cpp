// Grid effects on a node: each tile and mesh effect shows a picture of its own part way and
// the plain node again at its end, whatever the grid size or duration, and the plain node
// all along with nothing to move; a node stopped or taken out of the scene mid-effect draws
// plainly, and the random orders repeat for a seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/MeshEffects.h"
#include "engine/action/TileEffects.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/GlSideBySide.h"
#include "support/ImageDifference.h"

namespace {
using namespace engine;

constexpr Size kWindow{48, 64};

using enginetest::maxDifference;

// Four quadrants of distinct colours, each checkered darker in cells of 4 pixels, so a tile
// or grid point moved anywhere shows, radially about the centre too.
Image quadrants(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, top = y < height / 2;
            Color4B c = right ? (top ? Color4B{220, 30, 30, 255} : Color4B{30, 200, 60, 255})
                              : (top ? Color4B{40, 60, 230, 255} : Color4B{240, 220, 40, 255});
            if ((x / 4 + y / 4) % 2 == 1) {
                c = {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                     static_cast<uint8_t>(c.b / 2), 255};
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

using MakeEffect = std::function<GridEffect*(float d, int columns, int rows)>;

struct EffectCase {
    const char* name;
    MakeEffect make;
    bool startsPlain = true;  // at fraction 0 the grid lies flat
    int gridSides = 2;        // how many of columns and rows the effect takes
    MakeEffect still;         // the effect with nothing to move (zero amplitude), if it has one
};

const std::vector<EffectCase>& effectCases() {
    using T = FadeOutTiles::Towards;
    static const std::vector<EffectCase> cases{
        {"FadeOutTRTiles",
         [](float d, int c, int r) { return FadeOutTiles::create(d, T::TopRight, c, r); }, true, 2,
         nullptr},
        {"FadeOutBLTiles",
         [](float d, int c, int r) { return FadeOutTiles::create(d, T::BottomLeft, c, r); }, true,
         2, nullptr},
        {"FadeOutUpTiles",
         [](float d, int c, int r) { return FadeOutTiles::create(d, T::Up, c, r); }, true, 2,
         nullptr},
        {"FadeOutDownTiles",
         [](float d, int c, int r) { return FadeOutTiles::create(d, T::Down, c, r); }, true, 2,
         nullptr},
        {"TurnOffTiles", [](float d, int c, int r) { return DarkeningTiles::create(d, c, r); },
         true, 2, nullptr},
        {"ShuffleTiles", [](float d, int c, int r) { return ShuffledTiles::create(d, c, r, 5); },
         true, 2, nullptr},
        {"SplitRows", [](float d, int, int r) { return SplitTiles::createRows(d, r); }, true, 1,
         nullptr},
        {"SplitCols", [](float d, int c, int) { return SplitTiles::createColumns(d, c); }, true, 1,
         nullptr},
        {"ShakyTiles3D",
         [](float d, int c, int r) { return ShakenTiles::create(d, c, r, 3, true); }, false, 2,
         [](float d, int c, int r) { return ShakenTiles::create(d, c, r, 0, true); }},
        {"ShatteredTiles3D",
         [](float d, int c, int r) { return BrokenTiles::create(d, c, r, 3, true); }, false, 2,
         [](float d, int c, int r) { return BrokenTiles::create(d, c, r, 0, true); }},
        {"WavesTiles3D", [](float d, int c, int r) { return TileWaves::create(d, c, r, 1, 8); },
         false, 2, [](float d, int c, int r) { return TileWaves::create(d, c, r, 1, 0); }},
        {"JumpTiles3D", [](float d, int c, int r) { return JumpingTiles::create(d, c, r, 1, 8); },
         true, 2, [](float d, int c, int r) { return JumpingTiles::create(d, c, r, 1, 0); }},
        {"Shaky3D", [](float d, int c, int r) { return ShakenMesh::create(d, c, r, 4, true); },
         false, 2, [](float d, int c, int r) { return ShakenMesh::create(d, c, r, 0, true); }},
        {"Waves3D", [](float d, int c, int r) { return DepthWaves::create(d, c, r, 2, 10); }, false,
         2, [](float d, int c, int r) { return DepthWaves::create(d, c, r, 2, 0); }},
        {"FlipX3D", [](float d, int, int) { return HalfTurn::create(d, HalfTurn::Axis::Vertical); },
         true, 0, nullptr},
        {"FlipY3D",
         [](float d, int, int) { return HalfTurn::create(d, HalfTurn::Axis::Horizontal); }, true, 0,
         nullptr},
        {"Ripple3D",
         [](float d, int c, int r) {
             return Ripples::create(d, c, r, {12, 16}, 24, 2, 24);
         },
         false, 2,
         [](float d, int c, int r) {
             return Ripples::create(d, c, r, {12, 16}, 24, 2, 0);
         }},
        {"Liquid", [](float d, int c, int r) { return LiquidMesh::create(d, c, r, 2, 4); }, false,
         2, [](float d, int c, int r) { return LiquidMesh::create(d, c, r, 2, 0); }},
        {"Waves",
         [](float d, int c, int r) { return PlaneWaves::create(d, c, r, 2, 4, true, true); }, false,
         2, [](float d, int c, int r) { return PlaneWaves::create(d, c, r, 2, 0, true, true); }},
        {"Twirl",
         [](float d, int c, int r) {
             return Swirl::create(d, c, r, {12, 16}, 1, 1.5f);
         },
         true, 2,
         [](float d, int c, int r) {
             return Swirl::create(d, c, r, {12, 16}, 1, 0);
         }},
        {"Lens3D",
         [](float d, int c, int r) {
             return Magnifier::create(d, c, r, {12, 16}, 10);
         },
         false, 2,
         [](float d, int c, int r) {
             return Magnifier::create(d, c, r, {12, 16}, 0);
         }},
    };
    return cases;
}

class GridEffectTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setContentScale(2);  // as a phone draws: pictures of two pixels a point
        director().setDesignResolution(kWindow, ResolutionPolicy::NoBorder);
        director().setRenderer(&renderer);
        scene = runScene();
        sprite = Sprite::createWithTexture(Texture::create(quadrants(24, 32)));
        sprite->setPosition(24, 32);
        scene->addChild(sprite);
        frames(1);
        plain = frame();
    }
    Image frame() { return renderer.screen(); }

    Renderer renderer;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Image plain;
};

class EveryGridEffect : public GridEffectTest, public ::testing::WithParamInterface<size_t> {
protected:
    const EffectCase& effect() const { return effectCases()[GetParam()]; }
};

TEST_P(EveryGridEffect, ShowsItsTilesPartWayAndThePlainNodeAtTheEnd) {
    GridEffect* action = effect().make(1.0f, 4, 4);
    ASSERT_NE(action, nullptr);
    sprite->runAction(action);
    frames(1);  // the first step, at elapsed 0
    if (effect().startsPlain) {
        EXPECT_LE(maxDifference(frame(), plain), 2) << "at the start the grid lies flat";
    }
    frames(30);
    EXPECT_FLOAT_EQ(action->fraction(), 0.5f);
    EXPECT_GT(maxDifference(frame(), plain), 100) << "half way is not the plain node";
    frames(30);
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    EXPECT_EQ(maxDifference(frame(), plain), 0) << "the end draws the node plainly";
    EXPECT_TRUE(traced("log").empty());
}

// A 1 x 1 grid, a zero duration and grid sizes of 0 or below all run and end on the plain
// node; sizes below 1 are taken as 1 with one log line each.
TEST_P(EveryGridEffect, EdgeSizesAndDurationsRunAndEndPlain) {
    struct Edge {
        float duration;
        int columns, rows;
        size_t logLines;
    };
    const auto sides = static_cast<size_t>(effect().gridSides);
    for (const Edge edge :
         {Edge{1, 1, 1, 0}, Edge{0, 4, 4, 0}, Edge{0.5f, 0, 0, sides}, Edge{0.5f, -3, -7, sides}}) {
        SCOPED_TRACE(testing::Message()
                     << edge.duration << " s, " << edge.columns << " x " << edge.rows);
        Trace::instance().startCapture();
        GridEffect* action = effect().make(edge.duration, edge.columns, edge.rows);
        ASSERT_NE(action, nullptr);
        EXPECT_GE(action->columns(), 1);
        EXPECT_GE(action->rows(), 1);
        sprite->runAction(action);
        runFor(edge.duration + 2.0 / 60);
        EXPECT_EQ(sprite->runningActionCount(), 0u);
        EXPECT_EQ(maxDifference(frame(), plain), 0);
        EXPECT_EQ(traced("log").size(), edge.logLines);
    }
}

// Zero amplitude, range or radius: the grid lies flat all along, on a coarse and a fine grid.
using EveryStillableEffect = EveryGridEffect;

TEST_P(EveryStillableEffect, WithNothingToMoveDrawsThePlainNode) {
    for (const int side : {1, 5, 16}) {
        SCOPED_TRACE(testing::Message() << side << " x " << side);
        sprite->runAction(effect().still(1.0f, side, side));
        for (int step = 0; step < 4; ++step) {
            frames(13);
            EXPECT_LE(maxDifference(frame(), plain), 1) << "after " << 13 * (step + 1);
        }
        sprite->stopAllActions();
    }
}

TEST_P(EveryGridEffect, ANodeStoppedOrRemovedMidEffectDrawsPlainly) {
    sprite->runAction(effect().make(1.0f, 4, 4));
    frames(31);
    ASSERT_GT(maxDifference(frame(), plain), 100);
    sprite->stopAllActions();
    frames(1);
    EXPECT_EQ(maxDifference(frame(), plain), 0) << "stopped";

    sprite->runAction(effect().make(1.0f, 4, 4));
    frames(31);
    sprite->retain();
    sprite->removeFromParent();  // cleans up: the effect stops
    frames(1);
    scene->addChild(sprite);
    sprite->release();
    frames(1);
    EXPECT_EQ(maxDifference(frame(), plain), 0) << "removed and added again";

    const RefPtr<GridEffect> kept = effect().make(1.0f, 4, 4);
    sprite->runAction(kept.get());
    frames(31);
    sprite->removeFromParent(false);  // kept paused, then released with the node
    frames(1);
    EXPECT_EQ(kept->target(), nullptr) << "the node's end stopped its effect";
}

// The picture goes through the renderer's own targets, so the GPU renderer shows the same
// tiles as the software one.
TEST_P(EveryGridEffect, TheGpuRendererDrawsTheSameTiles) {
    gltest::GpuRenderer gpu;
    GLTEST_START_OR_SKIP(gpu);
    sprite->runAction(effect().make(1.0f, 4, 4));
    frames(31);
    const Image software = frameDrawnBy(renderer);
    ASSERT_GT(maxDifference(software, plain), 100);
    EXPECT_TRUE(gltest::matchesReference(software, frameDrawnBy(*gpu)));
    director().setRenderer(&renderer);
}

std::string effectName(const ::testing::TestParamInfo<size_t>& param) {
    return effectCases()[param.param].name;
}

INSTANTIATE_TEST_SUITE_P(GridEffects, EveryGridEffect,
                         ::testing::Range<size_t>(0, effectCases().size()), effectName);

// The effects with an amplitude, range or radius to set to nothing.
std::vector<size_t> stillableEffects() {
    std::vector<size_t> cases;
    for (size_t i = 0; i < effectCases().size(); ++i) {
        if (effectCases()[i].still) cases.push_back(i);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(GridEffects, EveryStillableEffect, ::testing::ValuesIn(stillableEffects()),
                         effectName);

// The random orders repeat: DarkeningTiles from the engine's seed, ShuffledTiles from its own
// seed whatever the engine's source has drawn.
TEST_F(GridEffectTest, RandomOrdersRepeatForASeed) {
    const auto halfWay = [&](const std::function<GridEffect*()>& make, uint32_t engineSeed) {
        Random::instance().seed(engineSeed);
        sprite->runAction(make());
        frames(31);
        Image picture = frame();
        sprite->stopAllActions();
        return picture;
    };
    const auto turnOff = [] { return DarkeningTiles::create(1, 6, 8); };
    EXPECT_EQ(maxDifference(halfWay(turnOff, 7), halfWay(turnOff, 7)), 0);
    EXPECT_GT(maxDifference(halfWay(turnOff, 7), halfWay(turnOff, 8)), 100);
    const auto shuffle = [] { return ShuffledTiles::create(1, 6, 8, 3); };
    EXPECT_EQ(maxDifference(halfWay(shuffle, 7), halfWay(shuffle, 8)), 0);
    const auto otherShuffle = [] { return ShuffledTiles::create(1, 6, 8, 4); };
    EXPECT_GT(maxDifference(halfWay(shuffle, 7), halfWay(otherShuffle, 7)), 100);
}

// A second effect started on the node takes over; stopping the first then leaves it shown.
TEST_F(GridEffectTest, TheEffectStartedLastIsTheOneShown) {
    GridEffect* first = SplitTiles::createRows(1, 4);
    sprite->runAction(first);
    frames(2);
    sprite->runAction(SplitTiles::createColumns(2, 4));
    frames(30);
    const Image columns = frame();
    sprite->stopAction(first);
    frames(1);
    EXPECT_GT(maxDifference(frame(), plain), 100) << "the later effect still shows";
    EXPECT_GT(maxDifference(columns, plain), 100);
}

}  // namespace
