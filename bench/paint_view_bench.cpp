// The paint view as the phone runs it, at content scale 2 (a 640 x 960 frame buffer).
//
// BM_StrokeSegment: one move of 100 points stamped into the canvas, on an empty canvas and on
// one painted all over, the two taken turn about within every iteration so that both see the
// same machine; "full_over_empty" is the ratio of their times (the stroke must not slow down
// as the picture fills, so it stays near 1); and the same after 500 stamps were placed and
// cleaned away, which stay in the scene.
// BM_PaintViewFrame: one whole frame of the view with its canvas empty (0) or painted all
// over (1); "fps" says whether a frame fits the 60 Hz budget.

#include <benchmark/benchmark.h>

#include <chrono>

#include "PhoneEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "kit/ORPButtonImage.h"
#include "paint/PaintView.h"

namespace {

constexpr int kSettleFrames = 120;  // the tool buttons have slid in
constexpr engine::Color4F kPaintedAllOver{0.9f, 0.3f, 0.5f, 1};

// A fresh engine running the paint view of patient 1, its buttons in place.
class View {
public:
    View() {
        phoneengine::start();
        Character_Selected = 1;
        engine::Scene* scene = PaintView::scene();
        engine::Director::instance().runWithScene(scene);
        phoneengine::step(kSettleFrames);
        view_ = dynamic_cast<PaintView*>(scene->children().front());
        engine::Director::instance().setRenderer(&renderer_);
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    ~View() { phoneengine::stop(); }

    PaintView& view() { return *view_; }
    void draw() { engine::Director::instance().drawScene(); }
    const engine::Renderer& renderer() const { return renderer_; }

private:
    PaintView* view_ = nullptr;
    engine::Renderer renderer_;
};

// A finger that moved 100 points across the patient since the last event.
engine::RefPtr<engine::Touch> movedFinger() {
    engine::RefPtr<engine::Touch> touch = engine::Touch::create(1, {100, 240});
    touch->moveTo({200, 240});
    return touch;
}

void BM_StrokeSegment(benchmark::State& state) {
    View session;
    PaintView& view = session.view();
    view.multiColor = 0;
    view.strokeSoundOn = true;  // the sound is not what is measured
    // Stamps placed and cleaned away stay in the scene: a stroke must not notice them.
    for (int i = 0; i < state.range(0); ++i)
        view.fun_ClipArt1Action(view.clipArt1Buttons[0]);
    view.fun_btnCleanAction(nullptr);
    engine::RenderTexture* empty = view.canvas;
    engine::RefPtr<engine::RenderTexture> full = engine::RenderTexture::create(768, 1024);
    full->clear(kPaintedAllOver);
    const engine::RefPtr<engine::Touch> finger = movedFinger();
    const engine::TouchSet touches(finger.get());

    using Clock = std::chrono::steady_clock;
    Clock::duration onEmpty{}, onFull{};
    const auto segmentOn = [&](engine::RenderTexture* canvas, Clock::duration& spent) {
        view.canvas = canvas;
        const auto start = Clock::now();
        view.touchesMoved(touches, nullptr);
        spent += Clock::now() - start;
    };
    for (auto _ : state) {
        empty->clear({0, 0, 0, 0});
        segmentOn(empty, onEmpty);
        segmentOn(full.get(), onFull);
    }
    view.canvas = empty;
    const auto ms = [&state](Clock::duration spent) {
        return std::chrono::duration<double, std::milli>(spent).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["empty_ms"] = ms(onEmpty);
    state.counters["full_ms"] = ms(onFull);
    state.counters["full_over_empty"] = ms(onFull) / ms(onEmpty);
}
BENCHMARK(BM_StrokeSegment)
    ->ArgName("stamps_cleaned")
    ->Arg(0)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

void BM_PaintViewFrame(benchmark::State& state) {
    View session;
    if (state.range(0) == 1) session.view().canvas->clear(kPaintedAllOver);
    for (auto _ : state) {
        session.draw();
        benchmark::DoNotOptimize(session.renderer().screen().data());
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PaintViewFrame)->ArgName("painted")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
