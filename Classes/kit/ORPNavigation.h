#pragma once
// ORPNavigation is the one way the game's screens change: a static facade over the
// director's scene stack (replace, push, pop) and its loop (end, pause, resume). Screens
// follow one factory convention, given here as ORPScreenScene: create() builds the layer,
// scene() wraps it in a scene named after the screen's class, so the trace reads
// "scene replace HelloWorld".
//
// A transition kind is the engine's SceneTransition of the same number, with its defaults
// (fade colour black, page turn forwards, flips in their one orientation); a kind outside
// the enumeration changes nothing.

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

// The transition kinds, 0 to 33; each names the scene transition of that kind.
enum class ORPTransition : int {
    CrossFade = 0,
    FadeThroughBlack,
    TilesFadeBottomLeft,
    RowsFadeDown,
    TilesFadeTopRight,
    RowsFadeUp,
    FlipDiagonal,
    FlipHorizontal,
    FlipVertical,
    JumpZoom,
    MoveInFromBottom,
    MoveInFromLeft,
    MoveInFromRight,
    MoveInFromTop,
    PageTurn,
    Wipe,
    WipeHorizontal,
    WipeInOut,
    WipeOutIn,
    WipeRadialCounterClockwise,
    WipeRadialClockwise,
    WipeVertical,
    RotoZoom,
    ShrinkGrow,
    SlideInFromBottom,
    SlideInFromLeft,
    SlideInFromRight,
    SlideInFromTop,
    SplitColumns,
    SplitRows,
    TurnOffTiles,
    ZoomFlipDiagonal,
    ZoomFlipHorizontal,
    ZoomFlipVertical,
};

inline constexpr int kORPTransitionCount = 34;
static_assert(static_cast<int>(ORPTransition::ZoomFlipVertical) == kORPTransitionCount - 1);

// The kind's name ("CrossFade"); empty for a value outside the enumeration.
std::string_view transitionName(ORPTransition transition);

class ORPNavigation {
public:
    // Replace the running scene by a transition of that kind ending in scene; a kind outside
    // 0-33 does nothing, and so does the scene already on top (as the plain replace).
    static void presentView(engine::Scene* scene, ORPTransition transition, float duration);
    static void presentView(engine::Scene* scene);  // replace at once
    // Replace the whole stack by scene at once: the scenes paused beneath go too.
    static void presentViewAlone(engine::Scene* scene);
    static void pushView(engine::Scene* scene);  // the running one waits paused beneath
    static void popView();                       // back to the one beneath
    static void popToRootView();                 // every scene but the bottom one goes
    static void end();                           // the scene loop ends
    static void pause();                         // timers and actions stop; drawing goes on
    static void resume();

    ORPNavigation() = delete;
};

// The screens' factory convention: Screen::create() is makeAutoreleased<Screen>() (null when
// init fails), Screen::scene() is ORPScreenScene<Screen>("ClassName").
template <class Screen>
engine::Scene* ORPScreenScene(std::string_view className) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(std::string(className));
    if (Screen* layer = Screen::create()) scene->addChild(layer);
    return scene;
}
