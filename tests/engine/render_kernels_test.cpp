// Every kernel level this processor runs draws exactly what the plain kernels draw: the
// benchmarks' cases (bench/RasterCases.h) over a busy target, each kernel alone on short,
// unaligned runs of awkward pixels, and small draws through every blend function, colour
// mask, sampling and edge clamp. The reference is always the plain level with the picture not
// known to be opaque, so the opaque copy is checked too.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/RasterCases.h"
#include "engine/base/Random.h"
#include "engine/render/RasterKernels.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/src/render/SpanKernels.h"
#include "engine/src/render/TextureSampler.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Four bytes make a pixel, in the order red, green, blue, alpha. The loops below that push three
// colours and then an alpha, or step through alphas from byte 3, depend on it.
constexpr int kChannels = Image::kBytesPerPixel;

// Pixels of every kind: opaque, clear, translucent, and colours above their alpha (left by
// mask passes), so that no shortcut can hide behind tidy data.
std::vector<uint8_t> awkwardPixels(int count, Random& random) {
    // The caller's generator carries on from where it stands, so successive calls give different
    // pixels, while the same seed and order of calls give the same ones again.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        // Kinds 0 and 1 are opaque and clear, 2 and 3 take a random alpha with colours no greater
        // than it, and 4 takes a random alpha with colours of any size.
        const uint32_t kind = random.next() % 5;
        const auto a = static_cast<uint8_t>(kind == 0 ? 255 : kind == 1 ? 0 : random.next());
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = random.next();
            // The remainder keeps a colour between 0 and alpha: with alpha 100 it is v % 101. The
            // 1u makes the sum wider than a byte, so alpha 255 gives 256 instead of wrapping to 0,
            // which would be a division by zero.
            bytes.push_back(static_cast<uint8_t>(kind == 4 ? v : kind == 1 ? 0 : v % (a + 1u)));
        }
        bytes.push_back(a);
    }
    return bytes;
}

// The generator is local, so a picture depends on its size and seed alone and comes out the same
// wherever a test asks for it.
Image awkwardPicture(int width, int height, uint32_t seed) {
    Random random;
    random.seed(seed);
    const std::vector<uint8_t> bytes = awkwardPixels(width * height, random);
    Image image(width, height);
    // One copy fills the picture, which takes its rows to follow each other without gaps: width x
    // height x 4 bytes in both places.
    std::memcpy(image.data(), bytes.data(), bytes.size());
    return image;
}

// The first pixel where two pictures differ, or "" when they are the same.
std::string firstDifference(const Image& expected, const Image& got) {
    // Sizes are compared first because the loops run over the expected picture's size and would
    // read outside a smaller one.
    if (expected.width() != got.width() || expected.height() != got.height()) return "sizes";
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const Color4B e = expected.pixel(x, y), g = got.pixel(x, y);
            if (e == g) continue;
            const auto text = [](Color4B c) {
                return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                       std::to_string(c.b) + "," + std::to_string(c.a) + ")";
            };
            // Returning at the first difference keeps a failure to one line, even when the whole
            // picture is wrong.
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                   text(e) + ", got " + text(g);
        }
    }
    return "";
}

// The kernel level in use is shared by the whole process, so a level chosen by one test would
// still be in use in the next. The fixture puts the best level back and holds the helpers for
// comparing levels.
class KernelTest : public enginetest::EngineTest {
protected:
    void TearDown() override {
        // googletest runs TearDown after a failed ASSERT too, so a test that stops half way, at
        // the plain level say, still hands on the best one.
        EXPECT_TRUE(useKernelLevel(bestKernelLevel()));
        EngineTest::TearDown();
    }

    // The levels compared with the plain one.
    static std::vector<KernelLevel> fastLevels() {
        // The plain level is dropped by its position, which relies on the list starting with it,
        // as the first test checks. Where only the plain level is supported the result is empty,
        // and loops over it compare nothing.
        std::vector<KernelLevel> levels = supportedKernelLevels();
        levels.erase(levels.begin());
        return levels;
    }

    // draw(target) at the level, from a copy of start.
    static Image drawnAt(KernelLevel level, const Image& start,
                         const std::function<void(Image&)>& draw) {
        // An ASSERT cannot stand in a function that returns an Image, so a refused level is
        // recorded as a failure and the drawing goes on.
        EXPECT_TRUE(useKernelLevel(level));
        // Blending reads the target, so each level has to begin with the same pixels. Drawing on a
        // copy leaves start as it was for the next level.
        Image target = start;
        draw(target);
        return target;
    }
};

TEST_F(KernelTest, TheLevelsOnOfferStartWithPlainAndTheBestIsInUse) {
    const std::vector<KernelLevel> levels = supportedKernelLevels();
    // This has to stop the test, because front() and back() of an empty vector are undefined.
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), KernelLevel::Plain);
    EXPECT_EQ(levels.back(), bestKernelLevel());
    // Nothing in this test has chosen a level yet, so the best one must be in use by default or
    // from the TearDown of the test before.
    EXPECT_EQ(kernelLevel(), bestKernelLevel());
#if defined(__x86_64__)
    EXPECT_GE(levels.size(), 2u) << "every x86-64 processor has SSE2";
#endif
    // Only where AVX2 is not the best level can its refusal be seen: the call returns false and
    // the level in use stays.
    if (bestKernelLevel() != KernelLevel::Avx2) {
        EXPECT_FALSE(useKernelLevel(KernelLevel::Avx2));
        EXPECT_EQ(kernelLevel(), bestKernelLevel()) << "a refused level changes nothing";
    }
}

// ---- The benchmarks' cases, drawn over a busy target so that the blend has something to mix.

struct SceneCase {
    std::string name;
    // The sprites come from a function because the table of cases is built before the Scene they
    // are taken from.
    std::function<std::vector<rastercases::Sprite>(const rastercases::Scene&)> sprites;
    BlendFunc blend = kBlendPremultiplied;
    ColorMask mask = kColorMaskAll;
    // The target's size in pixels. The paint stroke replaces the screen's size with the canvas's.
    int width = rastercases::kScreenWidth, height = rastercases::kScreenHeight;
};

void drawSprites(Image& target, const std::vector<rastercases::Sprite>& sprites,
                 const SceneCase& c) {
    // A renderer made for each drawing carries no target or colour mask over from the level or
    // case before.
    Renderer renderer;
    renderer.pushTarget(target, rastercases::kScale);
    renderer.setColorMask(c.mask);
    for (const rastercases::Sprite& s : sprites) {
        TexturedQuad quad = rastercases::quadOf(s);
        // The case's blend replaces the one quadOf set, which is how the same full-screen sprite
        // serves both as a background and as the mask pass.
        quad.blend = c.blend;
        renderer.drawQuad(quad, rastercases::transformOf(s));
    }
}

TEST_F(KernelTest, EveryBenchmarkCaseDrawsThePlainPicture) {
    using rastercases::Scene;
    const std::vector<SceneCase> cases = {
        {"OpaqueBackground", [](const Scene& s) { return std::vector{s.fullScreen(1, 0, 255)}; }},
        {"TranslucentBackground",
         [](const Scene& s) { return std::vector{s.fullScreen(1, 0, 140)}; }},
        {"ScaledBackground",
         [](const Scene& s) { return std::vector{s.fullScreen(1.2f, 0, 255)}; }},
        {"ScaledRotatedBackground",
         [](const Scene& s) { return std::vector{s.fullScreen(1.2f, 7, 255)}; }},
        {"Icons", [](const Scene& s) { return s.icons(); }},
        {"Frame", [](const Scene& s) { return s.frame(); }},
        {"MaskPass", [](const Scene& s) { return std::vector{s.fullScreen(1, 0, 255)}; },
         kBlendErase, kColorMaskAlphaOnly},
        {"PaintStroke", [](const Scene& s) { return s.strokeStamps(); }, kBlendPremultiplied,
         kColorMaskAll, rastercases::kCanvasWidth, rastercases::kCanvasHeight},
    };
    // One scene serves all the cases, so the levels being compared read the very same source
    // pictures.
    const Scene scene;
    for (const SceneCase& c : cases) {
        // The start is made once for a case and shared by its levels. Its clear and translucent
        // pixels make the result depend on what lies underneath.
        const Image start = awkwardPicture(c.width, c.height, 3);
        const std::vector<rastercases::Sprite> sprites = c.sprites(scene);
        const auto draw = [&](Image& target) { drawSprites(target, sprites, c); };
        const Image plain = drawnAt(KernelLevel::Plain, start, draw);
        // If a case drew nothing, the levels would all agree and the comparison below would prove
        // nothing.
        ASSERT_NE(plain, start) << c.name << " drew nothing";
        for (KernelLevel level : fastLevels()) {
            EXPECT_EQ(firstDifference(plain, drawnAt(level, start, draw)), "")
                << c.name << " at " << kernelLevelName(level);
        }
    }
}

// ---- Each kernel alone: runs of 1 to 17 pixels and a few long ones, from every byte offset
// within a vector, against the plain table.

struct RunCase {
    int length;
    int offset;  // pixels from an aligned start
};

// There are 55 cases: 17 lengths at three offsets, then four long runs at offset 1. Offsets are
// whole pixels, so they come to 0, 4 and 8 bytes.
std::vector<RunCase> runCases() {
    std::vector<RunCase> cases;
    // A 32-byte vector holds eight pixels, so lengths 1 to 17 include runs shorter than one
    // vector, runs of exactly one or two, and runs with a remainder after them.
    for (int length = 1; length <= 17; ++length) {
        for (int offset = 0; offset < 3; ++offset)
            cases.push_back({length, offset});
    }
    for (int length : {31, 64, 255, 256})
        cases.push_back({length, 1});
    return cases;
}

// factor (r, g, b, a): opacity 0 and 255, a tint, a fade.
const std::vector<std::vector<uint8_t>> kFactors = {
    {255, 255, 255, 255}, {0, 0, 0, 0}, {235, 0, 0, 255}, {60, 120, 140, 140}, {1, 2, 3, 4}};

// keep bytes of every colour mask: 0xFF keeps the destination's channel.
std::vector<std::vector<uint8_t>> everyKeep() {
    std::vector<std::vector<uint8_t>> keeps;
    // Bit k stands for channel k: bits = 5 gives {0xFF, 0, 0xFF, 0}, which keeps red and blue and
    // lets green and alpha change. A set bit protects a channel here, whereas in maskOf below it
    // lets the channel be written.
    for (int bits = 0; bits < 16; ++bits) {
        std::vector<uint8_t> keep;
        for (int k = 0; k < kChannels; ++k)
            keep.push_back((bits >> k) & 1 ? 0xFF : 0);
        keeps.push_back(keep);
    }
    return keeps;
}

TEST_F(KernelTest, BlendKernelsMatchThePlainOnesOnShortUnalignedRuns) {
    // This asks for the plain table directly, so the reference stays plain while the loop changes
    // the level in use.
    const span::Kernels& plain = span::plainKernels();
    Random random;
    // Seeded once, outside the loops: each level and run gets different pixels, yet a failure
    // comes back with the same ones when the test is repeated.
    random.seed(7);
    for (KernelLevel level : fastLevels()) {
        ASSERT_TRUE(useKernelLevel(level));
        // span::kernels() gives the table of the level in use, so it has to be asked for after
        // useKernelLevel has succeeded.
        const span::Kernels& fast = span::kernels();
        for (const RunCase& c : runCases()) {
            // Five pixels at offset 2 make skip 8: the buffers hold 7 pixels, 28 bytes, and the
            // run takes bytes 8 to 27, up to the very end.
            const int n = c.length, skip = c.offset * kChannels;
            const std::vector<uint8_t> source = awkwardPixels(n + c.offset, random);
            const std::vector<uint8_t> under = awkwardPixels(n + c.offset, random);
            const std::string where = std::string(kernelLevelName(level)) + ", " +
                                      std::to_string(n) + " pixels from " +
                                      std::to_string(c.offset);
            const auto same = [&](const char* kernel,
                                  const std::function<void(const span::Kernels&, uint8_t*)>& run) {
                // Both tables start from the same pixels underneath. The whole vectors are
                // compared, the skipped pixels included, so a kernel that alters bytes before its
                // run is caught too.
                std::vector<uint8_t> expected = under, got = under;
                run(plain, expected.data() + skip);
                run(fast, got.data() + skip);
                EXPECT_EQ(expected, got) << kernel << ", " << where;
            };
            const uint8_t* s = source.data() + skip;
            same("over", [&](const span::Kernels& k, uint8_t* d) { k.over(d, s, n); });
            for (const std::vector<uint8_t>& f : kFactors) {
                same("overModulated", [&](const span::Kernels& k, uint8_t* d) {
                    k.overModulated(d, s, n, f.data());
                });
                same("modulate",
                     [&](const span::Kernels& k, uint8_t* d) { k.modulate(d, s, n, f.data()); });
                same("modulate in place", [&](const span::Kernels& k, uint8_t* d) {
                    // The source is copied into d first, since each run starts from the pixels
                    // underneath. The kernel then reads and writes one buffer, so it must load a
                    // pixel before storing over it.
                    std::memcpy(d, s, static_cast<std::size_t>(n) * kChannels);
                    k.modulate(d, d, n, f.data());
                });
            }
            for (const std::vector<uint8_t>& keep : everyKeep()) {
                same("erase",
                     [&](const span::Kernels& k, uint8_t* d) { k.erase(d, s, n, keep.data()); });
            }
        }
    }
}

TEST_F(KernelTest, SamplingKernelsMatchThePlainOnes) {
    const span::Kernels& plain = span::plainKernels();
    constexpr int kWidth = 40, kHeight = 6;
    const Image picture = awkwardPicture(kWidth, kHeight, 9);
    const std::ptrdiff_t stride = kWidth * kChannels;
    Random random;
    random.seed(13);
    for (KernelLevel level : fastLevels()) {
        ASSERT_TRUE(useKernelLevel(level));
        const span::Kernels& fast = span::kernels();
        // This counts bytes, not pixels: 1, 4, 7 and so on up to 70, so many runs end inside a
        // pixel. Starting at the row's second pixel, the longest ends at byte 73 of 160.
        for (int values = 1; values <= 70; values += 3) {
            // The weight between the two rows is taken at both ends of its 8-bit range, just above
            // the lower end and in the middle.
            for (uint32_t fy : {0u, 1u, 128u, 255u}) {
                std::vector<uint16_t> expected(values), got(values);
                plain.blendRows(expected.data(), picture.row(1) + 4, picture.row(2) + 4, values,
                                fy);
                fast.blendRows(got.data(), picture.row(1) + 4, picture.row(2) + 4, values, fy);
                EXPECT_EQ(expected, got) << "blendRows, " << values << " values, fy " << fy;
            }
        }
        // Sums at their largest (255·256) and anything below, with every weight split.
        std::vector<uint16_t> sums(kWidth * kChannels);
        // The largest sum, 65280, still fits in 16 bits. As 7 and 4 share no factor, it falls on
        // each channel in turn: values 0, 7, 14 and 21 are a red, an alpha, a blue and a green.
        for (std::size_t j = 0; j < sums.size(); ++j)
            sums[j] =
                static_cast<uint16_t>(j % 7 == 0 ? 255 * 256 : random.next() % (255 * 256 + 1));
        for (int n = 1; n <= 33; ++n) {
            std::vector<uint16_t> left(n), weights(n * 2 * kChannels);
            for (int i = 0; i < n; ++i) {
                // This is an index into the sums, not a column. The column is at most 38, so the
                // index is at most 152 and the neighbour on the right ends at value 159, the last
                // one there is.
                left[i] = static_cast<uint16_t>((random.next() % (kWidth - 1)) * kChannels);
                const uint16_t fx = i == 0   ? 0
                                    : i == 1 ? 255
                                             : static_cast<uint16_t>(random.next() % 256);
                for (int k = 0; k < kChannels; ++k) {
                    // Each channel has its own pair, left weight then right, adding up to 256: fx
                    // = 64 gives 192, 64 four times over. The eight weights of a pixel lie
                    // together.
                    weights[i * 8 + 2 * k] = static_cast<uint16_t>(256 - fx);
                    weights[i * 8 + 2 * k + 1] = fx;
                }
            }
            std::vector<uint8_t> expected(n * kChannels), got(n * kChannels);
            plain.weighColumns(expected.data(), sums.data(), left.data(), weights.data(), n);
            fast.weighColumns(got.data(), sums.data(), left.data(), weights.data(), n);
            EXPECT_EQ(expected, got) << "weighColumns, " << n << " pixels";
        }
        // Turned runs reaching every texel pair of the picture's inside.
        struct Walk {
            // A starting point and a step per pixel in 16.16 fixed point, where 0x10000 is one
            // texel.
            int32_t s, t, ds, dt;
        };
        // Each walk stays where a texel and its neighbours to the right and below exist. The
        // second starts at column 37, row 4, and after 16 steps of almost -2 columns is just past
        // column 5 in row 1. The third stands still at the largest row fraction, and the fourth
        // moves by whole texels.
        for (const Walk& w :
             {Walk{0, 0, 0x13579, 0x2468}, Walk{37 << 16, 4 << 16, -0x1ffff, -0x3000},
              Walk{5 << 16, 0xffff, 0, 0}, Walk{0x8000, 0x18000, 0x10000, 0}}) {
            for (int n = 1; n <= 17; ++n) {
                std::vector<uint8_t> expected(n * kChannels), got(n * kChannels);
                plain.bilinearInterior(expected.data(), picture.data(), stride, w.s, w.t, w.ds,
                                       w.dt, n);
                fast.bilinearInterior(got.data(), picture.data(), stride, w.s, w.t, w.ds, w.dt, n);
                EXPECT_EQ(expected, got) << "bilinearInterior, " << n << " pixels from " << w.s;
            }
        }
    }
}

// ---- Small draws through the whole rasterizer.

struct DrawCase {
    std::string name;
    TexelMapping mapping;
    PixelRect texels;  // within the 24 x 12 picture
};

// The area: an 18 x 9 pixel rectangle at (3, 2) of a 26 x 14 target.
ConvexArea drawArea() {
    ConvexArea area;
    // An edge keeps the points where a·x + b·y + c is positive, here x from 3 to 21 and y from 2
    // to 11. Pixel centres lie at halves, 3.5 to 20.5 across and 2.5 to 10.5 down, so none falls
    // on an edge.
    const bool ok = area.add({1, 0, -3, false}) && area.add({-1, 0, 21, true}) &&
                    area.add({0, 1, -2, false}) && area.add({0, -1, 11, true});
    EXPECT_TRUE(ok);
    area.include(3, 2);
    area.include(21, 11);
    return area;
}

std::vector<DrawCase> drawCases() {
    // The first three numbers of a mapping give s = a·x + b·y + c at a pixel's centre, the next
    // three give t. In ClampedPastEveryEdge s runs from 1.6 · 3.5 - 6 = -0.4 to 1.6 · 20.5 - 6 =
    // 26.8, beyond both sides of columns 2 to 20.
    const PixelRect whole{0, 0, 24, 12};
    return {
        {"AlignedRowsAreReadInPlace", {1, 0, -1, 0, 1, -1}, whole},
        {"Enlarged", {0.7, 0, 0.4, 0, 0.8, 0.1}, whole},
        {"Shrunk", {1.3, 0, -2.7, 0, 1.2, -1.9}, whole},
        {"ClampedPastEveryEdge", {1.6, 0, -6, 0, 1.9, -5}, {2, 1, 20, 10}},
        {"Turned", {0.9, 0.4, -3, -0.35, 0.95, 1.5}, whole},
        {"TurnedPastTheEdges", {1.2, -0.6, 2, 0.5, 1.1, -6}, {1, 1, 23, 11}},
        {"MirroredAndTurned", {-0.9, 0.2, 22, 0.15, -1, 12}, whole},
        {"OneTexelWide", {0.3, 0.1, 0, 0.05, 0.4, 0}, {5, 3, 6, 4}},
    };
}

// Ten factors for the source and ten for the destination make the 100 blend functions drawn below.
const BlendFactor kAllFactors[] = {BlendFactor::Zero,     BlendFactor::One,
                                   BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
                                   BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                   BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
                                   BlendFactor::DstColor, BlendFactor::OneMinusDstColor};

// Bits 0 to 3 are the channels in order, and a set bit lets that channel be written: 15 writes all
// four, 0 none.
ColorMask maskOf(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

struct Looks {
    Color4B factor;
    bool nearest;
};

TEST_F(KernelTest, EveryBlendMaskAndSamplingDrawsThePlainPicture) {
    const Image translucent = awkwardPicture(24, 12, 21);
    const Image opaque = [] {
        Image image = awkwardPicture(24, 12, 22);
        // Alphas are every fourth byte from byte 3. Setting them all to 255 is what entitles this
        // picture to be drawn with opaque set.
        for (std::size_t i = 3; i < image.byteSize(); i += kChannels)
            image.data()[i] = 255;
        return image;
    }();
    const Image start = awkwardPicture(26, 14, 23);
    const ConvexArea area = drawArea();
    const std::vector<Looks> looks = {{{255, 255, 255, 255}, false},
                                      {{255, 255, 255, 255}, true},
                                      {{0, 0, 0, 0}, false},
                                      {{235, 0, 0, 255}, false},
                                      {{60, 120, 140, 140}, true}};
    std::vector<BlendFunc> funcs;
    for (BlendFactor s : kAllFactors) {
        for (BlendFactor d : kAllFactors)
            funcs.push_back({s, d});
    }
    for (const DrawCase& c : drawCases()) {
        for (const Image* picture : {&translucent, &opaque}) {
            for (const Looks& l : looks) {
                TextureSampling sampling{picture, c.mapping, c.texels, l.nearest, l.factor};
                // Every function under every mask would be 1600 draws a case: every function
                // with all channels, every mask with the usual blends.
                std::vector<std::pair<BlendFunc, int>> draws;
                for (const BlendFunc& f : funcs)
                    draws.push_back({f, 15});
                // Fifteen masks with six blends add 90 draws to the 100 above, so each picture and
                // look takes 190 of them, repeated at each level.
                for (int bits = 0; bits < 15; ++bits) {
                    for (const BlendFunc& f :
                         {kBlendPremultiplied, kBlendErase, kBlendStraightAlpha, kBlendCopy,
                          BlendFunc{BlendFactor::DstAlpha, BlendFactor::Zero},
                          BlendFunc{BlendFactor::DstColor, BlendFactor::One}})
                        draws.push_back({f, bits});
                }
                for (const auto& [func, bits] : draws) {
                    const RasterState state{func, maskOf(bits), {0, 0, 26, 14}};
                    // draw(known) returns the function that draws. It copies known, because the
                    // call that held the parameter is over by the time it runs, and refers to the
                    // other variables, which are still alive then.
                    const auto draw = [&](bool known) {
                        return [&, known](Image& target) {
                            TextureSampling s = sampling;
                            s.opaque = known;
                            // The count is of pixels covered, 162, whatever the blend or mask:
                            // mask 0 writes no channel and still has to report them.
                            EXPECT_EQ(drawTexturedArea(target, area, s, state), 18u * 9u);
                        };
                    };
                    const Image plain = drawnAt(KernelLevel::Plain, start, draw(false));
                    const bool isOpaque = picture == &opaque;
                    // The plain level is included here, unlike in fastLevels: drawing the opaque
                    // picture with opaque set is compared with the plain drawing that was not told
                    // so.
                    for (KernelLevel level : supportedKernelLevels()) {
                        // An ASSERT ends the test at its first difference, where an EXPECT could
                        // repeat one fault thousands of times.
                        ASSERT_EQ(firstDifference(plain, drawnAt(level, start, draw(isOpaque))), "")
                            << c.name << (isOpaque ? ", opaque" : ", translucent") << ", factor "
                            << int{l.factor.r} << "/" << int{l.factor.a}
                            << (l.nearest ? ", nearest" : ", bilinear") << ", blend "
                            << static_cast<uint32_t>(func.source) << "/"
                            << static_cast<uint32_t>(func.destination) << ", mask " << bits
                            << ", at " << kernelLevelName(level);
                    }
                }
            }
        }
    }
}

// A sprite shrunk to a pixel steps tens of thousands of texels a pixel: the fixed-point
// loops step once past the run's end, which must still fit their 32 bits.
TEST_F(KernelTest, AOnePixelRunOfAPictureShrunkThirtyThousandfoldSamplesItsTexel) {
    Image picture(8, 2);
    // With one colour throughout, the expected bytes do not depend on which texel the far-off
    // coordinate is clamped to.
    picture.fill({10, 20, 30, 255});
    for (KernelLevel level : supportedKernelLevels()) {
        ASSERT_TRUE(useKernelLevel(level));
        for (bool nearest : {true, false}) {
            TextureSampling sampling;
            sampling.texture = &picture;
            // s = 30000 · 0.5 - 12000 = 3000, far past the 8 columns. One step further is 33000,
            // more than the 32767 whole texels that a signed 32-bit number in 16.16 can hold.
            sampling.mapping = {30000, 0, -12000, 0, 1, 0};  // the pixel's centre at s = 3000
            sampling.texels = {0, 0, 8, 2};
            sampling.nearest = nearest;
            TextureSampler sampler(sampling);
            std::vector<uint8_t> out(TextureSampler::kMaxRun * kChannels);
            // The pixels are read through the pointer that run returns, not from the buffer handed
            // to it.
            const uint8_t* got = sampler.run(0, 0.5, 1, out.data());
            EXPECT_EQ(std::vector<uint8_t>(got, got + kChannels),
                      (std::vector<uint8_t>{10, 20, 30, 255}))
                << kernelLevelName(level) << (nearest ? ", nearest" : ", bilinear");
        }
    }
}

// ---- What the opaque copy relies on.

TEST_F(KernelTest, ATextureIsOpaqueOnlyWhileEveryPixelIsKnownOpaque) {
    Image picture(3, 2);
    picture.fill({10, 20, 30, 255});
    Texture* opaque = Texture::create(picture);
    EXPECT_TRUE(opaque->isOpaque());
    // A single alpha of 254 in the last pixel is enough, so looking at the first pixels alone
    // would not do.
    picture.setPixel(2, 1, {10, 20, 30, 254});
    EXPECT_FALSE(Texture::create(picture)->isOpaque());
    EXPECT_FALSE(Texture::createBlank(4, 4)->isOpaque());
    EXPECT_FALSE(Texture::create(Image())->isOpaque()) << "an empty picture";
    // Writable access (a render texture drawing) may change anything.
    opaque->image().setPixel(0, 0, {0, 0, 0, 0});
    EXPECT_FALSE(opaque->isOpaque());
}

// A render texture drawn into its own image, one pixel to the right: every level blends from
// the row as it was, as drawing from a copy of it does.
TEST_F(KernelTest, APictureDrawnIntoItselfBlendsFromItsRowAsItWas) {
    const Image original = awkwardPicture(24, 12, 31);
    ConvexArea area;
    ASSERT_TRUE(area.add({1, 0, -1, false}) && area.add({-1, 0, 24, true}) &&
                area.add({0, 1, 0, false}) && area.add({0, -1, 12, true}));
    area.include(1, 0);
    area.include(24, 12);
    const RasterState state{kBlendPremultiplied, kColorMaskAll, {0, 0, 24, 12}};
    // s = x - 1, so pixel 5 shows texel 4. In a plain walk from left to right that texel has just
    // been drawn over, and its new colour would smear along the row.
    const TexelMapping shiftedRight{1, 0, -1, 0, 1, 0};
    for (KernelLevel level : supportedKernelLevels()) {
        for (const Color4B factor : {Color4B{255, 255, 255, 255}, Color4B{90, 90, 90, 90}}) {
            ASSERT_TRUE(useKernelLevel(level));
            // The reference reads original, which nothing writes to, and draws on a separate copy
            // of it.
            Image fromCopy = original;
            TextureSampling copy{&original, shiftedRight, {0, 0, 24, 12}, false, factor};
            (void)drawTexturedArea(fromCopy, area, copy, state);
            Image itself = original;
            // Here the source and the target are the same image, so what is written to a row can
            // change what is still to be read from it.
            TextureSampling own{&itself, shiftedRight, {0, 0, 24, 12}, false, factor};
            (void)drawTexturedArea(itself, area, own, state);
            EXPECT_EQ(firstDifference(fromCopy, itself), "")
                << kernelLevelName(level) << ", factor " << int{factor.a};
        }
    }
}

}  // namespace
