// The rasterizer's shortcuts give exactly what the plain forms give: the sampler's
// rows-first runs and cached column tables against pixel-by-pixel sampling, and the
// premultiplied blend's opaque and empty stretches against the per-pixel formula. Random
// pictures, over awkward mappings: clamped borders, atlas rectangles, odd widths, flips,
// scales either side of 1 and at the rows-first limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/PixelMath.h"
#include "engine/src/render/SpanBlend.h"
#include "engine/src/render/TextureSampler.h"

namespace {
using namespace engine;

constexpr int kChannels = Image::kBytesPerPixel;

// Premultiplied texels, about a third of them opaque and a third fully clear, so that
// stretches of every kind occur.
Image randomPicture(int width, int height, Random& random) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t kind = random.next() % 3;
            const auto a = static_cast<uint8_t>(kind == 0 ? 255 : kind == 1 ? 0 : random.next());
            const auto channel = [&] { return static_cast<uint8_t>(random.next() % (a + 1u)); };
            image.setPixel(x, y, {channel(), channel(), channel(), a});
        }
    }
    return image;
}

struct SamplerCase {
    std::string name;
    int width, height;
    PixelRect texels;
    TexelMapping mapping;
    int x, n;  // the run sampled on every row
};

std::ostream& operator<<(std::ostream& out, const SamplerCase& c) {
    return out << c.name;
}

class SamplerFastPathTest : public testing::TestWithParam<SamplerCase> {};

TEST_P(SamplerFastPathTest, RunsMatchPixelByPixelSampling) {
    const SamplerCase& c = GetParam();
    Random random;
    random.seed(11);
    const Image picture = randomPicture(c.width, c.height, random);
    for (bool nearest : {false, true}) {
        TextureSampling sampling;
        sampling.texture = &picture;
        sampling.mapping = c.mapping;
        sampling.texels = c.texels;
        sampling.nearest = nearest;
        TextureSampler sampler(sampling);
        std::vector<uint8_t> fast(TextureSampler::kMaxRun * kChannels);
        std::vector<uint8_t> plain(fast.size());
        // Runs alternate between more starts than the sampler caches tables for, and rows
        // walk past both clamped edges.
        for (int y = -3; y < c.height + 3; ++y) {
            for (int shift : {0, 3, 1, 5, 2, 0}) {
                const int n = std::max(1, c.n - shift);
                const uint8_t* got = sampler.run(c.x + shift, y + 0.5, n, fast.data());
                sampler.plainRun(c.x + shift, y + 0.5, n, plain.data());
                ASSERT_EQ(std::memcmp(got, plain.data(), static_cast<std::size_t>(n) * kChannels),
                          0)
                    << "row " << y << ", run at " << c.x + shift << ", nearest " << nearest;
            }
        }
    }
}

// s = sx·X + s0 and t = ty·Y + t0 unless a case says otherwise.
TexelMapping scaled(double sx, double s0, double ty, double t0) {
    return {sx, 0, s0, 0, ty, t0};
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, SamplerFastPathTest,
    testing::Values(
        SamplerCase{"GameScale", 41, 9, {0, 0, 41, 9}, scaled(1.2, 0, 1.0667, 0), 0, 30},
        SamplerCase{"JustUnderOne", 37, 5, {0, 0, 37, 5}, scaled(0.999, 0.3, 0.999, 0.1), 0, 36},
        SamplerCase{"JustOverOne", 37, 5, {0, 0, 37, 5}, scaled(1.001, -0.2, 1.001, 0), 1, 35},
        SamplerCase{"AlignedCentresReadTheRow", 13, 4, {0, 0, 13, 4}, scaled(1, 0, 1, 0), 0, 13},
        SamplerCase{"StartsAndEndsOutside", 7, 3, {0, 0, 7, 3}, scaled(0.3, -2.5, 0.7, -1), 0, 40},
        SamplerCase{"AtlasRectangleClamps", 31, 11, {5, 2, 18, 7}, scaled(0.9, 3, 0.8, 1), 0, 25},
        SamplerCase{"ReadsOnlyFarLeftOfTheAtlasRectangle",
                    1200,
                    2,
                    {1100, 0, 1200, 2},
                    scaled(1.1, 0.2, 1, 0),
                    0,
                    20},
        SamplerCase{"Mirrored", 29, 6, {0, 0, 29, 6}, scaled(-1.2, 29, 1.0, 0), 0, 24},
        SamplerCase{"AtTheRowsFirstLimit", 1100, 3, {0, 0, 1100, 3}, scaled(4, 0, 1, 0), 0, 256},
        SamplerCase{
            "BeyondTheRowsFirstLimit", 1100, 3, {0, 0, 1100, 3}, scaled(4.01, 0, 1, 0), 0, 256},
        SamplerCase{
            "FullRunOfAWideRow", 780, 4, {0, 0, 780, 4}, scaled(1.2, 0.4, 1.0667, 0), 7, 256},
        SamplerCase{"SkewedColumnsChangeEveryRow",
                    40,
                    8,
                    {0, 0, 40, 8},
                    TexelMapping{1.1, 0.37, 0, 0, 1, 0},
                    0,
                    30},
        SamplerCase{
            "AlmostLevelRows", 40, 8, {0, 0, 40, 8}, TexelMapping{1.2, 0, 0, 1e-7, 1, 0}, 0, 30},
        SamplerCase{"OneTexelWide", 1, 5, {0, 0, 1, 5}, scaled(0.5, -1, 0.5, 0), 0, 9}),
    [](const testing::TestParamInfo<SamplerCase>& param) { return param.param.name; });

// Premultiplied over, per channel: round((s·255 + d·(255 - source alpha)) / 255), at most 255.
uint8_t over(uint8_t s, uint8_t d, uint8_t sourceAlpha) {
    return static_cast<uint8_t>(std::min(255u, div255(s * 255u + d * (255u - sourceAlpha))));
}

TEST(BlendFastPathTest, OpaqueAndEmptyStretchesBlendLikeEveryOtherPixel) {
    // Long stretches of each kind, short ones, odd lengths and a colour with no alpha (a mask
    // pass leaves those): none of it may differ from the formula.
    Random random;
    random.seed(5);
    struct Piece {
        int length;
        Color4B colour;  // every pixel's, unless mixed
        bool mixed = false;
    };
    constexpr Color4B kClear{0, 0, 0, 0};
    const std::vector<Piece> pieces = {{40, {10, 20, 30, 255}},
                                       {3, kClear},
                                       {17, {}, true},
                                       {1, {9, 8, 7, 255}},
                                       {33, kClear},
                                       {5, {40, 0, 0, 0}},
                                       {16, {1, 2, 3, 255}},
                                       {16, kClear},
                                       {29, {}, true},
                                       {20, {30, 30, 30, 254}},
                                       {70, {200, 100, 50, 255}}};
    std::vector<uint8_t> source, destination;
    for (const Piece& piece : pieces) {
        for (int i = 0; i < piece.length; ++i) {
            const auto alpha = static_cast<uint8_t>(1 + random.next() % 254);
            const Color4B s =
                piece.mixed
                    ? Color4B{static_cast<uint8_t>(random.next() % (alpha + 1u)), 0, 0, alpha}
                    : piece.colour;
            source.insert(source.end(), {s.r, s.g, s.b, s.a});
            for (int k = 0; k < kChannels; ++k)
                destination.push_back(static_cast<uint8_t>(random.next()));
        }
    }
    for (int start : {0, 1, 7}) {
        const int count = static_cast<int>(source.size() / kChannels) - start;
        std::vector<uint8_t> blended(destination.begin() + start * kChannels, destination.end());
        span::blend(blended.data(), source.data() + start * kChannels, count, kBlendPremultiplied,
                    kColorMaskAll);
        for (int i = 0; i < count * kChannels; ++i) {
            const int p = (start * kChannels + i) / kChannels * kChannels;
            ASSERT_EQ(blended[i], over(source[start * kChannels + i],
                                       destination[start * kChannels + i], source[p + 3]))
                << "byte " << i << " from pixel " << start;
        }
    }
}

}  // namespace
