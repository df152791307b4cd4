// Rasterizer throughput on the kind of frame the game draws: full-screen backgrounds and
// icon-sized sprites, scaled, rotated and translucent, at content scale 2 into a 640 x 960
// frame buffer; plus the two heavy render-texture uses (the mask pass and paint strokes).
// Every benchmark reports the pixels it covered per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"

namespace {
using namespace engine;

constexpr float kScale = 2;
constexpr float kWindowWidth = 320, kWindowHeight = 480;

// An opaque gradient the size of the screen.
Image backgroundPicture() {
    Image image(640, 960);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y,
                           {static_cast<uint8_t>(x * 255 / 640),
                            static_cast<uint8_t>(y * 255 / 960), 90, 255});
        }
    }
    return image;
}

// A soft-edged disc: mostly transparent corners, an opaque middle (premultiplied).
Image discPicture(int side) {
    Image image(side, side);
    const float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float coverage = std::clamp(r - d, 0.0f, 4.0f) / 4.0f;
            const auto a = static_cast<uint8_t>(coverage * 255);
            image.setPixel(x, y, premultiplied({230, static_cast<uint8_t>(x * 2), 40, a}));
        }
    }
    return image;
}

struct Sprite {
    Texture* texture;
    Point position;  // of the centre, in points
    float scale;
    float rotation;
    uint8_t opacity;
    Color3B tint;
};

TexturedQuad quadOf(const Sprite& s) {
    const float w = static_cast<float>(s.texture->width()) / kScale;
    const float h = static_cast<float>(s.texture->height()) / kScale;
    TexturedQuad quad{
        s.texture,
        {0, 0, static_cast<float>(s.texture->width()), static_cast<float>(s.texture->height())},
        {-w / 2, -h / 2, w, h}};
    quad.opacity = s.opacity;
    quad.color = s.tint;
    return quad;
}

AffineTransform transformOf(const Sprite& s) {
    return AffineTransform::scaling(s.scale, s.scale)
        .then(AffineTransform::rotationClockwise(s.rotation))
        .then(AffineTransform::translation(s.position.x, s.position.y));
}

class Scene {
public:
    Scene()
        : background_(Texture::create(backgroundPicture())),
          icon_(Texture::create(discPicture(128))) {
        AutoreleasePool::instance().drain();  // the handles own them now
    }

    Sprite fullScreen(float scale, float rotation, uint8_t opacity) const {
        return {background_.get(),
                {kWindowWidth / 2, kWindowHeight / 2},
                scale,
                rotation,
                opacity,
                kWhite};
    }
    // Forty icons over the screen: a fixed spread of sizes, turns, opacities and tints.
    std::vector<Sprite> icons() const {
        std::vector<Sprite> list;
        for (int i = 0; i < 40; ++i) {
            const Point at{20.0f + static_cast<float>(i % 8) * 40,
                           30.0f + static_cast<float>(i / 8) * 95};
            const float scale = 0.5f + static_cast<float>(i % 5) * 0.25f;
            const float rotation = (i % 3 == 0) ? 0 : static_cast<float>(i * 37 % 360);
            const uint8_t opacity = (i % 4 == 0) ? 255 : static_cast<uint8_t>(120 + i * 3);
            const Color3B tint = (i % 6 == 0) ? Color3B{255, 200, 120} : kWhite;
            list.push_back({icon_.get(), at, scale, rotation, opacity, tint});
        }
        return list;
    }

private:
    RefPtr<Texture> background_;
    RefPtr<Texture> icon_;
};

void drawAll(benchmark::State& state, const std::vector<Sprite>& sprites,
             BlendFunc blend = kBlendPremultiplied, ColorMask mask = kColorMaskAll) {
    Image target(640, 960);
    Renderer renderer;
    renderer.pushTarget(target, kScale);
    renderer.setColorMask(mask);
    for (auto _ : state) {
        for (const Sprite& s : sprites) {
            TexturedQuad quad = quadOf(s);
            quad.blend = blend;
            renderer.drawQuad(quad, transformOf(s));
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(renderer.pixelsDrawn()),
                                                  benchmark::Counter::kIsRate);
}

void OpaqueBackground(benchmark::State& state) {
    const Scene scene;
    drawAll(state, {scene.fullScreen(1, 0, 255)});
}
BENCHMARK(OpaqueBackground);

void TranslucentBackground(benchmark::State& state) {
    const Scene scene;
    drawAll(state, {scene.fullScreen(1, 0, 140)});
}
BENCHMARK(TranslucentBackground);

// The usual game sprite: art of the design resolution scaled to the window, not rotated.
void ScaledBackground(benchmark::State& state) {
    const Scene scene;
    drawAll(state, {scene.fullScreen(1.2f, 0, 255)});
}
BENCHMARK(ScaledBackground);

void ScaledRotatedBackground(benchmark::State& state) {
    const Scene scene;
    drawAll(state, {scene.fullScreen(1.2f, 7, 255)});
}
BENCHMARK(ScaledRotatedBackground);

void Icons(benchmark::State& state) {
    const Scene scene;
    drawAll(state, scene.icons());
}
BENCHMARK(Icons);

// The whole list: background, a translucent overlay, then the icons.
void Frame(benchmark::State& state) {
    const Scene scene;
    std::vector<Sprite> sprites = {scene.fullScreen(1, 0, 255), scene.fullScreen(1.1f, 3, 100)};
    for (const Sprite& s : scene.icons())
        sprites.push_back(s);
    drawAll(state, sprites);
}
BENCHMARK(Frame);

// A see-through window cut into a full-screen cover: erase blending, alpha only.
void MaskPass(benchmark::State& state) {
    const Scene scene;
    drawAll(state, {scene.fullScreen(1, 0, 255)}, kBlendErase, kColorMaskAlphaOnly);
}
BENCHMARK(MaskPass);

// One move event of painting: a 100-point stroke stamps a tinted brush 101 times into a
// 768 x 1024 point canvas.
void PaintStroke(benchmark::State& state) {
    const RefPtr<Texture> brush = Texture::create(discPicture(48));
    AutoreleasePool::instance().drain();
    Image canvas(1536, 2048);
    Renderer renderer;
    renderer.pushTarget(canvas, kScale);
    for (auto _ : state) {
        for (int i = 0; i <= 100; ++i) {
            Sprite stamp{brush.get(),
                         {200.0f + static_cast<float>(i), 400.0f + static_cast<float>(i) * 0.5f},
                         0.5f,
                         0,
                         255,
                         {235, 0, 0}};
            renderer.drawQuad(quadOf(stamp), transformOf(stamp));
        }
        benchmark::DoNotOptimize(canvas.data());
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(renderer.pixelsDrawn()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(PaintStroke);

}  // namespace

BENCHMARK_MAIN();
