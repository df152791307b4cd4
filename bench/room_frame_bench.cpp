// One whole frame of the treatment room as the phone draws it, at content scale 2 into a
// 640 x 960 frame buffer: the room after its help for each of the four patients, with the
// injury board open over it (the heaviest overlay of the room's first tools), and on 1, 2
// and 4 threads. These frames draw what the frame before drew, so each starts from the
// screen kept after the draws they share; the live room (a frame of game time between
// draws: the patient's idle faces, the panel's hints) changes a few late draws; sliding by a
// pixel every frame (as the help slides in) shares nothing, keeps no resampled picture and
// resamples every scaled draw. Times are wall-clock (the bands run on several threads); the
// counter "fps" is frames drawn per second: at 60 or more the frame fits.

#include <benchmark/benchmark.h>

#include "PhoneRoom.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace {

// A fresh engine holding the room of one patient, its help skipped and settled.
class Room {
public:
    Room(int patient, bool boardOpen, int threads = 1) {
        phoneengine::start();
        phoneengine::settleRoom(patient, boardOpen);
        renderer_.setDrawThreads(threads);
        engine::Director::instance().setRenderer(&renderer_);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    ~Room() { phoneengine::stop(); }

    void draw() { engine::Director::instance().drawScene(); }
    void play() {  // a frame of game time, not drawn
        engine::Director::instance().setRenderer(nullptr);
        phoneengine::step(1);
        engine::Director::instance().setRenderer(&renderer_);
    }
    const engine::Renderer& renderer() const { return renderer_; }

private:
    engine::Renderer renderer_;
};

// What happens before each frame: nothing, a frame of game time (not timed), or a slide.
enum class Between { Nothing, Play, Slide };

// Times the room's frames; "fps" is frames drawn per second.
void drawFrames(benchmark::State& state, Room& room, Between between = Between::Nothing) {
    for (auto _ : state) {
        if (between == Between::Play) {
            state.PauseTiming();
            room.play();
            state.ResumeTiming();
        } else if (between == Between::Slide) {
            phoneengine::slideRunningScreen();
        }
        room.draw();
        benchmark::DoNotOptimize(room.renderer().screen().data());
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// On 1, 2 and 4 drawing threads, timed by the wall clock (the bands run on several).
void onDrawThreads(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
}

void BM_RoomFrameThreads(benchmark::State& state) {
    Room room(1, /*boardOpen=*/false, static_cast<int>(state.range(0)));
    drawFrames(state, room);
}
BENCHMARK(BM_RoomFrameThreads)->Apply(onDrawThreads);

void BM_RoomFrame(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)), /*boardOpen=*/false);
    drawFrames(state, room);
}
BENCHMARK(BM_RoomFrame)->ArgName("patient")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_RoomFrameBoardOpen(benchmark::State& state) {
    Room room(1, /*boardOpen=*/true);
    drawFrames(state, room);
}
BENCHMARK(BM_RoomFrameBoardOpen)->Unit(benchmark::kMillisecond);

// The room as it plays on by itself (the patient's idle faces, the panel's hints).
void BM_RoomFrameLive(benchmark::State& state) {
    Room room(1, /*boardOpen=*/false, static_cast<int>(state.range(0)));
    drawFrames(state, room, Between::Play);
}
BENCHMARK(BM_RoomFrameLive)->Apply(onDrawThreads);

void BM_RoomFrameSliding(benchmark::State& state) {
    Room room(1, /*boardOpen=*/false);
    drawFrames(state, room, Between::Slide);
}
BENCHMARK(BM_RoomFrameSliding)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
