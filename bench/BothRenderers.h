#pragma once
// The two renderers side by side on one engine, for benchmarks that draw the same frame
// with each in one run: the software rasterizer and the GPU renderer on OpenGL ES 2.0 (here
// Mesa's llvmpipe, software GL on the CPU, through surfaceless EGL). A frame is timed until
// it has landed: the software screen flushed, GL finished. Render textures draw with the GPU
// renderer, where its frames sample them, as in a GL run.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/platform/EglContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"

namespace phoneengine {

class BothRenderers {
public:
    static constexpr double kMilliseconds = 1e3;

    explicit BothRenderers(int softwareThreads) {
        std::string why;
        context_ = engine::EglContext::create(why);
        if (context_) gpu_ = engine::GlRenderer::create();
        if (!gpu_) why_ = why.empty() ? "the GL renderer did not start" : why;
        if (gpu_) engine::RenderTexture::setDrawingRenderer(gpu_.get());
        software_.setDrawThreads(softwareThreads);
    }
    BothRenderers(const BothRenderers&) = delete;
    BothRenderers& operator=(const BothRenderers&) = delete;
    ~BothRenderers() {
        engine::RenderTexture::setDrawingRenderer(nullptr);
        gpu_.reset();
        context_.reset();
    }

    bool hasGpu() const { return gpu_ != nullptr; }
    const std::string& whyNoGpu() const { return why_; }

    // Seconds one frame of the running scene takes to land with each renderer.
    double drawSoftware() {
        const auto start = std::chrono::steady_clock::now();
        draw(software_);
        benchmark::DoNotOptimize(software_.screen().data());
        return secondsSince(start);
    }
    double drawGpu() {
        const auto start = std::chrono::steady_clock::now();
        draw(*gpu_);
        gpu_->flush();
        glFinish();
        return secondsSince(start);
    }

    // Times frames with each renderer in turn, after one GL frame to upload every picture;
    // before each pair, change() (if any) moves something. Counters: software_ms and gl_ms
    // per frame, ratio = gl_ms / software_ms (below 1 the GPU renderer is faster).
    template <class Change>
    void timeFrames(benchmark::State& state, Change&& change) {
        if (!hasGpu()) {
            state.SkipWithError(("no GPU renderer: " + whyNoGpu()).c_str());
            return;
        }
        drawGpu();
        double software = 0, gpu = 0;
        for (auto _ : state) {
            change();
            software += drawSoftware();
            gpu += drawGpu();
        }
        const auto frames = static_cast<double>(state.iterations());
        state.counters["software_ms"] = software / frames * kMilliseconds;
        state.counters["gl_ms"] = gpu / frames * kMilliseconds;
        state.counters["ratio"] = software > 0 ? gpu / software : 0;
    }

private:
    static double secondsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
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

}  // namespace phoneengine
