// How drawn pixels combine with the target: every blend factor, the colour write mask (the
// mask pass of masked nodes and see-through windows), and tint and opacity. One texel over
// one pixel, so each expected value can be worked out by hand:
// round((source·sf + destination·df) / 255) per channel, clamped to 255.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

namespace engine {
void PrintTo(const Color4B& c, std::ostream* out) {
    *out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
}  // namespace engine

namespace {
using namespace engine;

constexpr Color4B kSource{100, 50, 0, 128};  // premultiplied, half transparent
constexpr Color4B kDestination{60, 120, 180, 200};

class BlendTest : public enginetest::EngineTest {
protected:
    // Draws one texel of the given colour over one pixel holding `under`.
    Color4B drawOver(Color4B under, Color4B texel, BlendFunc blend, ColorMask mask = kColorMaskAll,
                     Color3B tint = kWhite, uint8_t opacity = 255) {
        Image target(1, 1);
        target.setPixel(0, 0, under);
        Image picture(1, 1);
        picture.setPixel(0, 0, texel);
        Texture* texture = Texture::create(picture);
        Renderer renderer;
        renderer.pushTarget(target, 1);
        renderer.setColorMask(mask);
        TexturedQuad quad{texture, {0, 0, 1, 1}, {0, 0, 1, 1}};
        quad.blend = blend;
        quad.color = tint;
        quad.opacity = opacity;
        renderer.drawQuad(quad, AffineTransform::identity());
        return target.pixel(0, 0);
    }
};

struct BlendCase {
    std::string name;
    BlendFactor source;
    BlendFactor destination;
    Color4B expected;
};
void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

class BlendFactorTest : public BlendTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendFactorTest, CombinesSourceAndDestination) {
    const BlendCase& c = GetParam();
    EXPECT_EQ(drawOver(kDestination, kSource, {c.source, c.destination}), c.expected);
}

using F = BlendFactor;
INSTANTIATE_TEST_SUITE_P(
    Pairs, BlendFactorTest,
    ::testing::Values(
        // The pairs the game draws with.
        BlendCase{"PremultipliedOver", F::One, F::OneMinusSrcAlpha, {130, 110, 90, 228}},
        BlendCase{"Erase", F::Zero, F::OneMinusSrcAlpha, {30, 60, 90, 100}},
        BlendCase{"StraightAlphaOver", F::SrcAlpha, F::OneMinusSrcAlpha, {80, 85, 90, 164}},
        BlendCase{"Copy", F::One, F::Zero, {100, 50, 0, 128}},
        BlendCase{"KeepWhereDestinationIsOpaque", F::DstAlpha, F::Zero, {78, 39, 0, 100}},
        // The other factors, and the clamp at 255.
        BlendCase{"Multiply", F::DstColor, F::Zero, {24, 24, 0, 100}},
        BlendCase{"Screen", F::OneMinusDstColor, F::One, {136, 146, 180, 228}},
        BlendCase{"DestinationAlphaMix", F::OneMinusDstAlpha, F::DstAlpha, {69, 105, 141, 184}},
        BlendCase{"SourceColourMix", F::SrcColor, F::OneMinusSrcColor, {76, 106, 180, 164}},
        BlendCase{"AddClampsAt255", F::One, F::One, {160, 170, 180, 255}}),
    [](const auto& test) { return test.param.name; });

TEST_F(BlendTest, FactorsKeepTheirOpenGlNumbers) {
    EXPECT_EQ(static_cast<uint32_t>(F::Zero), 0u);
    EXPECT_EQ(static_cast<uint32_t>(F::One), 1u);
    EXPECT_EQ(static_cast<uint32_t>(F::SrcAlpha), 770u);
    EXPECT_EQ(static_cast<uint32_t>(F::OneMinusSrcAlpha), 771u);
    EXPECT_EQ(static_cast<uint32_t>(F::DstAlpha), 772u);
    EXPECT_EQ(static_cast<uint32_t>(F::OneMinusDstColor), 0x307u);
    // A factor read from data as a number behaves as the factor of that number.
    const BlendFunc fromNumbers{static_cast<F>(1), static_cast<F>(771)};
    EXPECT_EQ(drawOver(kDestination, kSource, fromNumbers), (Color4B{130, 110, 90, 228}));
}

TEST_F(BlendTest, MaskPassScalesDestinationAlphaAndKeepsColour) {
    // Erase blending with only alpha written: alpha becomes alpha·(1 - mask alpha).
    struct Case {
        Color4B mask;
        uint8_t alpha;
    };
    for (const Case& c :
         {Case{{0, 0, 0, 0}, 200}, Case{{64, 64, 64, 64}, 150}, Case{{255, 255, 255, 255}, 0}}) {
        const Color4B result = drawOver(kDestination, c.mask, kBlendErase, kColorMaskAlphaOnly);
        EXPECT_EQ(result, (Color4B{60, 120, 180, c.alpha})) << "mask alpha " << int{c.mask.a};
    }
}

TEST_F(BlendTest, ColourMaskLeavesMaskedChannelsAlone) {
    const ColorMask redOnly{true, false, false, false};
    EXPECT_EQ(drawOver(kDestination, kSource, kBlendPremultiplied, redOnly),
              (Color4B{130, 120, 180, 200}));
    const ColorMask nothing{false, false, false, false};
    EXPECT_EQ(drawOver(kDestination, kSource, kBlendCopy, nothing), kDestination);
}

TEST_F(BlendTest, TintAndOpacityModulateTheTexel) {
    // Colour factor: tint·opacity (255·128 -> 128, 128·128 -> 64, 0); alpha factor: opacity.
    EXPECT_EQ(drawOver({}, {200, 100, 50, 255}, kBlendCopy, kColorMaskAll, {255, 128, 0}, 128),
              (Color4B{100, 25, 0, 128}));
    EXPECT_EQ(drawOver(kDestination, kSource, kBlendPremultiplied, kColorMaskAll, kWhite, 0),
              kDestination);
}

TEST_F(BlendTest, FastOverMatchesTheGeneralBlend) {
    // A full mask takes the fast path, a colour-only mask the general one: the colour
    // channels must agree for any pair, premultiplied or not (after a mask pass a texture's
    // colour can exceed its alpha, and the sum must clamp).
    Random random;
    random.seed(7);
    for (int i = 0; i < 500; ++i) {
        const auto channel = [&](uint32_t limit) {
            return static_cast<uint8_t>(random.next() % (limit + 1));
        };
        const uint8_t sa = channel(255), da = channel(255);
        const uint32_t limit = i % 2 == 0 ? sa : 255;
        const Color4B s{channel(limit), channel(limit), channel(limit), sa};
        const Color4B d{channel(255), channel(255), channel(255), da};
        const Color4B fast = drawOver(d, s, kBlendPremultiplied);
        const Color4B general =
            drawOver(d, s, kBlendPremultiplied, ColorMask{true, true, true, false});
        ASSERT_EQ((Color4B{fast.r, fast.g, fast.b, d.a}), general);
        const auto over = [&](uint8_t sc, uint8_t dc) {
            return static_cast<uint8_t>(
                std::min(255, (2 * (sc * 255 + dc * (255 - sa)) + 255) / 510));
        };
        ASSERT_EQ(fast, (Color4B{over(s.r, d.r), over(s.g, d.g), over(s.b, d.b), over(sa, da)}));
    }
}

}  // namespace
