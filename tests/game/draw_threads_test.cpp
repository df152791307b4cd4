// Every screen of the game drawn on several threads: the same bytes as on one, frame after
// frame, while the screen's animations, particles and strokes run.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/render/Renderer.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "screens/SplashActivity.h"
#include "screens/StoryScene.h"
#include "support/GameTest.h"

namespace {
using namespace engine;

struct ScreenCase {
    std::string name;
    std::function<Scene*()> scene;
    // May be null, for a screen that needs nothing done to it; the test checks before calling.
    std::function<void(Node& layer)> play;  // what happens on the screen while it is drawn
};

class DrawThreadsTest : public gametest::GameTest,
                        public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DrawThreadsTest, ScreenDrawsTheSameBytesOnAnyNumberOfThreads) {
    const ScreenCase& c = GetParam();
    director().setContentScale(2);  // 960 rows: many bands
    // Set before the scene is built, so that the screen is created for this patient.
    Character_Selected = 2;
    Scene* scene = c.scene();
    director().runWithScene(scene);
    frames(1);
    // The scene's first child is taken to be the screen's layer, which play receives.
    Node& layer = *scene->children().front();
    if (c.play) c.play(layer);

    // One renderer for each thread count, kept through all the frames, so that anything a renderer
    // carries from one frame to the next is compared too.
    std::vector<std::unique_ptr<Renderer>> renderers;
    for (int threads : {1, 2, 3, 4}) {
        renderers.push_back(std::make_unique<Renderer>());
        renderers.back()->setDrawThreads(threads);
        ASSERT_EQ(renderers.back()->drawThreads(), threads);
    }
    // Twenty comparisons, 12 frames apart. The frames run first, so the label printed on a failure
    // is 12 less than the number run in this loop.
    for (int frame = 0; frame < 240; frame += 12) {
        frames(12);
        std::vector<uint64_t> drawn;
        // All renderers draw the same moment: no frame runs between them, so a difference can only
        // come from the drawing.
        for (const auto& renderer : renderers) {
            // The counter keeps growing over a renderer's life, so the pixels of this one drawing
            // are the difference.
            const uint64_t before = renderer->pixelsDrawn();
            director().setRenderer(renderer.get());
            director().drawScene();
            director().setRenderer(nullptr);  // the frames between draw nothing
            drawn.push_back(renderer->pixelsDrawn() - before);
        }
        const Renderer& one = *renderers.front();
        // Index 0 is the single-threaded reference, and index i draws on i + 1 threads.
        for (std::size_t i = 1; i < renderers.size(); ++i) {
            ASSERT_EQ(renderers[i]->screen(), one.screen())
                << c.name << " at frame " << frame << " on " << i + 1 << " threads";
            ASSERT_EQ(drawn[i], drawn.front()) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, DrawThreadsTest,
    ::testing::Values(
        ScreenCase{"Splash", [] { return SplashActivity::scene(); }, nullptr},
        ScreenCase{"Home", [] { return HelloWorld::scene(); }, nullptr},
        ScreenCase{"Story", [] { return StoryScene::scene(); }, nullptr},
        ScreenCase{"Level", [] { return LevelScreen::scene(); }, nullptr},
        ScreenCase{"RoomWithInjuryBoard", [] { return PlayArea_1::scene(); },
                   [](Node& layer) {
                       // The cast to a reference throws if the layer is of another type, so a
                       // wrong scene fails here.
                       auto& room = dynamic_cast<PlayArea_1&>(layer);
                       room.SkipAction();
                       room.InjuryBoard_Show();
                   }},
        ScreenCase{
            "PaintWithAStroke", [] { return PaintView::scene(); },
            [](Node&) {
                // Window pixels, y down: a stroke across the canvas as the frames run.
                Director& director = Director::instance();
                // The stroke is queued whole before the frames run. The last move, with i = 8,
                // reaches 60 + 200 = 260 and 300 - 80 = 220, the point where the touch ends.
                director.queueTouch(TouchPhase::Began, 1, {60, 300});
                for (int i = 1; i <= 8; ++i)
                    director.queueTouch(TouchPhase::Moved, 1, {60.0f + 25 * i, 300.0f - 10 * i});
                director.queueTouch(TouchPhase::Ended, 1, {260, 220});
            }}),
    gametest::CaseName());

}  // namespace
