// The treatment room's frame as the phone draws it (content scale 2, 640 x 960, the room
// after its help) on both renderers in one run (BothRenderers.h), interleaved frame by frame
// so both see the same machine at the same moment, the software rasterizer on 1 or 4
// threads. The sliding case moves the room by half a pixel every frame, so nothing drawn
// before can be reused.

#include <benchmark/benchmark.h>

#include "BothRenderers.h"
#include "PhoneRoom.h"

namespace {

void sideBySide(benchmark::State& state, bool sliding) {
    phoneengine::start();
    {
        phoneengine::BothRenderers renderers(static_cast<int>(state.range(0)));
        phoneengine::settleRoom(1);
        renderers.timeFrames(state, [sliding] {
            if (sliding) phoneengine::slideRunningScreen();
        });
    }
    phoneengine::stop();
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
