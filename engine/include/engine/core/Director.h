#pragma once
// The director runs the game: it owns the clock, the scene stack, the scheduler, the action
// manager and the touch and key dispatchers, and steps one frame at a time. A frame, in
// order: advance the clock; run work posted from other threads; apply a pending scene
// change; dispatch queued touch and key events; unless paused, run the scheduler (updates,
// timers) and then the actions; drain the autorelease pool; draw the running scene.
// Moves of distinct fingers queued back to back go out as one touch set, as a phone sends them.
// Scene changes asked for during a frame take effect at the start of the next one, so a
// scene is never released while one of its own callbacks runs. A scene transition
// (SceneTransition.h) runs as the scene on top until its time is up, then the director
// puts its incoming scene in its place; touches are off meanwhile (fingers down when it
// starts are cancelled, touches during it are dropped), and a change asked for while one
// runs first settles it. Engine thread only, except post(), which any thread may call.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionManager.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

class Renderer;
class Scene;
class SceneTransition;

// How the design resolution maps onto the device frame.
enum class ResolutionPolicy {
    NoBorder,  // uniform scale by the larger factor; the overhang is cropped
};

class Director {
public:
    static Director& instance();
    // Ends everything the director holds (scenes, timers, actions, delegates, queued work)
    // and drains the autorelease pool: the state of a fresh process. Tests call it between
    // cases; the front ends call it at exit.
    static void reset();

    // Window geometry.
    void setFrameSize(Size devicePixels);
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size points, ResolutionPolicy policy);
    Size winSize() const { return designSize_; }  // always the design size, in points
    float fitScale() const { return fitScale_; }  // device pixels per point
    Size cropPerSide() const { return crop_; }    // device pixels cut off each edge, per axis
    void setContentScale(float scale) { contentScale_ = scale; }  // frame buffer pixels per point
    float contentScale() const { return contentScale_; }
    Point convertToEngine(Point viewPoint) const;  // y down to y up
    Point convertToView(Point enginePoint) const;

    // Frame loop.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    void pause();  // timers and actions stop; drawing and input go on
    void resume();
    bool isPaused() const { return paused_; }
    void end();  // the loop ends after this frame; the front end then calls reset()
    bool hasEnded() const { return ended_; }
    void step(double dt);  // one frame
    uint64_t frameCount() const { return frames_; }

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();  // ends the director when the last scene is popped
    void popToRootScene();
    void replaceAllScenes(Scene* scene);  // every stacked scene gives way to scene
    Scene* runningScene() const { return running_.get(); }
    std::vector<Scene*> sceneStack() const;  // bottom first
    bool isSwitchingScene() const { return pendingSwitch_; }
    bool isInTransition() const;  // a transition is the running scene: touches are off

    // Clock.
    void useVirtualClock();
    void useRealClock();
    const Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }
    TimeOfDay timeOfDay() const { return engine::timeOfDay(*clock_); }

    // Work from other threads, run at the start of the next frame in posting order.
    void post(std::function<void()> work);

    // Input from the front end, dispatched at the next frame in arrival order.
    void queueTouch(TouchPhase phase, int id, Point viewLocation);
    void queueBackKey();

    // Subsystems.
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }
    TouchDispatcher& touchDispatcher() { return touchDispatcher_; }
    KeyDispatcher& keyDispatcher() { return keyDispatcher_; }

    // Drawing: the renderer the running scene is drawn with each frame (null: no drawing).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void drawScene();  // draw the running scene now

private:
    friend class SceneTransition;
    Director();
    ~Director();
    struct InputEvent {
        bool backKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Point location;
    };
    void runPostedWork();
    void applySceneSwitch();
    void dispatchInput();
    void dispatchTouch(const InputEvent& event);
    void requestSwitch(const char* verb, Scene* named);
    // A transition on top of the stack gives its place to its incoming scene.
    void settleTransition();
    void transitionDidEnd(SceneTransition* transition);  // its time is up
    // What the screen shows as running: a settled transition's incoming scene, or the
    // running scene.
    Scene* shownScene() const;
    bool isStacked(const Scene* scene) const;
    void cancelHeldTouches();
    void shutdown();

    Size frameSize_{320, 480};
    Size designSize_{320, 480};
    Size crop_{0, 0};
    float fitScale_ = 1;
    float contentScale_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool paused_ = false;
    bool ended_ = false;
    uint64_t frames_ = 0;

    std::unique_ptr<Clock> clock_;
    std::atomic<double> frameTime_{0};
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    bool pendingSwitch_ = false;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<InputEvent> input_;
    std::map<int, RefPtr<Touch>> activeTouches_;
    Event event_;

    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    KeyDispatcher keyDispatcher_;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
