// What each kind of action does to its node: the exact end state, the state part way, and
// the arguments that are refused.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/CallFunction.h"
#include "engine/action/Delay.h"
#include "engine/action/Ease.h"
#include "engine/action/Fade.h"
#include "engine/action/Jump.h"
#include "engine/action/Move.h"
#include "engine/action/Repeat.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/Tint.h"
#include "engine/action/Visibility.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Everything an action may change on a node.
struct Look {
    Point position;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    uint8_t opacity = 255;
    Color3B color = kWhite;
    bool visible = true;
    // Floats are compared exactly, with no tolerance. That is what lets the end-state test catch
    // an action that stops a rounding error short of its target.
    bool operator==(const Look&) const = default;
};

// GoogleTest prints a Look through this operator when a comparison fails. The casts to int matter
// because a uint8_t would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const Look& l) {
    return out << "position (" << l.position.x << ", " << l.position.y << ") scale (" << l.scaleX
               << ", " << l.scaleY << ") rotation " << l.rotation << " opacity " << int(l.opacity)
               << " colour (" << int(l.color.r) << ", " << int(l.color.g) << ", " << int(l.color.b)
               << ") " << (l.visible ? "visible" : "hidden");
}

// The values fill Look by position, so their order must follow the order of its fields. A new
// field has to be added here, in give and in the printing operator as well.
Look lookOf(const Node* node) {
    return {node->position(), node->scaleX(), node->scaleY(),   node->rotation(),
            node->opacity(),  node->color(),  node->isVisible()};
}

// Sets every field, so nothing a previous case changed on the shared node carries over into the
// next one.
void give(Node* node, const Look& look) {
    node->setPosition(look.position);
    node->setScaleX(look.scaleX);
    node->setScaleY(look.scaleY);
    node->setRotation(look.rotation);
    node->setOpacity(look.opacity);
    node->setColor(look.color);
    node->setVisible(look.visible);
}

// Values that float steps would miss by a hair: exact ends must hit them anyway.
constexpr float kFit = 0.442708f;
// The start values are chosen to make the cases bite: a rotation of 350 puts a turn to 10 across
// the full circle, and a colour of 200 leaves room for tints to overshoot 255.
const Look kStart{{10.3f, 20.7f}, 0.7f, 0.7f, 350, 40, {200, 200, 200}, true};

// Returns kStart with only the named fields changed. An expected Look built this way also states
// that the action left everything else on the node alone.
Look with(std::function<void(Look&)> change) {
    Look look = kStart;
    change(look);
    return look;
}

class ActionKindsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fresh node for each test; the table-driven tests then reuse it from case to case.
        node = runningNode();
    }
    Node* node = nullptr;
};

TEST_F(ActionKindsTest, EachKindEndsExactlyOnItsTarget) {
    struct Case {
        const char* name;
        // A function rather than a finished action: actions are autoreleased, so ones built along
        // with the table would be gone after the first case had run its frames.
        std::function<Action*()> build;
        Look expected;
    };
    const std::vector<Case> cases = {
        {"move to",
         [] {
             return MoveTo::create(0.3f, {100.1f, -50.3f});
         },
         with([](Look& l) {
             l.position = {100.1f, -50.3f};
         })},
        {"move by",
         [] {
             return MoveBy::create(0.3f, {100, -50});
         },
         with([](Look& l) { l.position = kStart.position + Point(100, -50); })},
        {"scale to, uniform", [] { return ScaleTo::create(0.3f, kFit); },
         with([](Look& l) { l.scaleX = l.scaleY = kFit; })},
        {"scale to, per axis", [] { return ScaleTo::create(0.3f, 1.2f * kFit, kFit); },
         with([](Look& l) {
             // The same float expression as in the action's arguments, so both sides round alike
             // and can be compared exactly.
             l.scaleX = 1.2f * kFit;
             l.scaleY = kFit;
         })},
        {"scale by, uniform", [] { return ScaleBy::create(0.3f, 2); },
         with([](Look& l) { l.scaleX = l.scaleY = 0.7f * 2; })},
        {"scale by, per axis", [] { return ScaleBy::create(0.3f, 2, 3); }, with([](Look& l) {
             // Scaling by a factor multiplies the scale the node had at the start, 0.7, separately
             // on each axis.
             l.scaleX = 0.7f * 2;
             l.scaleY = 0.7f * 3;
         })},
        {"rotate to, across 360", [] { return RotateTo::create(0.2f, 10); },
         with([](Look& l) { l.rotation = 10; })},
        {"rotate by", [] { return RotateBy::create(0.2f, -365); },
         with([](Look& l) { l.rotation = 350 - 365; })},
        {"jump to",
         [] {
             // Three hops of height 30 must leave no trace of the hop in the final position.
             return JumpTo::create(0.5f, {100.1f, 7.3f}, 30, 3);
         },
         with([](Look& l) {
             l.position = {100.1f, 7.3f};
         })},
        {"jump by",
         [] {
             return JumpBy::create(0.5f, {-10, 0}, 30, 2);
         },
         with([](Look& l) { l.position = kStart.position + Point(-10, 0); })},
        {"fade in", [] { return FadeIn::create(0.3f); }, with([](Look& l) { l.opacity = 255; })},
        {"fade out", [] { return FadeOut::create(0.3f); }, with([](Look& l) { l.opacity = 0; })},
        {"fade to", [] { return FadeTo::create(0.3f, 133); },
         with([](Look& l) { l.opacity = 133; })},
        {"tint to",
         [] {
             return TintTo::create(0.3f, {10, 20, 30});
         },
         with([](Look& l) {
             l.color = {10, 20, 30};
         })},
        {"tint by, kept in range", [] { return TintBy::create(0.3f, -100, 50, 300); },
         with([](Look& l) {
             // Each channel is kept within a byte: 200 - 100 = 100, 200 + 50 = 250, and 200 + 300
             // = 500 is held at 255.
             l.color = {100, 250, 255};
         })},
        {"hide", [] { return Hide::create(); }, with([](Look& l) { l.visible = false; })},
        {"delay", [] { return Delay::create(0.3f); }, kStart},
        {"sequence",
         [] {
             // The steps change different properties, so the result shows that the second step
             // leaves the first one's end state in place.
             return Sequence::create(MoveBy::create(0.2f, {1, 1}), ScaleTo::create(0.1f, 2));
         },
         with([](Look& l) {
             l.position = kStart.position + Point(1, 1);
             l.scaleX = l.scaleY = 2;
         })},
        {"spawn of unequal lengths",
         [] {
             // The rotation is over after 0.1 s while the move goes on to 0.5 s. The spawn lasts
             // as long as its longest child, and the shorter one must hold its end value
             // meanwhile.
             return Spawn::create(MoveTo::create(0.5f, {3, 4}), RotateBy::create(0.1f, 20));
         },
         with([](Look& l) {
             l.position = {3, 4};
             // Turning by an amount does not wrap the angle: 350 + 20 stays 370 instead of
             // becoming 10.
             l.rotation = 370;
         })},
        {"eased", [] { return Ease::create(EaseCurve::ElasticOut, FadeTo::create(0.3f, 99)); },
         with([](Look& l) { l.opacity = 99; })},
        {"repeated", [] { return Repeat::create(RotateBy::create(0.1f, 10), 3); },
         with([](Look& l) { l.rotation = 380; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give(node, kStart);
        node->runAction(c.build());
        // The longest case lasts 0.5 s, which is 31 frames at 60 a second counting the first step
        // at elapsed time 0, so 40 frames finish them all.
        frames(40);
        // An action that reached its target but was never dropped would pass the comparison below,
        // so its removal is checked separately.
        EXPECT_EQ(node->runningActionCount(), 0u);
        EXPECT_EQ(lookOf(node), c.expected);
    }
}

// Kept out of the table because kStart is already visible, and Show would pass there without doing
// anything.
TEST_F(ActionKindsTest, ShowMakesAHiddenNodeVisible) {
    node->setVisible(false);
    node->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(node->isVisible());
}

// One second long, looked at half way (frame 30 after the first step).
TEST_F(ActionKindsTest, PartWayValuesFollowTheKindsPath) {
    struct Case {
        const char* name;
        Look start;
        std::function<Action*()> build;
        // Picks the one value that tells whether the path is right; the rest of the node is not
        // checked here.
        std::function<float(const Node*)> read;
        float expected;
    };
    // A default Look: no rotation, scale 1, full opacity and white. The fade and tint cases count
    // down from 255.
    const Look origin{};
    const auto x = [](const Node* n) { return n->position().x; };
    const auto y = [](const Node* n) { return n->position().y; };
    const auto rotation = [](const Node* n) { return n->rotation(); };
    // Turning to an angle takes the shorter way round. From 350 to 10 it aims for 370 and is at
    // 360 half way; from 10 to 350 it aims for -10 and is at 0; from 0 to 270 it aims for -90 and
    // is at -45.
    const std::vector<Case> cases = {
        {"move", origin,
         [] {
             return MoveTo::create(1, {60, 0});
         },
         x, 30},
        {"rotate to turns up through 360", with([](Look& l) { l.rotation = 350; }),
         [] { return RotateTo::create(1, 10); }, rotation, 360},
        {"rotate to turns down through 0", with([](Look& l) { l.rotation = 10; }),
         [] { return RotateTo::create(1, 350); }, rotation, 0},
        {"rotate to 270 goes back 90", origin, [] { return RotateTo::create(1, 270); }, rotation,
         -45},
        {"jump lands between hops", origin,
         [] {
             // Two hops in one second take half a second each, so half way through the node is
             // back on the ground between them.
             return JumpBy::create(1, {60, 0}, 30, 2);
         },
         y, 0},
        {"fade rounds", origin, [] { return FadeTo::create(1, 0); },
         [](const Node* n) { return float(n->opacity()); }, 128},
        {"tint", origin,
         [] {
             // Red goes from 255 to 55, so half way it is 155.
             return TintTo::create(1, {55, 155, 255});
         },
         [](const Node* n) { return float(n->color().r); }, 155},
        {"scale per axis", origin, [] { return ScaleTo::create(1, 3, 5); },
         [](const Node* n) { return n->scaleY(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        give(node, c.start);
        node->runAction(c.build());
        frames(31);
        // The tolerance allows for frame times that do not add up to exactly 0.5. The opacity case
        // needs rounding to the nearest whole number: 255 down to 0 passes 127.5, and 128 is
        // expected.
        EXPECT_NEAR(c.read(node), c.expected, 1e-3);
        // The action is only half done and would otherwise keep moving the node during the next
        // case.
        node->stopAllActions();
    }
}

TEST_F(ActionKindsTest, AJumpPeaksAtTheMiddleOfEachHop) {
    node->runAction(JumpBy::create(1, {60, 0}, 30, 2));
    // The first step is at elapsed time 0, so 16 frames make 15/60 s. Each hop takes half the
    // action, which puts its top at a quarter of the way, with x at 60 * 0.25 = 15.
    frames(16);  // t = 0.25: the top of the first hop
    EXPECT_NEAR(node->position().x, 15, 1e-3);
    EXPECT_NEAR(node->position().y, 30, 1e-3);
    frames(30);  // t = 0.75: the top of the second
    EXPECT_NEAR(node->position().y, 30, 1e-3);
}

TEST_F(ActionKindsTest, BadArgumentsGiveNoAction) {
    // A bad argument must give null, not an action that fails later. For composites a single null
    // child is enough to refuse the whole.
    const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
        {"negative duration", [] { return MoveTo::create(-1, {}); }},
        {"NaN duration", [] { return Delay::create(std::numeric_limits<float>::quiet_NaN()); }},
        {"negative jumps", [] { return JumpBy::create(1, {}, 10, -1); }},
        {"null in a sequence", [] { return Sequence::create(Delay::create(1), nullptr); }},
        {"null in a spawn",
         [] {
             return Spawn::create({Delay::create(1), nullptr});
         }},
        {"null repeated", [] { return Repeat::create(nullptr, 2); }},
        {"null repeated forever", [] { return RepeatForever::create(nullptr); }},
        {"empty function", [] { return CallFunction::create(std::function<void()>()); }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(build(), nullptr);
    }
    const auto lines = traced("log");
    // One line per refused action, no more and no fewer: the valid Delay children built along the
    // way must not log anything.
    EXPECT_EQ(lines.size(), cases.size());
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("ACTION: ", 0), 0u) << line;
}

}  // namespace
