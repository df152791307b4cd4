// Our rasterizer beside pixman (0.42), drawing the same pictures in the same run: every
// case of rasterizer_bench (RasterCases.h), and the design art fitted to the screen, upright
// and turned. Within every iteration the two sides take turns, the one going first changing
// each time, so both see the same machine:
//   ours_us, pixman_us  the medians of each side's time for one round of the case's draws
//                       (the benchmark's own time is ours);
//   ratio               the median, over the iterations, of pixman's time over ours: our
//                       speed over pixman's, above 1 when we are faster;
//   max_diff            the largest difference in any channel between the two pictures after
//                       one round, drawn before timing. Pixman weighs bilinear samples in
//                       1/128 (we in 1/256) and gives turned pictures soft edges where ours
//                       are hard, so it is information, not a failure; a large value on an
//                       upright case means the two no longer draw the same thing.
// The opaque background also has pixman's plain copy (SRC) beside its OVER, as ratio_copy,
// pixman_copy_us and max_diff_copy.
//
// Pixman's side does what a renderer built on it would: one composite per sprite, its
// transform the very pixel-to-texel map our Renderer uses, opacity as a solid mask, a tint
// (which its masks cannot express with OVER) first sampled into a scratch picture through a
// per-channel solid mask and then laid over, the mask pass as OUT_REVERSE through a
// per-channel mask that spares the colours. Upright sprites are clamped at their edges (PAD)
// and composited over exactly the pixels ours covers; turned ones over their bounding box,
// transparent outside (NONE), as one composite of pixman has no hard-edged form of them.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "RasterCases.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"

namespace {
using namespace engine;
using namespace rastercases;
using Clock = std::chrono::steady_clock;

struct Draw {
    TexturedQuad quad;
    AffineTransform transform;
};

std::vector<Draw> drawsOf(const std::vector<Sprite>& sprites) {
    std::vector<Draw> draws;
    for (const Sprite& s : sprites)
        draws.push_back({quadOf(s), transformOf(s)});
    return draws;
}

// How a case's draws land on the target.
enum class Landing {
    Over,        // premultiplied over
    Copy,        // pixman's plain copy, beside an opaque over of ours
    EraseAlpha,  // the mask pass: alpha times one minus the source's, colours kept
};

// ---- Pixman's pictures: ours with red and blue swapped, as a8r8g8b8 is pixman's best-kept
// format. Each pixel is one word, alpha in the top byte.

struct ImageUnref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

PixmanImage blankPixman(int width, int height) {
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr,
                                                width * Image::kBytesPerPixel));
}

uint8_t* pixmanRow(pixman_image_t* image, int y) {
    return reinterpret_cast<uint8_t*>(pixman_image_get_data(image)) +
           static_cast<std::ptrdiff_t>(y) * pixman_image_get_stride(image);
}

PixmanImage toPixman(const Image& image) {
    PixmanImage copy = blankPixman(image.width(), image.height());
    if (!copy) return copy;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* from = image.row(y);
        uint8_t* to = pixmanRow(copy.get(), y);
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* p = from + x * Image::kBytesPerPixel;
            const uint32_t word =
                uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
            std::memcpy(to + x * Image::kBytesPerPixel, &word, sizeof word);
        }
    }
    return copy;
}

Image fromPixman(pixman_image_t* image) {
    Image copy(pixman_image_get_width(image), pixman_image_get_height(image));
    for (int y = 0; y < copy.height(); ++y) {
        const uint8_t* from = pixmanRow(image, y);
        for (int x = 0; x < copy.width(); ++x) {
            uint32_t word = 0;
            std::memcpy(&word, from + x * Image::kBytesPerPixel, sizeof word);
            copy.setPixel(x, y,
                          {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                           static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 24)});
        }
    }
    return copy;
}

int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < a.width() * Image::kBytesPerPixel; ++i)
            largest = std::max(largest, std::abs(a.row(y)[i] - b.row(y)[i]));
    }
    return largest;
}

// ---- Where a quad lands and what it reads, worked out as the Renderer does it.

// (X, Y) -> (a·X + c·Y + tx, b·X + d·Y + ty).
struct Map {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double x(double px, double py) const { return a * px + c * py + tx; }
    double y(double px, double py) const { return b * px + d * py + ty; }
    Map inverse() const {
        const double det = a * d - b * c;
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

// Node space to the target's pixels, rows top down.
Map nodeToPixels(const AffineTransform& n, double scale, double height) {
    return {scale * n.a,  -scale * n.b, scale * n.c,
            -scale * n.d, scale * n.tx, height - scale * n.ty};
}

// Target pixels to texels for an unflipped quad of a texture stored top row first (the
// cases have no other kind).
Map pixelsToTexels(const TexturedQuad& q, const Map& toNode) {
    const Rect& r = q.textureRect;
    const Rect& area = q.area;
    const double ks = static_cast<double>(r.size.width) / area.size.width;
    const double kt = static_cast<double>(r.size.height) / area.size.height;
    const double s1 = r.minX() - area.minX() * ks;
    const double t1 = r.maxY() + area.minY() * kt;
    return {ks * toNode.a,  -kt * toNode.b,      ks * toNode.c,
            -kt * toNode.d, ks * toNode.tx + s1, -kt * toNode.ty + t1};
}

pixman_fixed_t fixed(double v) {
    return static_cast<pixman_fixed_t>(std::lround(v * pixman_fixed_1));
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// An upright quad (no turn, no mirror) covers exactly the pixels whose centres lie in it:
// its left and bottom sides are inside, its right and top sides outside.
bool uprightCover(const TexturedQuad& q, const Map& toPixels, PixelBox& box) {
    if (toPixels.b != 0 || toPixels.c != 0 || toPixels.a <= 0 || toPixels.d >= 0) return false;
    const Rect& area = q.area;
    box.x0 = static_cast<int>(std::ceil(toPixels.x(area.minX(), 0) - 0.5));
    box.x1 = static_cast<int>(std::ceil(toPixels.x(area.maxX(), 0) - 0.5));
    box.y0 = static_cast<int>(std::floor(toPixels.y(0, area.maxY()) - 0.5)) + 1;
    box.y1 = static_cast<int>(std::floor(toPixels.y(0, area.minY()) - 0.5)) + 1;
    return true;
}

PixelBox boundingBox(const TexturedQuad& q, const Map& toPixels) {
    const Rect& area = q.area;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const double u : {static_cast<double>(area.minX()), static_cast<double>(area.maxX())}) {
        for (const double v :
             {static_cast<double>(area.minY()), static_cast<double>(area.maxY())}) {
            minX = std::min(minX, toPixels.x(u, v));
            maxX = std::max(maxX, toPixels.x(u, v));
            minY = std::min(minY, toPixels.y(u, v));
            maxY = std::max(maxY, toPixels.y(u, v));
        }
    }
    return {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
            static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
}

PixelBox clipped(PixelBox box, int width, int height) {
    return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width),
            std::min(box.y1, height)};
}

// ---- Pixman's side of a case: its copies of the textures, the solid masks, the scratch.

class PixmanSide {
public:
    PixmanSide(int width, int height) : scratch_(blankPixman(width, height)) {}
    bool ready() const { return scratch_ != nullptr; }

    // False when pixman could not make a picture.
    bool drawAll(pixman_image_t* target, const std::vector<Draw>& draws, Landing landing) {
        for (const Draw& d : draws) {
            if (!draw(target, d, landing)) return false;
        }
        return true;
    }

private:
    // Sets the texture's transform, edges and filter for the quad; the pixels to composite.
    static PixelBox place(pixman_image_t* texture, const Draw& d, int width, int height) {
        const TexturedQuad& q = d.quad;
        const Map toPixels = nodeToPixels(d.transform, kScale, height);
        const Map toTexels = pixelsToTexels(q, toPixels.inverse());
        pixman_transform_t transform = {{{fixed(toTexels.a), fixed(toTexels.c), fixed(toTexels.tx)},
                                         {fixed(toTexels.b), fixed(toTexels.d), fixed(toTexels.ty)},
                                         {0, 0, pixman_fixed_1}}};
        PixelBox box;
        const bool upright = uprightCover(q, toPixels, box);
        if (!upright) box = boundingBox(q, toPixels);
        pixman_image_set_transform(texture, &transform);
        pixman_image_set_repeat(texture, upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
        pixman_image_set_filter(
            texture, q.texture->isAliased() ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
            nullptr, 0);
        return clipped(box, width, height);
    }

    bool draw(pixman_image_t* target, const Draw& d, Landing landing) {
        pixman_image_t* texture = textureOf(d.quad.texture);
        if (!texture) return false;
        const PixelBox box =
            place(texture, d, pixman_image_get_width(target), pixman_image_get_height(target));
        if (box.empty()) return true;
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        const auto composite = [&](pixman_op_t op, pixman_image_t* mask) {
            pixman_image_composite32(op, texture, mask, target, box.x0, box.y0, 0, 0, box.x0,
                                     box.y0, w, h);
        };
        const Color4B f = modulationFactor(d.quad.color, d.quad.opacity);
        if (landing == Landing::EraseAlpha) {
            pixman_image_t* alphaOnly = solid({0, 0, 0, f.a}, true);
            if (!alphaOnly) return false;
            composite(PIXMAN_OP_OUT_REVERSE, alphaOnly);
            return true;
        }
        const pixman_op_t op = landing == Landing::Copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        if (f == Color4B{255, 255, 255, 255}) {
            composite(op, nullptr);
        } else if (f.r == f.a && f.g == f.a && f.b == f.a) {
            pixman_image_t* opacity = solid(f, false);
            if (!opacity) return false;
            composite(op, opacity);
        } else {
            pixman_image_t* tint = solid(f, true);
            if (!tint) return false;
            pixman_image_composite32(PIXMAN_OP_SRC, texture, tint, scratch_.get(), box.x0, box.y0,
                                     0, 0, 0, 0, w, h);
            pixman_image_composite32(op, scratch_.get(), nullptr, target, 0, 0, 0, 0, box.x0,
                                     box.y0, w, h);
        }
        return true;
    }

    pixman_image_t* textureOf(const Texture* texture) {
        for (const auto& [ours, theirs] : textures_) {
            if (ours == texture) return theirs.get();
        }
        PixmanImage copy = toPixman(texture->image());
        if (!copy) return nullptr;
        return textures_.emplace_back(texture, std::move(copy)).second.get();
    }

    // A solid premultiplied colour; per channel, it weighs each channel by its own value.
    pixman_image_t* solid(Color4B c, bool perChannel) {
        const uint64_t key = uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16 |
                             uint64_t{c.a} << 24 | uint64_t{perChannel} << 32;
        for (const auto& [k, image] : solids_) {
            if (k == key) return image.get();
        }
        const auto wide = [](uint8_t v) { return static_cast<uint16_t>(v * 257); };
        const pixman_color_t color{wide(c.r), wide(c.g), wide(c.b), wide(c.a)};
        PixmanImage image(pixman_image_create_solid_fill(&color));
        if (!image) return nullptr;
        pixman_image_set_component_alpha(image.get(), perChannel ? 1 : 0);
        return solids_.emplace_back(key, std::move(image)).second.get();
    }

    PixmanImage scratch_;  // tinted draws are sampled into it first
    std::vector<std::pair<const Texture*, PixmanImage>> textures_;
    std::vector<std::pair<uint64_t, PixmanImage>> solids_;
};

// ---- Our side.

void drawOurs(Renderer& renderer, const std::vector<Draw>& draws, Landing landing) {
    for (const Draw& d : draws) {
        TexturedQuad quad = d.quad;
        quad.blend = landing == Landing::EraseAlpha ? kBlendErase : kBlendPremultiplied;
        renderer.drawQuad(quad, d.transform);
    }
}

ColorMask maskFor(Landing landing) {
    return landing == Landing::EraseAlpha ? kColorMaskAlphaOnly : kColorMaskAll;
}

// ---- One case, both sides.

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct CaseSetUp {
    int width = kScreenWidth, height = kScreenHeight;
    Landing landing = Landing::Over;
    bool withCopy = false;  // pixman's plain copy as a second figure
};

// One round drawn by each side from the same start; the largest difference in any channel.
// The mask pass starts from an opaque cover, so that it has alpha to erase and colours to
// spare.
int guardDifference(const std::vector<Draw>& draws, const CaseSetUp& c, Landing pixmanLanding,
                    PixmanSide& pixman, bool& ok) {
    Image ours = c.landing == Landing::EraseAlpha ? backgroundPicture() : Image(c.width, c.height);
    PixmanImage theirs = toPixman(ours);
    if (!theirs) {
        ok = false;
        return 0;
    }
    Renderer renderer;
    renderer.pushTarget(ours, kScale);
    renderer.setColorMask(maskFor(c.landing));
    drawOurs(renderer, draws, c.landing);
    ok = pixman.drawAll(theirs.get(), draws, pixmanLanding);
    return largestDifference(ours, fromPixman(theirs.get()));
}

double microsecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void sideBySide(benchmark::State& state, const std::vector<Draw>& draws, const CaseSetUp& c) {
    PixmanSide pixman(c.width, c.height);
    bool ok = pixman.ready();
    const int maxDiff = ok ? guardDifference(draws, c, c.landing, pixman, ok) : 0;
    const int maxDiffCopy =
        ok && c.withCopy ? guardDifference(draws, c, Landing::Copy, pixman, ok) : 0;
    // The targets start as rasterizer_bench's do: transparent black.
    Image ours(c.width, c.height);
    PixmanImage theirs = blankPixman(c.width, c.height);
    if (!ok || !theirs || ours.empty()) {
        state.SkipWithError("pixman could not make its pictures");
        return;
    }
    Renderer renderer;
    renderer.pushTarget(ours, kScale);
    renderer.setColorMask(maskFor(c.landing));

    std::vector<std::function<void()>> sides = {
        [&] {
            drawOurs(renderer, draws, c.landing);
            benchmark::DoNotOptimize(ours.data());
        },
        [&] {
            ok = pixman.drawAll(theirs.get(), draws, c.landing) && ok;
            benchmark::DoNotOptimize(pixman_image_get_data(theirs.get()));
        }};
    if (c.withCopy) {
        sides.emplace_back([&] {
            ok = pixman.drawAll(theirs.get(), draws, Landing::Copy) && ok;
            benchmark::DoNotOptimize(pixman_image_get_data(theirs.get()));
        });
    }
    std::vector<std::vector<double>> times(sides.size());
    std::vector<double> ratios, copyRatios;
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const std::size_t i = (first + k) % sides.size();
            times[i].push_back(microsecondsOf(sides[i]));
        }
        first = (first + 1) % sides.size();
        const double oursNow = times[0].back();
        state.SetIterationTime(oursNow / 1e6);
        ratios.push_back(times[1].back() / oursNow);
        if (c.withCopy) copyRatios.push_back(times[2].back() / oursNow);
    }
    if (!ok) state.SkipWithError("pixman could not make a picture while drawing");
    state.counters["ours_us"] = median(times[0]);
    state.counters["pixman_us"] = median(times[1]);
    state.counters["ratio"] = median(ratios);
    state.counters["max_diff"] = maxDiff;
    if (c.withCopy) {
        state.counters["pixman_copy_us"] = median(times[2]);
        state.counters["ratio_copy"] = median(copyRatios);
        state.counters["max_diff_copy"] = maxDiffCopy;
    }
}

// ---- The cases: rasterizer_bench's, by its names, then the fitted design art.

void OpaqueBackground(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf({scene.fullScreen(1, 0, 255)}), {.withCopy = true});
}

void TranslucentBackground(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf({scene.fullScreen(1, 0, 140)}), {});
}

void ScaledBackground(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf({scene.fullScreen(1.2f, 0, 255)}), {});
}

void ScaledRotatedBackground(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf({scene.fullScreen(1.2f, 7, 255)}), {});
}

void Icons(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf(scene.icons()), {});
}

void Frame(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf(scene.frame()), {});
}

void MaskPass(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf({scene.fullScreen(1, 0, 255)}), {.landing = Landing::EraseAlpha});
}

void PaintStroke(benchmark::State& state) {
    const Scene scene;
    sideBySide(state, drawsOf(scene.strokeStamps()),
               {.width = kCanvasWidth, .height = kCanvasHeight});
}

constexpr int kDesignWidth = 768, kDesignHeight = 1024;

// An opaque picture of the design size: two gradients and a diagonal ripple, so that
// sampling has detail to get right.
Image designArtPicture() {
    Image image(kDesignWidth, kDesignHeight);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double ripple = std::sin((x + y) * 0.15);
            image.setPixel(x, y,
                           {static_cast<uint8_t>(x * 255 / kDesignWidth),
                            static_cast<uint8_t>(255 - y * 255 / kDesignHeight),
                            static_cast<uint8_t>(std::lround(128 + 100 * ripple)), 255});
        }
    }
    return image;
}

// A design-sized picture as the game places its backgrounds: its pixels taken as design
// units, stretched over the window by one factor per axis, around the window's centre.
void fittedDesignArt(benchmark::State& state, float rotation) {
    const RefPtr<Texture> art = Texture::create(designArtPicture());
    AutoreleasePool::instance().drain();
    const float w = kDesignWidth, h = kDesignHeight;
    const Draw draw{{art.get(), {0, 0, w, h}, {-w / 2, -h / 2, w, h}},
                    AffineTransform::scaling(kWindowWidth / w, kWindowHeight / h)
                        .then(AffineTransform::rotationClockwise(rotation))
                        .then(AffineTransform::translation(kWindowWidth / 2, kWindowHeight / 2))};
    sideBySide(state, {draw}, {});
}

void FittedDesignArt(benchmark::State& state) {
    fittedDesignArt(state, 0);
}

void FittedDesignArtTurned(benchmark::State& state) {
    fittedDesignArt(state, 3);
}

#define SIDE_BY_SIDE(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMicrosecond)
SIDE_BY_SIDE(OpaqueBackground);
SIDE_BY_SIDE(TranslucentBackground);
SIDE_BY_SIDE(ScaledBackground);
SIDE_BY_SIDE(ScaledRotatedBackground);
SIDE_BY_SIDE(Icons);
SIDE_BY_SIDE(Frame);
SIDE_BY_SIDE(MaskPass);
SIDE_BY_SIDE(PaintStroke);
SIDE_BY_SIDE(FittedDesignArt);
SIDE_BY_SIDE(FittedDesignArtTurned);

}  // namespace

BENCHMARK_MAIN();
