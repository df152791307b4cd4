// Eases: each curve's value at fixed fractions (constants worked out from the formulas by
// hand), pinned ends, and what an eased action does to its node.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/action/Ease.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

struct CurveCase {
    const char* name;
    EaseCurve curve;
    float parameter;
    float at25, at50, at75;  // curve(0.25), curve(0.5), curve(0.75)
};

// Back: s = 1.70158, in(t) = t²((s+1)t − s); in-out uses s·1.525 on each half.
// Elastic, period p: in(t) = −2^(10(t−1))·sin((t − 1 − p/4)·2π/p); e.g. in(0.5) with p = 0.3
// is −2^−5·sin(−23π/6) = −1/64.
// Bounce out: 7.5625·t² on [0, 1/2.75), then hops with tops 0.75, 0.9375, 0.984375.
const CurveCase kCurves[] = {
    {"linear", EaseCurve::Linear, 0, 0.25f, 0.5f, 0.75f},
    {"in, rate 2", EaseCurve::PowerIn, 2, 0.0625f, 0.25f, 0.5625f},
    {"in, rate 3", EaseCurve::PowerIn, 3, 0.015625f, 0.125f, 0.421875f},
    {"out, rate 2", EaseCurve::PowerOut, 2, 0.4375f, 0.75f, 0.9375f},
    {"in-out, rate 2", EaseCurve::PowerInOut, 2, 0.125f, 0.5f, 0.875f},
    {"in-out, rate 3", EaseCurve::PowerInOut, 3, 0.0625f, 0.5f, 0.9375f},
    {"back in", EaseCurve::BackIn, 0, -0.0641366f, -0.0876975f, 0.1825903f},
    {"back out", EaseCurve::BackOut, 0, 0.8174097f, 1.0876975f, 1.0641366f},
    {"back in-out", EaseCurve::BackInOut, 0, -0.0996818f, 0.5f, 1.0996818f},
    {"elastic in", EaseCurve::ElasticIn, 0.3f, -0.0055243f, -0.015625f, 0.0883883f},
    {"elastic out", EaseCurve::ElasticOut, 0.3f, 0.9116117f, 1.015625f, 1.0055243f},
    {"elastic out, period 0.5", EaseCurve::ElasticOut, 0.5f, 1.1767767f, 0.96875f, 1.0055243f},
    {"elastic in-out", EaseCurve::ElasticInOut, 0.3f, -0.0078125f, 0.5f, 1.0078125f},
    {"bounce in", EaseCurve::BounceIn, 0, 0.0273438f, 0.234375f, 0.5273438f},
    {"bounce out", EaseCurve::BounceOut, 0, 0.4726562f, 0.765625f, 0.9726562f},
    {"bounce in-out", EaseCurve::BounceInOut, 0, 0.1171875f, 0.5f, 0.8828125f},
};

TEST(EaseCurves, MatchTheFormulasAtQuarterPoints) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(easeValue(c.curve, 0.25f, c.parameter), c.at25, 1e-6);
        EXPECT_NEAR(easeValue(c.curve, 0.5f, c.parameter), c.at50, 1e-6);
        EXPECT_NEAR(easeValue(c.curve, 0.75f, c.parameter), c.at75, 1e-6);
    }
}

// The raw elastic formulas give −2^−10 at 0 and 1 + 2^−10 at 1; an eased action must still
// start and end exactly where the plain one does.
TEST(EaseCurves, StartAtExactlyZeroAndEndAtExactlyOne) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(easeValue(c.curve, 0, c.parameter), 0.0f);
        EXPECT_EQ(easeValue(c.curve, 1, c.parameter), 1.0f);
    }
}

class EaseActionTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = runningNode();
    }
    Node* node = nullptr;
};

TEST_F(EaseActionTest, LinearLeavesTheTimingOfTheWrappedActionAlone) {
    node->runAction(Ease::create(EaseCurve::Linear, MoveTo::create(1, {60, 0})));
    Node* plain = Node::create();
    node->parent()->addChild(plain);
    plain->runAction(MoveTo::create(1, {60, 0}));
    for (int frame = 0; frame <= 60; ++frame) {
        frames(1);
        ASSERT_EQ(node->position(), plain->position()) << "frame " << frame;
    }
    EXPECT_EQ(node->position(), Point(60, 0));
}

TEST_F(EaseActionTest, OvershootCarriesTheNodePastItsTargetAndBackExactly) {
    node->runAction(Ease::create(EaseCurve::BackOut, MoveTo::create(1, {100, 0})));
    float furthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        furthest = std::max(furthest, node->position().x);
    }
    EXPECT_NEAR(furthest, 110.0f, 0.5f);  // back-out peaks about 10 % past the end
    frames(1);
    EXPECT_EQ(node->position(), Point(100, 0));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(EaseActionTest, BackInDipsBehindTheStartFirst) {
    node->setPosition(50, 0);
    node->runAction(Ease::create(EaseCurve::BackIn, MoveBy::create(1, {100, 0})));
    frames(31);  // t = 0.5
    EXPECT_NEAR(node->position().x, 50 - 8.76975f, 1e-3);
}

TEST_F(EaseActionTest, EasesASequenceByItsWholeDuration) {
    auto* steps = Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}));
    node->runAction(Ease::create(EaseCurve::PowerIn, steps, 2));
    frames(31);  // t = 0.5, eased to 0.25: halfway through the first move
    EXPECT_NEAR(node->position().x, 5, 1e-3);
    EXPECT_EQ(node->position().y, 0);
    frames(30);
    EXPECT_EQ(node->position(), Point(10, 10));
}

TEST_F(EaseActionTest, ElasticTakesTheDefaultPeriodAndBadParametersAreRefused) {
    EXPECT_EQ(Ease::create(EaseCurve::ElasticOut, IntervalAction::create(1))->parameter(),
              kDefaultElasticPeriod);
    EXPECT_EQ(Ease::create(EaseCurve::PowerIn, IntervalAction::create(1)), nullptr);  // no rate
    EXPECT_EQ(Ease::create(EaseCurve::PowerOut, IntervalAction::create(1), 0), nullptr);
    EXPECT_EQ(Ease::create(EaseCurve::ElasticIn, IntervalAction::create(1), -0.3f), nullptr);
    EXPECT_EQ(Ease::create(EaseCurve::BackIn, nullptr), nullptr);
}

}  // namespace
