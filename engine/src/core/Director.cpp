#include "engine/core/Director.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTransition.h"

namespace engine {
namespace {

const char* nameOf(const Scene* scene) {
    return scene && !scene->name().empty() ? scene->name().c_str() : "Scene";
}

SceneTransition* asTransition(Scene* scene) {
    return dynamic_cast<SceneTransition*>(scene);
}
}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes that die during static destruction still find their director.
    static Director* const director = new Director();
    return *director;
}

Director::Director() : clock_(std::make_unique<VirtualClock>()) {
    // Lines written during a frame carry that frame's time, whichever thread writes them.
    Trace::instance().setTimeSource([this] { return frameTime_.load(); });
}

Director::~Director() = default;

void Director::reset() {
    Director& director = instance();
    director.shutdown();
    director.frameSize_ = {320, 480};
    director.designSize_ = {320, 480};
    director.crop_ = {0, 0};
    director.fitScale_ = 1;
    director.contentScale_ = 1;
    director.animationInterval_ = 1.0 / 60;
    director.animating_ = true;
    director.paused_ = false;
    director.ended_ = false;
    director.frames_ = 0;
    director.useVirtualClock();
    director.renderer_ = nullptr;
}

void Director::shutdown() {
    // Scenes leave in the order a user would see: the running one exits, then all are
    // cleaned up and released; whatever that autoreleases is drained.
    if (running_ && running_->isRunning()) running_->onExit();
    if (Scene* shown = shownScene(); shown && shown->isRunning()) shown->onExit();
    for (auto& scene : stack_)
        scene->cleanup();
    if (running_) running_->cleanup();
    running_.reset();
    while (!stack_.empty())
        stack_.pop_back();  // top first
    pendingSwitch_ = false;
    activeTouches_.clear();
    input_.clear();
    {
        std::lock_guard lock(postedMutex_);
        posted_.clear();
    }
    touchDispatcher_.reset();
    keyDispatcher_.removeAllDelegates();
    actionManager_.removeAllActions();
    scheduler_.unscheduleEverything();
    AutoreleasePool::instance().drain();
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().reset();
}

// Window geometry.

void Director::setFrameSize(Size devicePixels) {
    frameSize_ = devicePixels;
    setDesignResolution(designSize_, ResolutionPolicy::NoBorder);
}

void Director::setDesignResolution(Size points, ResolutionPolicy) {
    designSize_ = points;
    if (points.width <= 0 || points.height <= 0) return;
    // No border: the larger factor fills the frame; the other axis overhangs and is cropped.
    fitScale_ = std::max(frameSize_.width / points.width, frameSize_.height / points.height);
    crop_ = {(points.width * fitScale_ - frameSize_.width) / 2,
             (points.height * fitScale_ - frameSize_.height) / 2};
}

Point Director::convertToEngine(Point viewPoint) const {
    return {viewPoint.x, designSize_.height - viewPoint.y};
}

Point Director::convertToView(Point enginePoint) const {
    return {enginePoint.x, designSize_.height - enginePoint.y};
}

// Frame loop.

void Director::startAnimation() {
    animating_ = true;
}
void Director::stopAnimation() {
    animating_ = false;
}
void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}
void Director::end() {
    ended_ = true;
}

void Director::step(double dt) {
    clock_->advance(dt);
    frameTime_ = clock_->now();
    if (!animating_ || ended_) return;  // a stopped loop runs no frames; time still passes
    ++frames_;
    runPostedWork();
    applySceneSwitch();
    dispatchInput();
    if (!paused_) {
        scheduler_.update(static_cast<float>(dt));
        actionManager_.update(static_cast<float>(dt));
    }
    AutoreleasePool::instance().drain();
    drawScene();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginScene();
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    renderer_->endScene();
}

void Director::post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void Director::runPostedWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work)
        item();
}

// Scenes.

std::vector<Scene*> Director::sceneStack() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : stack_)
        scenes.push_back(scene.get());
    return scenes;
}

void Director::requestSwitch(const char* verb, Scene* named) {
    trace("scene", std::string(verb) + " " + nameOf(named));
    pendingSwitch_ = true;
}

void Director::runWithScene(Scene* scene) {
    if (!scene || !stack_.empty()) {
        log("DIRECTOR: runWithScene needs a scene and an empty stack; use replaceScene");
        return;
    }
    stack_.emplace_back(scene);
    requestSwitch("run", scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("DIRECTOR: replaceScene without a scene; the running scene stays");
        return;
    }
    settleTransition();
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    stack_.back() = scene;
    requestSwitch("replace", scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("DIRECTOR: pushScene without a scene; the running scene stays");
        return;
    }
    settleTransition();
    stack_.emplace_back(scene);
    requestSwitch("push", scene);
}

void Director::popScene() {
    if (stack_.empty()) return;
    settleTransition();
    RefPtr<Scene> popped = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) {
        trace("scene", "pop");
        end();
        // Cleaned up with the rest when the front end resets the director.
        stack_.push_back(popped);
        return;
    }
    requestSwitch("pop", stack_.back().get());
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    settleTransition();
    while (stack_.size() > 1) {
        // The scenes under the top were exited when covered: they only need cleaning up.
        if (stack_.back() != running_ && stack_.back() != shownScene()) stack_.back()->cleanup();
        stack_.pop_back();
    }
    requestSwitch("pop", stack_.back().get());
}

void Director::replaceAllScenes(Scene* scene) {
    if (!scene) {
        log("DIRECTOR: replaceAllScenes without a scene; the scene stack stays");
        return;
    }
    settleTransition();
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    const bool wholeStack = stack_.size() > 1;
    RefPtr<Scene> kept(scene);  // the stack may hold its only reference
    for (auto& covered : stack_) {
        // Covered scenes were exited when covered; the running one is exited at the switch.
        if (covered != running_ && covered != shownScene() && covered != kept) covered->cleanup();
    }
    while (!stack_.empty())
        stack_.pop_back();  // top first, as the stack unwinds
    stack_.push_back(kept);
    requestSwitch(wholeStack ? "replace-all" : "replace", scene);
}

void Director::applySceneSwitch() {
    if (!pendingSwitch_) return;
    pendingSwitch_ = false;
    Scene* next = stack_.empty() ? nullptr : stack_.back().get();
    if (next == running_.get()) return;
    RefPtr<Scene> previous = running_;
    // A settled transition leaves its incoming scene on screen: it runs on when it is next,
    // else it goes as a replaced (or covered) scene would.
    RefPtr<Scene> shown = shownScene();
    SceneTransition* ending = asTransition(previous.get());
    SceneTransition* starting = asTransition(next);
    if (starting && starting->isRunning()) starting = nullptr;
    // The fingers on the outgoing scene are let go before its delegates leave.
    if (starting) cancelHeldTouches();
    if (previous) {
        previous->onExit();
        if (!isStacked(previous.get())) previous->cleanup();
    }
    if (shown && shown != previous && shown.get() != next) {
        if (shown->isRunning()) shown->onExit();
        if (!isStacked(shown.get())) shown->cleanup();
    }
    running_ = next;
    if (starting) starting->bindOutgoing(shown.get());
    if (next && !next->isRunning()) next->onEnter();
    if (ending && ending->isHandedOver() && next == ending->incoming()) ending->announceFinished();
    // `previous` is released here, after its exit: the stack no longer holds a replaced scene.
}

bool Director::isStacked(const Scene* scene) const {
    return std::any_of(stack_.begin(), stack_.end(), [&](const auto& s) { return s == scene; });
}

Scene* Director::shownScene() const {
    SceneTransition* transition = asTransition(running_.get());
    if (transition && transition->isHandedOver()) return transition->incoming();
    return running_.get();
}

bool Director::isInTransition() const {
    return asTransition(running_.get()) != nullptr;
}

void Director::settleTransition() {
    if (stack_.empty()) return;
    SceneTransition* transition = asTransition(stack_.back().get());
    if (!transition || transition->isHandedOver()) return;
    RefPtr<Scene> incoming(transition->handOver());  // the stack may hold the only reference
    stack_.back() = incoming;
}

void Director::transitionDidEnd(SceneTransition* transition) {
    if (stack_.empty() || stack_.back() != transition) return;
    settleTransition();
    pendingSwitch_ = true;
}

void Director::cancelHeldTouches() {
    TouchSet held;
    for (const auto& [id, touch] : activeTouches_)
        held.add(touch.get());
    if (!held.empty()) touchDispatcher_.cancelTouches(held, &event_);
    activeTouches_.clear();
}

// Input.

void Director::queueTouch(TouchPhase phase, int id, Point viewLocation) {
    InputEvent event;
    event.phase = phase;
    event.id = id;
    event.location = viewLocation;
    input_.push_back(event);
}

void Director::queueBackKey() {
    InputEvent event;
    event.backKey = true;
    input_.push_back(event);
}

void Director::dispatchInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    // Fingers that moved together reach set-based delegates as one set, as a phone reports
    // them; a finger's second move starts a new set so its previous location stays right.
    TouchSet moved;
    const bool touchesOff = isInTransition();
    auto dispatchMoved = [&] {
        if (moved.empty()) return;
        touchDispatcher_.dispatch(TouchPhase::Moved, moved, &event_);
        moved = TouchSet();
    };
    for (const InputEvent& event : events) {
        // A finger put down during a transition stays unknown, so its later events go
        // nowhere either.
        if (!event.backKey && touchesOff) continue;
        if (!event.backKey && event.phase == TouchPhase::Moved) {
            auto found = activeTouches_.find(event.id);
            if (found == activeTouches_.end()) continue;  // a move of no finger down
            RefPtr<Touch> touch = found->second;
            if (moved.contains(touch.get())) dispatchMoved();
            touch->moveTo(event.location);
            moved.add(touch.get());
            continue;
        }
        dispatchMoved();
        if (event.backKey) {
            keyDispatcher_.dispatchBack();
        } else {
            dispatchTouch(event);
        }
    }
    dispatchMoved();
}

void Director::dispatchTouch(const InputEvent& event) {
    auto found = activeTouches_.find(event.id);
    if (event.phase == TouchPhase::Began) {
        if (found != activeTouches_.end()) {
            log("DIRECTOR: touch %d went down twice; the second is ignored", event.id);
            return;
        }
        RefPtr<Touch> touch(Touch::create(event.id, event.location));
        activeTouches_[event.id] = touch;
        touchDispatcher_.dispatch(TouchPhase::Began, TouchSet(touch.get()), &event_);
        return;
    }
    if (found == activeTouches_.end()) return;  // a lift of no finger down
    RefPtr<Touch> touch = found->second;
    touch->moveTo(event.location);
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
        activeTouches_.erase(found);
    }
    touchDispatcher_.dispatch(event.phase, TouchSet(touch.get()), &event_);
}

// Clock.

void Director::useVirtualClock() {
    clock_ = std::make_unique<VirtualClock>();
    frameTime_ = 0;
}

void Director::useRealClock() {
    clock_ = std::make_unique<RealClock>();
    frameTime_ = 0;
}

}  // namespace engine
