#pragma once
// The GPU renderer next to the software one: an OpenGL ES context without a display (Mesa's
// surfaceless EGL; the test is skipped, saying why, where there is none), the GPU renderer
// in it, and the comparison of a GPU picture with the software reference: every channel
// within kTolerance, and the same pixels covered (alpha zero in both or in neither).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/EglContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"

namespace gltest {

inline constexpr int kTolerance = 2;

// A context and the GPU renderer in it, for one test.
class GpuRenderer {
public:
    // False, with why, when this machine can make no context.
    bool start(std::string& why) {
        context_ = engine::EglContext::create(why);
        if (!context_) return false;
        renderer_ = engine::GlRenderer::create();
        if (!renderer_) why = "the GL renderer did not start in Mesa's context";
        return renderer_ != nullptr;
    }
    // Render textures go back to the software renderer before the GPU one goes.
    ~GpuRenderer() {
        engine::RenderTexture::setDrawingRenderer(nullptr);
        renderer_.reset();
        context_.reset();
    }
    engine::GlRenderer& operator*() const { return *renderer_; }
    engine::GlRenderer* operator->() const { return renderer_.get(); }
    engine::GlRenderer* get() const { return renderer_.get(); }

private:
    std::unique_ptr<engine::EglContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

// Skips the test, with the reason, when no context can be made.
#define GLTEST_START_OR_SKIP(gpu)                                                     \
    do {                                                                              \
        std::string whyNot;                                                           \
        if (!(gpu).start(whyNot)) GTEST_SKIP() << "no GPU renderer here: " << whyNot; \
    } while (false)

// Passes when the GPU picture matches the reference; otherwise says how and where.
inline ::testing::AssertionResult matchesReference(const engine::Image& reference,
                                                   const engine::Image& gpu) {
    if (reference.width() != gpu.width() || reference.height() != gpu.height()) {
        return ::testing::AssertionFailure()
               << "sizes differ: " << reference.width() << " x " << reference.height() << " and "
               << gpu.width() << " x " << gpu.height();
    }
    int off = 0, uncovered = 0, worst = 0;
    std::ostringstream where;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const engine::Color4B r = reference.pixel(x, y);
            const engine::Color4B g = gpu.pixel(x, y);
            const int d = std::max({std::abs(r.r - g.r), std::abs(r.g - g.g), std::abs(r.b - g.b),
                                    std::abs(r.a - g.a)});
            const bool coverage = (r.a == 0) != (g.a == 0);
            if (d <= kTolerance && !coverage) continue;
            worst = std::max(worst, d);
            if (coverage) ++uncovered;
            if (off++ < 5) {
                where << " (" << x << ", " << y << "): " << int{r.r} << "," << int{r.g} << ","
                      << int{r.b} << "," << int{r.a} << " vs " << int{g.r} << "," << int{g.g} << ","
                      << int{g.b} << "," << int{g.a} << ";";
            }
        }
    }
    if (off == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " pixels off (worst by " << worst << ", "
                                         << uncovered << " covered in one only):" << where.str();
}

}  // namespace gltest
