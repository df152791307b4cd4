#pragma once
// What the GPU renderer's tests draw with: pictures whose every texel differs, a target
// holding colours and alphas of every kind, and the fixtures that draw one case with each
// renderer and compare them within two levels per channel with the same pixels covered.
// Including it brings GlMatchesSoftware's test: a file instantiates it with its own cases.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/GlSideBySide.h"

namespace gldraw {
using namespace engine;

inline constexpr int kTargetWidth = 64, kTargetHeight = 48;  // pixels, two per point
inline constexpr float kPixelsPerPoint = 2;

// A picture whose every texel differs, half of them translucent (premultiplied).
inline Texture* gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto a = static_cast<uint8_t>((x + y) % 2 == 0 ? 255 : 40 + 20 * x);
            image.setPixel(x, y,
                           premultiplied({static_cast<uint8_t>(30 * x % 256),
                                          static_cast<uint8_t>(255 - 25 * y),
                                          static_cast<uint8_t>(90 + 13 * (x * y % 11)), a}));
        }
    }
    return Texture::create(image);
}

// Two halves of an atlas: drawing one must never bleed the other in.
inline Texture* atlas() {
    Image image(16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, x < 8 ? Color4B{250, 20, 20, 255} : Color4B{0, 0, 200, 200});
    }
    return Texture::create(image);
}

// What the target holds before the draw: colours and alphas of every kind.
inline Image background() {
    Image image(kTargetWidth, kTargetHeight);
    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            const auto a = static_cast<uint8_t>(y < kTargetHeight / 2 ? 255 : 4 * x);
            image.setPixel(
                x, y,
                premultiplied({static_cast<uint8_t>(4 * x), 120, static_cast<uint8_t>(5 * y), a}));
        }
    }
    return image;
}

struct Pictures {
    Texture* gradient = gldraw::gradient(9, 7);
    Texture* atlas = gldraw::atlas();
    Texture* aliased = [] {
        Texture* t = gldraw::gradient(5, 4);
        t->setAliased(true);
        return t;
    }();
    // Read as a render texture is: its storage rows from the bottom up.
    Texture* bottomUp = [] {
        Texture* t = gldraw::gradient(7, 6);
        t->setRowsFromBottom(true);
        return t;
    }();
};

inline TexturedQuad quadOf(Texture* texture, Rect texels, Rect area) {
    TexturedQuad quad;
    quad.texture = texture;
    quad.textureRect = texels;
    quad.area = area;
    return quad;
}

inline AffineTransform turned(float degrees, float x, float y) {
    return AffineTransform::rotationClockwise(degrees).then(AffineTransform::translation(x, y));
}

struct DrawCase {
    const char* name;
    std::function<void(Renderer&, const Pictures&)> draw;
};
inline void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class GlMatchesSoftware : public enginetest::EngineTest,
                          public ::testing::WithParamInterface<DrawCase> {
protected:
    Image drawWith(Renderer& renderer, const Pictures& pictures) {
        Image target = background();
        renderer.pushTarget(target, kPixelsPerPoint);
        GetParam().draw(renderer, pictures);
        renderer.setColorMask(kColorMaskAll);
        renderer.popTarget();
        return target;
    }
    gltest::GpuRenderer gpu;
};

TEST_P(GlMatchesSoftware, WithinTwoLevelsAndTheSameCoverage) {
    GLTEST_START_OR_SKIP(gpu);
    const Pictures pictures;
    Renderer software;
    const Image reference = drawWith(software, pictures);
    EXPECT_NE(reference, background()) << "the case draws nothing to compare";
    EXPECT_TRUE(gltest::matchesReference(reference, drawWith(*gpu, pictures)));
}

inline const auto identity = AffineTransform::identity();
using F = BlendFactor;

class GlRendererTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setContentScale(kPixelsPerPoint);
    }
    // The canvas and the screen that draw() leaves with each renderer, on a 64 x 48 frame.
    void expectCanvasAndScreenMatch(const std::function<std::pair<Image, Image>(Renderer&)>& draw) {
        director().setFrameSize({64, 48});
        Renderer software;
        const auto [referenceCanvas, referenceScreen] = draw(software);
        const auto [canvas, screen] = draw(*gpu);
        EXPECT_TRUE(gltest::matchesReference(referenceCanvas, canvas));
        EXPECT_TRUE(gltest::matchesReference(referenceScreen, screen));
    }
    gltest::GpuRenderer gpu;
};

}  // namespace gldraw
