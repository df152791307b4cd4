// A whole-screen scene transition and a 16 x 12 grid effect over the treatment room, as the
// phone draws them (content scale 2, 640 x 960), on both renderers in one run, interleaved
// frame by frame (BothRenderers.h), the software rasterizer on one thread. Each is held half
// way through (the clock does not run between frames), so every frame draws the same.
// Transitions: a cross fade (two full-screen pictures blended), a flip (one turned in
// perspective) and the page turn (a curled mesh of 768 cells). Grid effects: waves in depth
// (a perspective mesh), waves in the plane (a flat mesh) and jumping tiles (tiles lifted
// into depth).

#include <benchmark/benchmark.h>

#include <functional>

#include "BothRenderers.h"
#include "PhoneRoom.h"
#include "engine/action/MeshEffects.h"
#include "engine/action/TileEffects.h"
#include "engine/scene/SceneTransition.h"

namespace {

constexpr float kSeconds = 1;
constexpr int kHalfWay = 30;  // frames of 1/60 s

void transitionFrame(benchmark::State& state, engine::TransitionKind kind) {
    phoneengine::start();
    {
        phoneengine::BothRenderers renderers(1);
        phoneengine::settleRoom(1);
        engine::Director::instance().replaceScene(
            engine::SceneTransition::create(kind, kSeconds, PlayArea_1::scene()));
        phoneengine::step(kHalfWay + 1);
        renderers.timeFrames(state, [] {});
    }
    phoneengine::stop();
}

void BM_TransitionFrameBothRenderers(benchmark::State& state) {
    transitionFrame(state, static_cast<engine::TransitionKind>(state.range(0)));
}
BENCHMARK(BM_TransitionFrameBothRenderers)
    ->ArgName("kind")
    ->Arg(static_cast<int>(engine::TransitionKind::CrossFade))
    ->Arg(static_cast<int>(engine::TransitionKind::FlipHorizontal))
    ->Arg(static_cast<int>(engine::TransitionKind::PageTurn))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

using MakeEffect = std::function<engine::GridEffect*()>;

void gridEffectFrame(benchmark::State& state, const MakeEffect& make) {
    phoneengine::start();
    {
        phoneengine::BothRenderers renderers(1);
        PlayArea_1* room = phoneengine::settleRoom(1);
        room->runAction(make());
        phoneengine::step(kHalfWay + 1);
        renderers.timeFrames(state, [] {});
    }
    phoneengine::stop();
}

constexpr int kColumns = 16, kRows = 12;

void BM_GridEffectFrameBothRenderers_DepthWaves(benchmark::State& state) {
    gridEffectFrame(state,
                    [] { return engine::DepthWaves::create(kSeconds, kColumns, kRows, 2, 40); });
}
void BM_GridEffectFrameBothRenderers_PlaneWaves(benchmark::State& state) {
    gridEffectFrame(state, [] {
        return engine::PlaneWaves::create(kSeconds, kColumns, kRows, 2, 12, true, true);
    });
}
void BM_GridEffectFrameBothRenderers_JumpingTiles(benchmark::State& state) {
    gridEffectFrame(state,
                    [] { return engine::JumpingTiles::create(kSeconds, kColumns, kRows, 1, 40); });
}
BENCHMARK(BM_GridEffectFrameBothRenderers_DepthWaves)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridEffectFrameBothRenderers_PlaneWaves)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridEffectFrameBothRenderers_JumpingTiles)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
