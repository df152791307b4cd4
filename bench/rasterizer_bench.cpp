// Rasterizer throughput on the kind of frame the game draws: full-screen backgrounds and
// icon-sized sprites, scaled, rotated and translucent, at content scale 2 into a 640 x 960
// frame buffer; plus the two heavy render-texture uses (the mask pass and paint strokes).
// Every benchmark reports the pixels it covered per second. The pictures and sprite lists
// are those of RasterCases.h, which pixman_side_by_side draws too.

#include <benchmark/benchmark.h>

#include <vector>

#include "RasterCases.h"
#include "engine/render/Renderer.h"

namespace {
using namespace engine;
using namespace rastercases;

void drawAll(benchmark::State& state, const std::vector<Sprite>& sprites,
             BlendFunc blend = kBlendPremultiplied, ColorMask mask = kColorMaskAll,
             int width = kScreenWidth, int height = kScreenHeight) {
    Image target(width, height);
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

void Frame(benchmark::State& state) {
    const Scene scene;
    drawAll(state, scene.frame());
}
BENCHMARK(Frame);

// A see-through window cut into a full-screen cover: erase blending, alpha only.
void MaskPass(benchmark::State& state) {
    const Scene scene;
    drawAll(state, {scene.fullScreen(1, 0, 255)}, kBlendErase, kColorMaskAlphaOnly);
}
BENCHMARK(MaskPass);

// One move event of painting: 101 stamps of a tinted brush into the 768 x 1024 point canvas.
void PaintStroke(benchmark::State& state) {
    const Scene scene;
    drawAll(state, scene.strokeStamps(), kBlendPremultiplied, kColorMaskAll, kCanvasWidth,
            kCanvasHeight);
}
BENCHMARK(PaintStroke);

}  // namespace

BENCHMARK_MAIN();
