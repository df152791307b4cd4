/*
 * Turns a seeded stream of random numbers into gestures written as script lines. nextGesture()
 * refreshes three lists of targets from the scene and the aims, draws a kind of gesture by weight,
 * and has the method for that kind add its lines to an empty list. Those methods take their points
 * from somewhere() and near(), which keep them inside the window. Every draw comes from rng_, so
 * adding, dropping or reordering one changes all that the same seed gives afterwards.
 */
#include "MonkeyInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "NodeLookup.h"

namespace {

constexpr double kSpotShare = 0.45;   // touches that start on one of the aims' spots
constexpr double kNamedShare = 0.55;  // of the others, those that start on a named node
constexpr double kPathShare = 0.4;    // drags along one of the aims' paths
constexpr double kAimSpread = 15;     // design units around a spot or a node's centre
constexpr double kToolSpread = 6;     // around where a tool is taken
// At least 3, since ManyFingers draws its count from 3 up to this.
constexpr int kMaxFingers = 4;
constexpr double kPi = 3.14159265358979323846;

enum class Gesture {
    Tap,
    Drag,
    Hold,
    Flick,
    TwoFingers,
    ManyFingers,
    Pinch,
    Pause,
    BackKey,
    Background
};
// How often each gesture comes, in the order of Gesture: the back key and the trips to the
// background are rare, so the monkey mostly stays on its screen a while.
constexpr double kGestureWeights[] = {24, 24, 5, 8, 9, 3, 4, 18, 0.3, 0.5};
// Compares counts only, by way of the last enumerator: Background must stay last, and a new
// gesture needs its weight at the same position.
static_assert(std::size(kGestureWeights) == static_cast<std::size_t>(Gesture::Background) + 1);

ScriptCommand line(ScriptVerb verb) {
    ScriptCommand command;
    command.verb = verb;
    return command;
}

// Fills the first finger only; a Moves line gets its second finger and point from the caller.
ScriptCommand touchLine(ScriptVerb verb, int id, DesignPoint at) {
    ScriptCommand command = line(verb);
    command.touchId = id;
    command.from.point = at;
    return command;
}

// Whole design units inside the window: a script line reads them back exactly.
DesignPoint onScreen(DesignPoint at) {
    // Rounds before it clamps: -3.4 becomes -3, then 0. Both edges count as inside, as they do in
    // inWindow().
    return {std::clamp(std::round(at.x), 0.0, kDesignWidth),
            std::clamp(std::round(at.y), 0.0, kDesignHeight)};
}

bool inWindow(DesignPoint at) {
    return at.x >= 0 && at.x <= kDesignWidth && at.y >= 0 && at.y <= kDesignHeight;
}

}  // namespace

// Weights are relative, not percentages: they add up to 95.8, so a tap comes 24 / 95.8, about a
// quarter of the time, and the back key about once in 320 gestures.
MonkeyInput::MonkeyInput(uint32_t seed)
    : rng_(seed), gestures_(std::begin(kGestureWeights), std::end(kGestureWeights)) {}

// The run's event limits count by this: a tap is two events however many frames lie between its
// lines, and a pause is none.
bool MonkeyInput::isEvent(const ScriptCommand& command) {
    return command.verb != ScriptVerb::Frames && command.verb != ScriptVerb::Wait;
}

// Both ends can come up, and lo must not be above hi, so a list must be known to hold something
// before its last index is passed here.
int MonkeyInput::between(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

double MonkeyInput::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

bool MonkeyInput::chance(double p) {
    return std::bernoulli_distribution(p)(rng_);
}

// Shifts each axis on its own, so the points fill a square. The braces fix the order of the two
// draws, x before y, which plain function arguments would not. Close to an edge the clamp gathers
// points on it: 5 shifted by -15 gives 0.
DesignPoint MonkeyInput::near(DesignPoint at, double spread) {
    return onScreen({at.x + uniform(-spread, spread), at.y + uniform(-spread, spread)});
}

DesignPoint MonkeyInput::somewhere() {
    const auto pickFrom = [this](const std::vector<DesignPoint>& points) {
        return points[static_cast<std::size_t>(between(0, static_cast<int>(points.size()) - 1))];
    };
    // With both lists filled, 45% of points fall by a spot, 0.55 * 0.55 = 30% by a named node and
    // the other 25% anywhere. An empty list is skipped before its chance is drawn, which also
    // keeps pickFrom() from an empty range.
    if (!spots_.empty() && chance(kSpotShare)) return near(pickFrom(spots_), kAimSpread);
    if (!named_.empty() && chance(kNamedShare)) return near(pickFrom(named_), kAimSpread);
    return onScreen({uniform(0, kDesignWidth), uniform(0, kDesignHeight)});
}

std::vector<ScriptCommand> MonkeyInput::nextGesture(const engine::Scene* scene,
                                                    const MonkeyAims& aims) {
    named_.clear();
    for (const NamedNode& named : namedNodes(scene)) {
        // A centre outside the window would be clamped to the edge by near(), and the touch would
        // land away from its node.
        if (named.visible && inWindow(named.centre)) named_.push_back(named.centre);
    }
    spots_.clear();
    std::copy_if(aims.spots.begin(), aims.spots.end(), std::back_inserter(spots_), inWindow);
    // Only the start of a path has to be in the window; drag() clamps an end that lies outside.
    paths_.clear();
    std::copy_if(aims.paths.begin(), aims.paths.end(), std::back_inserter(paths_),
                 [](const MonkeyAims::Path& path) { return inWindow(path.from); });
    Lines lines;
    switch (static_cast<Gesture>(gestures_(rng_))) {
        case Gesture::Tap:
            tap(lines);
            break;
        case Gesture::Drag:
            drag(lines);
            break;
        case Gesture::Hold:
            hold(lines);
            break;
        case Gesture::Flick:
            flick(lines);
            break;
        case Gesture::TwoFingers:
            fingers(lines, 2);
            break;
        case Gesture::ManyFingers:
            fingers(lines, between(3, kMaxFingers));
            break;
        case Gesture::Pinch:
            pinch(lines);
            break;
        case Gesture::Pause:
            pause(lines);
            break;
        case Gesture::BackKey:
            lines.push_back(line(ScriptVerb::KeyBack));
            break;
        case Gesture::Background:
            backgroundAndBack(lines);
            break;
    }
    return lines;
}

namespace {

// Zero adds no line, so callers can draw from a range that starts at 0 and let two touch lines
// follow each other directly.
void addFrames(std::vector<ScriptCommand>& lines, int frames) {
    if (frames <= 0) return;
    ScriptCommand command = line(ScriptVerb::Frames);
    command.frames = frames;
    lines.push_back(command);
}

}  // namespace

// One tap in five lifts up to 6 units away on each axis, with no Move line in between.
void MonkeyInput::tap(Lines& lines) {
    const DesignPoint at = somewhere();
    lines.push_back(touchLine(ScriptVerb::Down, 1, at));
    addFrames(lines, between(0, 3));
    lines.push_back(touchLine(ScriptVerb::Up, 1, chance(0.8) ? at : near(at, 6)));
}

// A tool brought where it works, or from what the screen shows towards another thing it
// shows, or anywhere.
void MonkeyInput::drag(Lines& lines) {
    // Both points are drawn even when a tool's path replaces them, because one tool drag in five
    // keeps this random end: with paths at hand, 32% of drags follow a path to its end and 8% take
    // the tool elsewhere.
    DesignPoint from = somewhere();
    DesignPoint to = somewhere();
    const bool tool = !paths_.empty() && chance(kPathShare);
    if (tool) {
        const MonkeyAims::Path& path =
            paths_[static_cast<std::size_t>(between(0, static_cast<int>(paths_.size()) - 1))];
        from = near(path.from, kToolSpread);
        to = chance(0.8) ? near(path.to, kToolSpread * 2) : to;
    }
    lines.push_back(touchLine(ScriptVerb::Down, 1, from));
    // A tool rests for at least one frame between the press and the first move; other drags may
    // move at once.
    addFrames(lines, between(tool ? 1 : 0, 4));
    const int steps = between(1, 30);
    DesignPoint at = from;
    for (int i = 1; i <= steps; ++i) {
        const double share = static_cast<double>(i) / steps;
        // Each point is worked out from the start, not from the rounded point before it, so
        // rounding errors don't add up and the last step lands on the end. From 100 to 110 in 4
        // steps, x goes 103, 105, 108, 110.
        at = onScreen({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
        lines.push_back(touchLine(ScriptVerb::Move, 1, at));
        addFrames(lines, between(0, 2));
    }
    if (chance(0.1)) addFrames(lines, between(30, 150));
    lines.push_back(touchLine(ScriptVerb::Up, 1, at));
}

void MonkeyInput::hold(Lines& lines) {
    DesignPoint at = somewhere();
    lines.push_back(touchLine(ScriptVerb::Down, 1, at));
    addFrames(lines, between(30, 240));
    // Each tremble starts from the one before, so three of them can carry the finger 12 units
    // along an axis.
    for (int i = between(0, 3); i > 0; --i) {
        at = near(at, 4);
        lines.push_back(touchLine(ScriptVerb::Move, 1, at));
        addFrames(lines, between(0, 20));
    }
    lines.push_back(touchLine(ScriptVerb::Up, 1, at));
}

// A fast sweep, mostly sideways: pages turn, strips scroll, swipes page the level screen.
void MonkeyInput::flick(Lines& lines) {
    const DesignPoint from =
        chance(0.5) ? somewhere() : onScreen({uniform(0, kDesignWidth), uniform(0, 300)});
    const double sideways = (chance(0.5) ? 1 : -1) * uniform(150, 600);
    // The end may lie outside the window; the steps are clamped instead, so a sweep that runs out
    // slides along the edge. No frames are added between the lines, which is what makes it fast.
    const DesignPoint to{from.x + sideways, from.y + uniform(-80, 80)};
    lines.push_back(touchLine(ScriptVerb::Down, 1, from));
    const int steps = between(2, 8);
    DesignPoint at = from;
    for (int i = 1; i <= steps; ++i) {
        const double share = static_cast<double>(i) / steps;
        at = onScreen({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
        lines.push_back(touchLine(ScriptVerb::Move, 1, at));
    }
    lines.push_back(touchLine(ScriptVerb::Up, 1, at));
}

// Fingers 1 to count go down in turns, move in turns (two of them now and then in one
// set), and lift in any order.
void MonkeyInput::fingers(Lines& lines, int count) {
    // Where each finger is now, and below it where each is heading; index f belongs to touch id f
    // + 1.
    std::vector<DesignPoint> at;
    std::vector<DesignPoint> to;
    for (int f = 0; f < count; ++f) {
        at.push_back(somewhere());
        to.push_back(chance(0.5) ? somewhere() : near(at.back(), 60));
        lines.push_back(touchLine(ScriptVerb::Down, f + 1, at.back()));
        addFrames(lines, between(0, 5));
    }
    for (int i = between(1, 20); i > 0; --i) {
        const int f = between(0, count - 1);
        // The countdown is also the divisor: a finger covers 1/i of what it has left. From 0 to
        // 90, moved at 3, 2 and 1, it goes to 30, 60 and 90. A finger not picked in the last turn
        // may stop short.
        const auto step = [&](int finger) {
            DesignPoint& p = at[static_cast<std::size_t>(finger)];
            const DesignPoint goal = to[static_cast<std::size_t>(finger)];
            p = onScreen({p.x + (goal.x - p.x) / i, p.y + (goal.y - p.y) / i});
        };
        step(f);
        if (chance(0.4)) {
            // Adding 1 to count - 1 and wrapping round can't give f again: with 3 fingers and f =
            // 2, g is 0 or 1. It needs at least two fingers.
            const int g = (f + between(1, count - 1)) % count;
            step(g);
            ScriptCommand both =
                touchLine(ScriptVerb::Moves, f + 1, at[static_cast<std::size_t>(f)]);
            both.secondTouchId = g + 1;
            both.to.point = at[static_cast<std::size_t>(g)];
            lines.push_back(both);
        } else {
            lines.push_back(touchLine(ScriptVerb::Move, f + 1, at[static_cast<std::size_t>(f)]));
        }
        addFrames(lines, between(0, 2));
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int f = 0; f < count; ++f)
        order[static_cast<std::size_t>(f)] = f;
    // A shuffled list of all the fingers lifts each exactly once, at the point it last reached.
    std::shuffle(order.begin(), order.end(), rng_);
    for (const int f : order) {
        lines.push_back(touchLine(ScriptVerb::Up, f + 1, at[static_cast<std::size_t>(f)]));
        addFrames(lines, between(0, 10));
    }
}

// Two fingers either side of a point, spreading or closing together, both moves in one set.
void MonkeyInput::pinch(Lines& lines) {
    const DesignPoint centre = somewhere();
    const double angle = uniform(0, 2 * kPi);
    const DesignPoint out{std::cos(angle), std::sin(angle)};
    double half = uniform(10, 80);
    // Reads half by reference, so each call gives the finger's place for the current distance.
    const auto fingerAt = [&](double side) {
        return onScreen({centre.x + side * out.x * half, centre.y + side * out.y * half});
    };
    lines.push_back(touchLine(ScriptVerb::Down, 1, fingerAt(-1)));
    addFrames(lines, between(0, 2));
    lines.push_back(touchLine(ScriptVerb::Down, 2, fingerAt(1)));
    const double spread = chance(0.6) ? uniform(2, 15) : -uniform(2, 8);
    for (int i = between(2, 12); i > 0; --i) {
        // The floor keeps half from passing zero, where the fingers would change sides: closing by
        // 8 from 10 gives 2, then 1 from there on.
        half = std::max(1.0, half + spread);
        ScriptCommand both = touchLine(ScriptVerb::Moves, 1, fingerAt(-1));
        both.secondTouchId = 2;
        both.to.point = fingerAt(1);
        lines.push_back(both);
    }
    const bool firstUp = chance(0.5);
    lines.push_back(touchLine(ScriptVerb::Up, firstUp ? 1 : 2, fingerAt(firstUp ? -1 : 1)));
    addFrames(lines, between(0, 3));
    lines.push_back(touchLine(ScriptVerb::Up, firstUp ? 2 : 1, fingerAt(firstUp ? 1 : -1)));
}

// Mostly short; now and then long enough for every timed step to end and the screen to rest.
void MonkeyInput::pause(Lines& lines) {
    const double kind = uniform(0, 1);
    addFrames(lines, kind < 0.7   ? between(1, 30)
                     : kind < 0.9 ? between(30, 300)
                                  : between(300, 1200));
}

void MonkeyInput::backgroundAndBack(Lines& lines) {
    // Both changes belong to one gesture, so the next one begins with the app in front again.
    lines.push_back(line(ScriptVerb::Background));
    addFrames(lines, between(1, 600));
    lines.push_back(line(ScriptVerb::Foreground));
}
