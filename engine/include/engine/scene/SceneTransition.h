#pragma once
// A scene transition is a scene that shows the change from the scene running before it (the
// outgoing one) to the scene it was made for (the incoming one) over a duration: each frame
// it draws both into window-sized textures of the renderer it is drawn with and composites
// them (opacity, transforms, clip polygons, sub-rectangles), so it draws the same through any
// Renderer. Hand it to Director::replaceScene (or pushScene); when the time is up the director
// puts the incoming scene in its place on the stack.
//
// Order, as the director plays it:
//   request    "scene replace NAME" (the transition carries its incoming scene's name, so
//              the scene lines read as for a change at once)
//   start      (the frame the change lands) the outgoing scene exits, and is cleaned up
//              unless it stays stacked beneath; "transition KIND S s to NAME"; the incoming
//              scene enters; fingers down are cancelled and touches are off
//   duration   the outgoing scene is drawn as it was when it exited; the incoming one runs
//   end        (the frame after the time is up) the incoming scene takes the transition's
//              place and stays running; "transition done NAME", then the did-finish
//              callback; the transition and its hold on the outgoing scene go
// A change asked for while a transition runs first settles it: the incoming scene takes its
// place at once, so a replace, push or pop then acts on the incoming scene as usual, and a
// new transition starts from the incoming scene's picture (that one never reports done).
// Time is the director's clock and stops while the director is paused: with the virtual
// clock, the frame the change lands shows progress 0, and N frames later N/60 s exactly.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace engine {

class Director;

// The 34 kinds, numbered as the game numbers them.
enum class TransitionKind : int {
    CrossFade = 0,               // the incoming scene fades in over the outgoing one
    FadeThroughBlack,            // out to black, then in
    TilesFadeBottomLeft,         // tiles fade out, the front moving to the bottom-left
    RowsFadeDown,                // rows fade out from the top down
    TilesFadeTopRight,           // tiles fade out, the front moving to the top-right
    RowsFadeUp,                  // rows fade out from the bottom up
    FlipDiagonal,                // half turn about the window's diagonal
    FlipHorizontal,              // half turn about the vertical axis
    FlipVertical,                // half turn about the horizontal axis
    JumpZoom,                    // out shrinks and jumps away, in jumps in and grows
    MoveInFromBottom,            // in moves over out, from the bottom
    MoveInFromLeft,              //
    MoveInFromRight,             //
    MoveInFromTop,               //
    PageTurn,                    // out is turned over like a page, to the left
    Wipe,                        // in is wiped on from the left edge
    WipeHorizontal,              // out shrinks into its left edge
    WipeInOut,                   // in grows from the centre
    WipeOutIn,                   // out shrinks into the centre
    WipeRadialCounterClockwise,  // in is swept on from twelve o'clock, counter-clockwise
    WipeRadialClockwise,         // the same, clockwise
    WipeVertical,                // out shrinks into its bottom edge
    RotoZoom,                    // out spins and shrinks away, in spins and grows in
    ShrinkGrow,                  // out shrinks while in grows
    SlideInFromBottom,           // in pushes out away, from the bottom
    SlideInFromLeft,             //
    SlideInFromRight,            //
    SlideInFromTop,              //
    SplitColumns,                // columns slide out up and down in turn, in follows
    SplitRows,                   // rows slide out left and right in turn, in follows
    TurnOffTiles,                // tiles of out switch to in, in a random order
    ZoomFlipDiagonal,            // the flips, shrinking to half size at their middle
    ZoomFlipHorizontal,          //
    ZoomFlipVertical,            //
};

inline constexpr int kTransitionKindCount = 34;
static_assert(static_cast<int>(TransitionKind::ZoomFlipVertical) == kTransitionKindCount - 1);

// "CrossFade"; empty for a value outside the kinds.
std::string_view transitionKindName(TransitionKind kind);
bool isTransitionKind(int value);  // 0 to kTransitionKindCount - 1

class SceneTransition : public Scene {
public:
    // The tile grid of the tile kinds: columns by rows.
    static constexpr int kTileColumns = 12;
    static constexpr int kTileRows = 16;
    static constexpr int kTileCount = kTileColumns * kTileRows;

    // Null, with a log line, for a null incoming scene or a kind outside the kinds. A
    // duration that is negative or not finite counts as 0: the change shows at once.
    // TurnOffTiles draws its order from engine::Random now, so a seeded run repeats.
    static SceneTransition* create(TransitionKind kind, float seconds, Scene* incoming);
    using Scene::init;
    bool init(TransitionKind kind, float seconds, Scene* incoming);
    ~SceneTransition() override;

    TransitionKind kind() const { return kind_; }
    float duration() const { return duration_; }
    Scene* incoming() const { return incoming_.get(); }
    Scene* outgoing() const { return outgoing_.get(); }  // null until it starts
    double elapsed() const { return elapsed_; }          // seconds since it started
    float progress() const;                              // 0 to 1
    bool isDone() const { return done_; }                // the time is up
    // Called once the incoming scene runs on its own (not for a transition cut short).
    void setDidFinish(std::function<void(Scene* incoming)> callback);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    SceneTransition() = default;  // for create(); use create()

private:
    friend class Director;
    // The director's side: the scene on screen when the change landed; taking the
    // incoming scene away to put it on the stack; saying that it now runs on its own.
    void bindOutgoing(Scene* outgoing) { outgoing_ = outgoing; }
    Scene* handOver();
    bool isHandedOver() const { return handedOver_; }
    void announceFinished();

    // The scene drawn into its picture (made or resized to the target's pixels); null
    // when there is nothing to draw.
    const Texture* drawScene(Renderer& renderer, Scene* scene, RefPtr<Texture>& picture);
    std::pair<int, int> pixelsFor(const Renderer& renderer) const;  // of a window picture

    TransitionKind kind_ = TransitionKind::CrossFade;
    float duration_ = 0;
    RefPtr<Scene> incoming_;
    RefPtr<Scene> outgoing_;
    RefPtr<Texture> outPicture_;
    RefPtr<Texture> inPicture_;
    const Renderer* outDrawnBy_ = nullptr;          // the renderer outPicture_ holds a drawing for
    std::array<uint16_t, kTileCount> tileOrder_{};  // TurnOffTiles: the rank of each tile
    double elapsed_ = 0;
    double startTime_ = 0;  // the clock when it started
    double lastTick_ = 0;   // the clock at the last update
    double paused_ = 0;     // time the director spent paused since the start
    bool done_ = false;
    bool handedOver_ = false;
    std::function<void(Scene*)> didFinish_;
};

}  // namespace engine
