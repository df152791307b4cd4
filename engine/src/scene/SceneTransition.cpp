#include "engine/scene/SceneTransition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "TileGrid.h"
#include "TransitionComposite.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, kTransitionKindCount> kKindNames = {
    "CrossFade",
    "FadeThroughBlack",
    "TilesFadeBottomLeft",
    "RowsFadeDown",
    "TilesFadeTopRight",
    "RowsFadeUp",
    "FlipDiagonal",
    "FlipHorizontal",
    "FlipVertical",
    "JumpZoom",
    "MoveInFromBottom",
    "MoveInFromLeft",
    "MoveInFromRight",
    "MoveInFromTop",
    "PageTurn",
    "Wipe",
    "WipeHorizontal",
    "WipeInOut",
    "WipeOutIn",
    "WipeRadialCounterClockwise",
    "WipeRadialClockwise",
    "WipeVertical",
    "RotoZoom",
    "ShrinkGrow",
    "SlideInFromBottom",
    "SlideInFromLeft",
    "SlideInFromRight",
    "SlideInFromTop",
    "SplitColumns",
    "SplitRows",
    "TurnOffTiles",
    "ZoomFlipDiagonal",
    "ZoomFlipHorizontal",
    "ZoomFlipVertical",
};

// Clock arithmetic leaves ulps (31/60 - 1/60 is not 0.5 to the bit): rounded away, so the
// middle of a transition is its middle exactly and a rounding of it never flips.
constexpr double kProgressGrid = 1e9;

const char* nameOf(const Scene* scene) {
    return scene && !scene->name().empty() ? scene->name().c_str() : "Scene";
}

enum class Family { Fade, Turn, Move, Wipe };

Family familyOf(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::CrossFade:
        case TransitionKind::FadeThroughBlack:
        case TransitionKind::TilesFadeBottomLeft:
        case TransitionKind::RowsFadeDown:
        case TransitionKind::TilesFadeTopRight:
        case TransitionKind::RowsFadeUp:
        case TransitionKind::TurnOffTiles:
            return Family::Fade;
        case TransitionKind::MoveInFromBottom:
        case TransitionKind::MoveInFromLeft:
        case TransitionKind::MoveInFromRight:
        case TransitionKind::MoveInFromTop:
        case TransitionKind::SlideInFromBottom:
        case TransitionKind::SlideInFromLeft:
        case TransitionKind::SlideInFromRight:
        case TransitionKind::SlideInFromTop:
        case TransitionKind::SplitColumns:
        case TransitionKind::SplitRows:
            return Family::Move;
        case TransitionKind::Wipe:
        case TransitionKind::WipeHorizontal:
        case TransitionKind::WipeInOut:
        case TransitionKind::WipeOutIn:
        case TransitionKind::WipeRadialCounterClockwise:
        case TransitionKind::WipeRadialClockwise:
        case TransitionKind::WipeVertical:
            return Family::Wipe;
        default:
            return Family::Turn;
    }
}

}  // namespace

std::string_view transitionKindName(TransitionKind kind) {
    const int value = static_cast<int>(kind);
    return isTransitionKind(value) ? kKindNames[static_cast<size_t>(value)] : std::string_view{};
}

bool isTransitionKind(int value) {
    return value >= 0 && value < kTransitionKindCount;
}

SceneTransition* SceneTransition::create(TransitionKind kind, float seconds, Scene* incoming) {
    return makeAutoreleased<SceneTransition>(kind, seconds, incoming);
}

bool SceneTransition::init(TransitionKind kind, float seconds, Scene* incoming) {
    if (!isTransitionKind(static_cast<int>(kind))) {
        log("SCENE: transition kind %d does not exist (0 to %d)", static_cast<int>(kind),
            kTransitionKindCount - 1);
        return false;
    }
    if (!incoming) {
        log("SCENE: a transition needs the scene it leads to");
        return false;
    }
    if (!Scene::init()) return false;
    kind_ = kind;
    // A duration that cannot be waited out would leave the transition on screen for ever.
    duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    incoming_ = incoming;
    setName(incoming->name());  // the trace and the stack read the scene it leads to
    if (kind == TransitionKind::TurnOffTiles) {
        // A shuffle of the ranks, drawn from the game's one seeded source.
        tiles::shuffleRanks(tileOrder_, Random::instance());
    }
    return true;
}

SceneTransition::~SceneTransition() = default;

float SceneTransition::progress() const {
    if (done_ || duration_ <= 0) return 1;
    const double fraction = std::round(elapsed_ / duration_ * kProgressGrid) / kProgressGrid;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void SceneTransition::setDidFinish(std::function<void(Scene* incoming)> callback) {
    didFinish_ = std::move(callback);
}

void SceneTransition::onEnter() {
    Scene::onEnter();
    Director& director = Director::instance();
    startTime_ = lastTick_ = director.now();
    elapsed_ = paused_ = 0;
    done_ = false;
    trace("transition", formatText("%s %g s to %s", std::string(transitionKindName(kind_)).c_str(),
                                   static_cast<double>(duration_), nameOf(incoming_.get())));
    if (incoming_ && !incoming_->isRunning()) incoming_->onEnter();
    scheduleUpdate();
}

void SceneTransition::onExit() {
    Scene::onExit();
    // Once handed over, the incoming scene belongs to the stack and the director exits it.
    if (!handedOver_ && incoming_ && incoming_->isRunning()) incoming_->onExit();
}

// The outgoing scene is the director's to clean up: at the start, unless it stays stacked
// beneath (pushed over), where it must keep its actions for when it comes back.
void SceneTransition::cleanup() {
    Scene::cleanup();
    if (!handedOver_ && incoming_) incoming_->cleanup();
}

void SceneTransition::update(float dt) {
    if (done_) return;
    const double now = Director::instance().now();
    // A frame gap longer than the frame was the director paused: that time does not count.
    const double gap = now - lastTick_;
    if (gap > static_cast<double>(dt) + Scheduler::kTimeEpsilon) paused_ += gap - dt;
    lastTick_ = now;
    elapsed_ = now - startTime_ - paused_;
    if (elapsed_ + Scheduler::kTimeEpsilon < duration_) return;
    done_ = true;
    Director::instance().transitionDidEnd(this);
}

Scene* SceneTransition::handOver() {
    handedOver_ = true;
    return incoming_.get();
}

void SceneTransition::announceFinished() {
    trace("transition", std::string("done ") + nameOf(incoming_.get()));
    if (didFinish_) didFinish_(incoming_.get());
}

std::pair<int, int> SceneTransition::pixelsFor(const Renderer& renderer) const {
    const float scale = renderer.pixelsPerPoint();
    const Size size = contentSize();
    return {static_cast<int>(std::lround(size.width * scale)),
            static_cast<int>(std::lround(size.height * scale))};
}

const Texture* SceneTransition::drawScene(Renderer& renderer, Scene* scene,
                                          RefPtr<Texture>& picture) {
    if (!scene) return nullptr;
    const float scale = renderer.pixelsPerPoint();
    const auto [width, height] = pixelsFor(renderer);
    if (width < 1 || height < 1) return nullptr;
    if (!picture || picture->width() != width || picture->height() != height) {
        picture = Texture::createBlank(width, height);
        if (picture->image().empty()) return nullptr;
        // As a render texture's: the renderers agree on how such a target reads back.
        picture->setRowsFromBottom(true);
    }
    // The picture is what the screen would show: the scene over opaque black.
    const ColorMask mask = renderer.colorMask();
    renderer.setColorMask(kColorMaskAll);
    renderer.pushTarget(picture.get(), scale);
    renderer.clear(Renderer::kSceneClearColor);
    scene->visit(renderer, AffineTransform::identity());
    renderer.popTarget();
    renderer.setColorMask(mask);
    return picture.get();
}

void SceneTransition::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const double p = progress();
    // The ends show one scene alone, so they draw only that one. The outgoing scene has
    // exited and nothing of it moves: drawn once for the renderer, its picture serves on.
    const Texture* out = nullptr;
    if (p < 1) {
        const bool drawn = outPicture_ && outDrawnBy_ == &renderer &&
                           outPicture_->width() == pixelsFor(renderer).first &&
                           outPicture_->height() == pixelsFor(renderer).second;
        out = drawn ? outPicture_.get() : drawScene(renderer, outgoing_.get(), outPicture_);
        outDrawnBy_ = out ? &renderer : nullptr;
    }
    const Texture* in = p > 0 ? drawScene(renderer, incoming_.get(), inPicture_) : nullptr;
    transition::Compositor c(renderer, out, in, contentSize(), renderer.pixelsPerPoint(),
                             nodeToParentTransform().then(parentToWorld));
    switch (familyOf(kind_)) {
        case Family::Fade:
            transition::drawFade(c, kind_, p, tileOrder_);
            break;
        case Family::Turn:
            transition::drawTurn(c, kind_, p);
            break;
        case Family::Move:
            transition::drawMove(c, kind_, p);
            break;
        case Family::Wipe:
            transition::drawWipe(c, kind_, p);
            break;
    }
}

}  // namespace engine
