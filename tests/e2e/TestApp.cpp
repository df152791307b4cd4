/*
 * Runs a small two-scene application that writes what reaches it to the log as lines starting with
 * "TEST: ". Launching sets the resolution, registers a host call and runs the first scene, whose
 * layer starts a timer and a move as it enters and then reports touches. The back key leads from
 * the first scene to the second and from there out of the director. Two file-level counters
 * collect touches and ticks as the first layer receives them, and testAppState turns them into
 * text. They are cleared at launch, so a state line describes the current run.
 */
#include "TestApp.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/NativeEntryPoints.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// Design units per window point; written out here rather than shared with the runner, so
// a wrong conversion on either side shows in the trace.
constexpr float kDesignPerPointX = 768.0f / 320.0f;
// The two axes have different factors, 2.4 across and about 2.133 down, so x and y must not be
// swapped: a touch at (160, 240) is logged as 384.0,512.0.
constexpr float kDesignPerPointY = 1024.0f / 480.0f;
constexpr engine::Size kWindowPoints{320, 480};

// Kept outside the layers so that testAppState can read them without a pointer into the scene,
// even after the first scene has been replaced.
int touchesSeen = 0;
int ticksSeen = 0;

// A straight move that reports when it arrives; the harness keeps its own so its traces
// do not change with the engine's action library.
class ArrivingMove : public engine::IntervalAction {
public:
    static ArrivingMove* create(float duration, engine::Point to, std::function<void()> arrived) {
        return engine::makeAutoreleased<ArrivingMove>(duration, to, std::move(arrived));
    }
    bool init(float duration, engine::Point to, std::function<void()> arrived) {
        to_ = to;
        arrived_ = std::move(arrived);
        return IntervalAction::init(duration);
    }
    // The starting point is read here and not at creation, so the move leaves from wherever the
    // node stands when the action begins.
    void startWithTarget(engine::Node* target) override {
        IntervalAction::startWithTarget(target);
        from_ = target->position();
    }
    // Moves in a straight line: from (0, 0) to (100, 50), t = 0.5 gives (50, 25). The position is
    // set before the callback runs, so the callback reads the final place. The exchange empties
    // arrived_ before the call, so a further update at t = 1 does not report twice.
    void update(float t) override {
        target()->setPosition(from_ + (to_ - from_) * t);
        if (t >= 1 && arrived_) std::exchange(arrived_, nullptr)();
    }

private:
    engine::Point from_, to_;
    std::function<void()> arrived_;
};

// Writes one line per touch in the set, with the location converted from window points to design
// units.
void logTouches(const char* phase, const engine::TouchSet& touches) {
    for (const auto& touch : touches) {
        const engine::Point at = touch->location();
        engine::log("TEST: touch %s %d at %.1f,%.1f", phase, touch->id(), at.x * kDesignPerPointX,
                    at.y * kDesignPerPointY);
    }
}

class SecondLayer : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        // The back key is how the harness leaves this scene, so the layer has to ask for key
        // events.
        setKeyEventsEnabled(true);
        return true;
    }
    void onEnter() override {
        Layer::onEnter();
        engine::log("TEST: second scene entered");
    }
    // Popping the only scene ends the director, which ends the run.
    void keyBackClicked() override {
        engine::log("TEST: back on the second scene");
        engine::Director::instance().popScene();
    }
};

class FirstLayer : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeyEventsEnabled(true);
        // A green square under the moving node: snapshots show the scene and where it moved.
        addChild(engine::LayerColor::create({40, 160, 80, 255}, 200, 200), -1);
        // mover_ is only borrowed; the layer's child list keeps the node alive. It has to exist
        // before onEnter, which runs an action on it.
        mover_ = engine::LayerColor::create({250, 220, 40, 255}, 20, 20);
        addChild(mover_);
        return true;
    }
    void onEnter() override {
        Layer::onEnter();
        schedule(&FirstLayer::tick, 0.5f, 1);  // twice, half a second apart
        mover_->runAction(ArrivingMove::create(0.25f, {100, 50}, [this] {
            const engine::Point at = mover_->position();
            engine::log("TEST: move arrived at %.1f,%.1f", at.x, at.y);
        }));
    }
    // Only the start of a touch is counted, so a drag adds one however often it moves, and two
    // fingers landing together add two.
    void touchesBegan(const engine::TouchSet& touches, engine::Event*) override {
        touchesSeen += static_cast<int>(touches.size());
        logTouches("began", touches);
    }
    void touchesMoved(const engine::TouchSet& touches, engine::Event*) override {
        logTouches("moved", touches);
    }
    void touchesEnded(const engine::TouchSet& touches, engine::Event*) override {
        logTouches("ended", touches);
    }
    void keyBackClicked() override {
        engine::log("TEST: back on the first scene");
        engine::Scene* second = engine::Scene::create();
        second->setName("SecondScene");
        second->addChild(engine::makeAutoreleased<SecondLayer>());
        // Replacing rather than pushing leaves no first scene underneath, which is why a single
        // pop in the second scene ends the run.
        engine::Director::instance().replaceScene(second);
    }

private:
    void tick(float) {
        ++ticksSeen;
        engine::log("TEST: tick %d", ticksSeen);
    }

    engine::Node* mover_ = nullptr;
};

}  // namespace

bool TestApp::applicationDidFinishLaunching() {
    touchesSeen = 0;
    ticksSeen = 0;
    auto& director = engine::Director::instance();
    // The resolution is given in window points, so touch locations arrive in the 320 x 480 range
    // that logTouches scales up.
    director.setDesignResolution(kWindowPoints, engine::ResolutionPolicy::NoBorder);
    // The argument is logged inside quotes, so an empty one still shows up in the trace.
    engine::NativeEntryPoints::instance().add("testPing", [](const std::string& argument) {
        engine::log("TEST: ping \"%s\"", argument.c_str());
    });
    engine::Scene* first = engine::Scene::create();
    first->setName("TestScene");
    first->addChild(engine::makeAutoreleased<FirstLayer>());
    director.runWithScene(first);
    return true;
}

void TestApp::applicationDidEnterBackground() {
    engine::log("TEST: entering the background");
    // Paired with startAnimation in applicationWillEnterForeground.
    engine::Director::instance().stopAnimation();
}

void TestApp::applicationWillEnterForeground() {
    engine::log("TEST: back in the foreground");
    engine::Director::instance().startAnimation();
}

std::string testAppState() {
    return "touches=" + std::to_string(touchesSeen) + " ticks=" + std::to_string(ticksSeen);
}
