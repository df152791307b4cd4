/*
 * Turns an effect number into a sequence of kit actions and runs it on the node. The full
 * ORPEntryAction checks the number, measures the window and chooses a slide, pulse, shake or
 * wobble by the order of the enum; the other overloads all lead to it, with 0 for what they leave
 * out. Slides travel one whole window, while scales and shake offsets are fitted from the 768 by
 * 1024 design space. Shake alone stops the actions already running on the node.
 */
#include "kit/ORPActionEffects.h"

#include <array>
#include <vector>

#include "engine/core/Director.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"

namespace {
using engine::FiniteTimeAction;
using engine::Point;

// The design space the game's art is laid out in.
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
constexpr float kPulseShrink = 0.8f;
constexpr float kWobbleStretch = 1.2f;
// Seconds per shake offset: the 16 moves take 16 * 0.03 = 0.48 s after the delay.
constexpr float kShakeStep = 0.03f;
// Shake offsets in design units, in the order they are played; the last one is home.
constexpr std::array<Point, 16> kShakeOffsets{{{3, 3},
                                               {0, -4},
                                               {-5, 0},
                                               {3, 1},
                                               {3, 3},
                                               {0, -5},
                                               {-5, 0},
                                               {3, 3},
                                               {0, -4},
                                               {-5, 0},
                                               {3, 3},
                                               {3, 3},
                                               {0, -4},
                                               {-5, 0},
                                               {3, 3},
                                               {0, 0}}};

struct Window {
    float w = 0;
    float h = 0;
    float fit = 0;  // the uniform design fit: the mean of the two axis factors
};

// Measured anew for each effect. A 1536 by 1024 window has axis factors 2 and 1, so fit is 1.5.
Window window() {
    const engine::Size size = engine::Director::instance().winSize();
    return {size.width, size.height, (size.width / kDesignWidth + size.height / kDesignHeight) / 2};
}

FiniteTimeAction* eased(ActionEffects kind, float duration, Point to) {
    engine::MoveTo* move = ORPMoveTo::applyMove(duration, to.x, to.y);
    // EnterFromRight is 3, just above EnterFromLeft, so without this test it would fall through to
    // the ease meant for exits. Reordering the enum would break both comparisons.
    if (kind == EnterFromRight) return ORPEaseBounceOut::applyEaseBounceOut(move);
    if (kind <= EnterFromLeft) return ORPEaseBackOut::applyAction(move);
    return ORPEaseBackIn::applyAction(move);
}

// Kinds 0..7: an entrance is placed one window size away and comes home; an exit leaves home
// for one window size away.
FiniteTimeAction* slide(engine::Node* node, ActionEffects kind, float duration, const Window& win) {
    // Read before the switch moves the node, since an entrance must end where the node stood.
    const Point home = node->position();
    Point to = home;
    switch (kind) {
        case EnterFromTop:
            // The node jumps out at once, not after the delay, so it waits out of place until its
            // move starts. In a window 1024 high, a node at y 200 goes to 1224 and then comes back
            // to 200.
            node->setPositionY(home.y + win.h);
            break;
        case EnterFromBottom:
            node->setPositionY(home.y - win.h);
            break;
        case EnterFromLeft:
            node->setPositionX(home.x - win.w);
            break;
        case EnterFromRight:
            node->setPositionX(home.x + win.w);
            break;
        case ExitToTop:
            to.y += win.h;
            break;
        case ExitToBottom:
            to.y -= win.h;
            break;
        case ExitToLeft:
            to.x -= win.w;
            break;
        // The caller passes only kinds 0 to 7 here, so what remains is ExitToRight.
        default:
            to.x += win.w;
            break;
    }
    return eased(kind, duration, to);
}

std::vector<FiniteTimeAction*> shake(engine::Node* node, float delay, const Window& win) {
    // Stopped before the position is read, so that no earlier move pulls against the shake. A move
    // cut short leaves the node where it was, and that place becomes home.
    node->stopAllActions();
    const Point home = node->position();
    std::vector<FiniteTimeAction*> steps{ORPDelayTime::applyDelayTime(delay)};
    for (const Point offset : kShakeOffsets) {
        // Each offset counts from home, not from the previous step, so errors do not pile up and
        // the final {0, 0} lands on home. In a window 1536 wide, an x offset of 3 becomes 6.
        steps.push_back(ORPMoveTo::applyMove(kShakeStep, home.x + offset.x * win.w / kDesignWidth,
                                             home.y + offset.y * win.h / kDesignHeight));
    }
    return steps;
}

// Stretches x and y in turn, then settles both at m. With m 1 the scales are (1.2, 1), (1, 1.2),
// (1.2, 1), (1, 1.2) and 1, taking five times duration in all.
std::vector<FiniteTimeAction*> wobble(float duration, float m) {
    const float big = kWobbleStretch * m;
    return {ORPScaleTo::applyScale(duration, big, m), ORPScaleTo::applyScale(duration, m, big),
            ORPScaleTo::applyScale(duration, big, m), ORPScaleTo::applyScale(duration, m, big),
            ORPScaleTo::applyScale(duration, m)};
}
}  // namespace

void ORPActionEffects::ORPEntryAction(engine::Node* node, float duration, float delay, int kind) {
    // The range is checked on the plain int, before the cast, so the branches below can take the
    // last case for Wobble without testing it.
    if (!node || kind < EnterFromTop || kind > Wobble) return;
    const auto effect = static_cast<ActionEffects>(kind);
    const Window win = window();
    std::vector<FiniteTimeAction*> steps;
    if (effect <= ExitToRight) {
        FiniteTimeAction* move = slide(node, effect, duration, win);
        steps = {ORPDelayTime::applyDelayTime(delay), move};
    } else if (effect == Pulse) {
        // The pulse ends at the design fit, not at the scale the node had before. With fit 1.5 it
        // shrinks to 0.8 * 1.5 = 1.2 and grows back to 1.5, taking twice duration after the delay.
        steps = {ORPDelayTime::applyDelayTime(delay),
                 ORPScaleTo::applyScale(duration, kPulseShrink * win.fit),
                 ORPScaleTo::applyScale(duration, win.fit)};
    } else if (effect == Shake) {
        steps = shake(node, delay, win);
    } else {
        steps = wobble(duration, win.fit);
    }
    node->runAction(engine::Sequence::create(steps));
}

void ORPActionEffects::ORPEntryAction(engine::Node* node, float duration, int kind) {
    ORPEntryAction(node, duration, 0, kind);
}

// With duration 0 the slide, pulse and wobble steps have no length, but Shake still plays at its
// own fixed pace.
void ORPActionEffects::ORPEntryAction(engine::Node* node, int kind) {
    ORPEntryAction(node, 0, 0, kind);
}

// The cast selects the Node overload; without it the call would match this same function again and
// recurse without end.
void ORPActionEffects::ORPEntryAction(ORPImage* node, float duration, float delay, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), duration, delay, kind);
}

void ORPActionEffects::ORPEntryAction(ORPImage* node, float duration, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), duration, 0, kind);
}

void ORPActionEffects::ORPEntryAction(ORPImage* node, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), 0, 0, kind);
}

// Casting to the base needs the full class definition, hence the kit includes above: the header
// only forward-declares these types.
void ORPActionEffects::ORPEntryAction(ORPButtonImage* node, float duration, float delay, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), duration, delay, kind);
}

void ORPActionEffects::ORPEntryAction(ORPButtonImage* node, float duration, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), duration, 0, kind);
}

void ORPActionEffects::ORPEntryAction(ORPButtonImage* node, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), 0, 0, kind);
}

void ORPActionEffects::ORPEntryAction(ORPButton* node, float duration, float delay, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), duration, delay, kind);
}

void ORPActionEffects::ORPEntryAction(ORPButton* node, float duration, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), duration, 0, kind);
}

void ORPActionEffects::ORPEntryAction(ORPButton* node, int kind) {
    ORPEntryAction(static_cast<engine::Node*>(node), 0, 0, kind);
}
