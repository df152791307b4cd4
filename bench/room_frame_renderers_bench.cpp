// The treatment room's frame as the phone draws it (content scale 2, 640 x 960, the room
// after its help) on both renderers in one run, interleaved frame by frame so both see the
// same machine at the same moment: the software rasterizer (on 1 or 4 threads) and the GPU
// renderer on OpenGL ES 2.0 (here Mesa's llvmpipe, software GL on the CPU, through
// surfaceless EGL). Each frame is timed until it has landed: the software screen flushed,
// GL finished. Counters: software_ms and gl_ms per frame, ratio = gl_ms / software_ms
// (below 1 the GPU renderer is faster). The sliding case moves the room by half a pixel
// every frame, so nothing drawn before can be reused.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "PhoneRoom.h"
#include "engine/core/Director.h"
#include "engine/platform/EglContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"

namespace {

constexpr double kMilliseconds = 1e3;

using Clock = std::chrono::steady_clock;

// A fresh engine holding patient 1's room, its help skipped and settled, and both renderers.
class Room {
public:
    explicit Room(int softwareThreads) {
        phoneengine::start();
        std::string why;
        context_ = engine::EglContext::create(why);
        if (context_) gpu_ = engine::GlRenderer::create();
        if (!gpu_) why_ = why.empty() ? "the GL renderer did not start" : why;
        // Render textures draw where the frame samples them, as in a GL run.
        if (gpu_) engine::RenderTexture::setDrawingRenderer(gpu_.get());
        software_.setDrawThreads(softwareThreads);
        phoneengine::settleRoom(1);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    ~Room() {
        phoneengine::stop();
        engine::RenderTexture::setDrawingRenderer(nullptr);
        gpu_.reset();
        context_.reset();
    }

    bool hasGpu() const { return gpu_ != nullptr; }
    const std::string& whyNoGpu() const { return why_; }

    // Seconds one frame takes to land with the software renderer, then with the GPU one.
    double drawSoftware() {
        const auto start = Clock::now();
        draw(software_);
        benchmark::DoNotOptimize(software_.screen().data());
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    double drawGpu() {
        const auto start = Clock::now();
        draw(*gpu_);
        gpu_->flush();
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    static void draw(engine::Renderer& renderer) {
        auto& director = engine::Director::instance();
        director.setRenderer(&renderer);
        director.drawScene();
        director.setRenderer(nullptr);
    }

    std::unique_ptr<engine::EglContext> context_;
    std::unique_ptr<engine::GlRenderer> gpu_;
    engine::Renderer software_;
    std::string why_;
};

void sideBySide(benchmark::State& state, bool sliding) {
    Room room(static_cast<int>(state.range(0)));
    if (!room.hasGpu()) {
        state.SkipWithError(("no GPU renderer: " + room.whyNoGpu()).c_str());
        return;
    }
    room.drawGpu();  // the first GL frame uploads every picture: not a frame like the others
    double software = 0, gpu = 0;
    for (auto _ : state) {
        if (sliding) phoneengine::slideRunningScreen();
        software += room.drawSoftware();
        gpu += room.drawGpu();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["software_ms"] = software / frames * kMilliseconds;
    state.counters["gl_ms"] = gpu / frames * kMilliseconds;
    state.counters["ratio"] = software > 0 ? gpu / software : 0;
}

void BM_RoomFrameBothRenderers(benchmark::State& state) {
    sideBySide(state, /*sliding=*/false);
}
BENCHMARK(BM_RoomFrameBothRenderers)
    ->ArgName("software_threads")
    ->Arg(1)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RoomFrameSlidingBothRenderers(benchmark::State& state) {
    sideBySide(state, /*sliding=*/true);
}
BENCHMARK(BM_RoomFrameSlidingBothRenderers)
    ->ArgName("software_threads")
    ->Arg(1)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
