// Drawing the screen on several threads: the pool runs every job once, and a frame drawn in
// row bands holds the same bytes as one drawn at once, also when a picture it drew from
// changes later in the frame.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "../../engine/src/render/DrawThreads.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

TEST(ThreadsDrawPool, RunsEveryJobOnceInEveryBatch) {
    for (int threads : {1, 2, 4, 7}) {
        DrawThreads pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (int jobs : {0, 1, 3, 30, 200}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(jobs));
            pool.run(jobs, [&](int job) { runs[static_cast<std::size_t>(job)]++; });
            for (int job = 0; job < jobs; ++job)
                ASSERT_EQ(runs[static_cast<std::size_t>(job)].load(), 1)
                    << jobs << " jobs on " << threads << " threads, job " << job;
        }
    }
}

class ThreadsRenderTest : public enginetest::EngineTest {
protected:
    // The same frame on one thread and on four, into two renderers.
    template <class Draw>
    void drawBoth(Draw&& draw) {
        four.setDrawThreads(4);
        for (Renderer* renderer : {&one, &four}) {
            director().setRenderer(renderer);
            renderer->beginScene();
            draw(*renderer);
            renderer->endScene();
        }
        director().setRenderer(nullptr);
    }
    Renderer one, four;
};

TEST_F(ThreadsRenderTest, ClearsWithScissorAndMaskLandInOrderWithTheDraws) {
    director().setContentScale(2);
    drawBoth([](Renderer& r) {
        r.drawSolidRect({10, 10, 300, 460}, {0, 90, 0, 255}, kBlendPremultiplied,
                        AffineTransform::identity());
        r.setScissor({40, 100, 200, 250});
        r.setColorMask({true, false, true, false});
        r.clear({200, 10, 30, 0});
        r.clearScissor();
        r.setColorMask(kColorMaskAll);
        r.drawSolidRect({0, 0, 320, 480}, {20, 20, 60, 80}, kBlendPremultiplied,
                        AffineTransform::rotationClockwise(10));
    });
    EXPECT_EQ(four.screen(), one.screen());
    EXPECT_EQ(four.pixelsDrawn(), one.pixelsDrawn());
}

TEST_F(ThreadsRenderTest, ARenderTextureChangedLaterInTheFrameShowsItsEarlierPictureFirst) {
    RenderTexture* canvas = RenderTexture::create(16, 16);
    Sprite* shown = canvas->sprite();
    drawBoth([&](Renderer& r) {
        canvas->clear({1, 0, 0, 1});
        shown->setPosition(20, 20);
        shown->visit(r, AffineTransform::identity());
        canvas->clear({0, 0, 1, 1});  // the picture changes while the frame is drawn
        shown->setPosition(60, 20);
        shown->visit(r, AffineTransform::identity());
    });
    EXPECT_EQ(four.screen(), one.screen());
    const int row = one.screen().height() - 21;
    EXPECT_EQ(four.screen().pixel(20, row), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(four.screen().pixel(60, row), (Color4B{0, 0, 255, 255}));
}

}  // namespace
