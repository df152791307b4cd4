// The kit's grid-effect factories, all 21: each builds the engine effect of its name with the
// grid it was given, which runs on a sprite, shows something else part way and ends on the
// plain sprite.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPGridEffects.h"
#include "support/EngineTest.h"

namespace {
using engine::FadeOutTiles;
using engine::GridEffect;
using Towards = FadeOutTiles::Towards;

// Runs one shared test over a table of effect factories. Each row pairs a factory call with what
// the built effect must be: its exact class, its grid and, for some kinds, a further setting. The
// test receives a row index, builds the effect, checks those fields and then runs it. Whole
// screens from before, half way and after are compared, so the fixture must hand its renderer to
// the director first.
struct FactoryCase {
    const char* name;
    // Kept as a call because the table is filled before a test has set up the engine; the effect
    // itself is made inside the test body.
    std::function<GridEffect*()> make;  // 1 s, 3 x 2 tiles (or 3 rows or columns)
    // A reference, since type_info cannot be copied; the objects typeid yields live until the
    // program ends.
    const std::type_info& kind;
    int columns, rows;
    // Called for each row without a check, so it must not be left empty: an empty std::function
    // throws when called.
    std::function<bool(const GridEffect&)> configured;  // what else the name says
};

// The cast is unchecked, so this belongs only in rows whose kind is FadeOutTiles.
bool towards(const GridEffect& e, Towards t) {
    return static_cast<const FadeOutTiles&>(e).towards() == t;
}

// Tells the two flips apart, which share a class and a 1 x 1 grid: FlipX3D turns about the
// vertical axis, FlipY3D about the horizontal one.
bool turnsAbout(const GridEffect& e, engine::HalfTurn::Axis axis) {
    return static_cast<const engine::HalfTurn&>(e).axis() == axis;
}

// For rows where class, duration and grid are all that is checked; the factory's further arguments
// are not compared.
bool any(const GridEffect&) {
    return true;
}

// The local static is built on the first call, so the table is ready when the suite below asks for
// its size.
const std::vector<FactoryCase>& factoryCases() {
    static const std::vector<FactoryCase> cases{
        {"FadeOutTRTiles", [] { return ORPFadeOutTRTiles::applyFadeOutTRTiles(1, 3, 2); },
         typeid(FadeOutTiles), 3, 2,
         [](const GridEffect& e) { return towards(e, Towards::TopRight); }},
        {"FadeOutBLTiles", [] { return ORPFadeOutBLTiles::applyFadeOutBLTiles(1, 3, 2); },
         typeid(FadeOutTiles), 3, 2,
         [](const GridEffect& e) { return towards(e, Towards::BottomLeft); }},
        {"FadeOutUpTiles", [] { return ORPFadeOutUpTiles::applyFadeOutUpTiles(1, 3, 2); },
         typeid(FadeOutTiles), 3, 2, [](const GridEffect& e) { return towards(e, Towards::Up); }},
        {"FadeOutDownTiles", [] { return ORPFadeOutDownTiles::applyFadeOutDownTiles(1, 3, 2); },
         typeid(FadeOutTiles), 3, 2, [](const GridEffect& e) { return towards(e, Towards::Down); }},
        {"TurnOffTiles", [] { return ORPTurnOffTiles::applyTurnOffTiles(1, 3, 2); },
         typeid(engine::DarkeningTiles), 3, 2, [](const GridEffect&) { return true; }},
        {"ShuffleTiles", [] { return ORPShuffleTiles::applyShuffleTiles(1, 3, 2, 11); },
         typeid(engine::ShuffledTiles), 3, 2, [](const GridEffect&) { return true; }},
        {"SplitRows", [] { return ORPSplitRows::applySplitRows(1, 3); }, typeid(engine::SplitTiles),
         1, 3,
         [](const GridEffect& e) {
             return !static_cast<const engine::SplitTiles&>(e).splitsColumns();
         }},
        {"SplitCols", [] { return ORPSplitCols::applySplitCols(1, 3); }, typeid(engine::SplitTiles),
         3, 1,
         [](const GridEffect& e) {
             return static_cast<const engine::SplitTiles&>(e).splitsColumns();
         }},
        {"Shaky3D", [] { return ORPShaky3D::applyShaky3D(1, 3, 2, 3, true); },
         typeid(engine::ShakenMesh), 3, 2, any},
        {"Waves3D", [] { return ORPWaves3D::applyWaves3D(1, 3, 2, 2, 12); },
         typeid(engine::DepthWaves), 3, 2, any},
        {"FlipX3D", [] { return ORPFlipX3D::applyFlipX3D(1); }, typeid(engine::HalfTurn), 1, 1,
         [](const GridEffect& e) { return turnsAbout(e, engine::HalfTurn::Axis::Vertical); }},
        {"FlipY3D", [] { return ORPFlipY3D::applyFlipY3D(1); }, typeid(engine::HalfTurn), 1, 1,
         [](const GridEffect& e) { return turnsAbout(e, engine::HalfTurn::Axis::Horizontal); }},
        {"Ripple3D", [] { return ORPRipple3D::applyRipple3D(1, 3, 2, 12, 15, 20, 2, 20); },
         typeid(engine::Ripples), 3, 2, any},
        {"Liquid", [] { return ORPLiquid::applyLiquid(1, 3, 2, 1, 4); }, typeid(engine::LiquidMesh),
         3, 2, any},
        {"Waves", [] { return ORPWaves::applyWaves(1, 3, 2, 1, 4, true, true); },
         typeid(engine::PlaneWaves), 3, 2, any},
        {"Twirl", [] { return ORPTwirl::applyTwirl(1, 3, 2, 12, 15, 1, 1.5f); },
         typeid(engine::Swirl), 3, 2, any},
        {"ShakyTiles3D", [] { return ORPShakyTiles3D::applyShakyTiles3D(1, 3, 2, 3, true); },
         typeid(engine::ShakenTiles), 3, 2, any},
        {"ShatteredTiles3D",
         [] { return ORPShatteredTiles3D::applyShatteredTiles3D(1, 3, 2, 3, true); },
         typeid(engine::BrokenTiles), 3, 2, any},
        {"WavesTiles3D", [] { return ORPWavesTiles3D::applyWavesTiles3D(1, 3, 2, 1, 10); },
         typeid(engine::TileWaves), 3, 2, any},
        {"JumpTiles3D", [] { return ORPJumpTiles3D::applyJumpTiles3D(1, 3, 2, 1, 10); },
         typeid(engine::JumpingTiles), 3, 2, any},
        {"Lens3D", [] { return ORPLens3D::applyLens3D(1, 3, 2, 12, 15, 10); },
         typeid(engine::Magnifier), 3, 2, any},
    };
    return cases;
}

// Exact, without tolerance. Sizes are compared first, so the loops never read outside b.
bool samePicture(const engine::Image& a, const engine::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
    return true;
}

class GridFactoryTest : public enginetest::EngineTest,
                        public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setDesignResolution({48, 64}, engine::ResolutionPolicy::NoBorder);
        director().setRenderer(&renderer);
    }
    engine::Renderer renderer;
};

TEST_P(GridFactoryTest, BuildsItsEffectWhichEndsOnThePlainSprite) {
    const FactoryCase& c = factoryCases()[GetParam()];
    engine::Scene* scene = runScene();
    engine::Image picture(24, 30);
    // Red grows with x and green with y, so no two pixels are alike and a moved tile shows up. The
    // largest values, 23 * 10 = 230 and 29 * 8 = 232, still fit a byte.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 24; ++x)
            picture.setPixel(x, y,
                             {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 8), 90, 255});
    engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture::create(picture));
    sprite->setPosition(24, 32);
    scene->addChild(sprite);
    frames(1);
    // A copy, so the frames drawn later cannot change it.
    const engine::Image plain = renderer.screen();

    GridEffect* effect = c.make();
    // Fatal on null, because the lines below dereference the effect.
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(typeid(*effect), c.kind);
    EXPECT_EQ(effect->duration(), 1.0f);
    EXPECT_EQ(effect->columns(), c.columns);
    EXPECT_EQ(effect->rows(), c.rows);
    EXPECT_TRUE(c.configured(*effect));
    sprite->runAction(effect);
    // The first frame only starts the effect's clock; the 30 after it make half a second at 60
    // frames a second. The next 30 complete the full second.
    frames(31);
    EXPECT_FALSE(samePicture(renderer.screen(), plain)) << "half way shows the grid";
    frames(30);
    // Nothing here stops the effect, so the count reaches zero only if it finished by itself.
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    EXPECT_TRUE(samePicture(renderer.screen(), plain)) << "the end shows the plain sprite";
}

INSTANTIATE_TEST_SUITE_P(Factories, GridFactoryTest,
                         ::testing::Range<size_t>(0, factoryCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             return std::string(factoryCases()[param.param].name);
                         });

}  // namespace
