// When actions run and end: the first step shows the start, an action of d seconds ends
// d·60 frames later, sequences and repeats hand leftover time on within the frame, and
// instant actions run exactly once wherever they sit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/CallFunction.h"
#include "engine/action/Delay.h"
#include "engine/action/Move.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

class ActionTimingTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = runningNode();
    }

    // Runs action on the node; frame numbers in calls count from its first step (frame 0).
    void run(Action* action) {
        firstFrame = director().frameCount() + 1;
        node->runAction(action);
    }
    int frameNow() const {
        return static_cast<int>(Director::instance().frameCount() - firstFrame);
    }

    // An instant action that notes its name and the frame it ran in.
    CallFunction* note(const std::string& name) {
        return CallFunction::create(
            [this, name] { calls.push_back(name + "@" + std::to_string(frameNow())); });
    }

    // Frames until the node has no action left (the frame that ends it included).
    int framesUntilDone(int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (node->runningActionCount() == 0) return n;
        }
        return -1;
    }

    Node* node = nullptr;
    uint64_t firstFrame = 0;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(ActionTimingTest, AnIntervalActionEndsItsDurationAfterItsFirstStep) {
    struct Case {
        float duration;
        int steps;  // frames with a step, the first one (elapsed 0) included
    };
    const Case cases[] = {{0, 1}, {1.0f / 60, 2}, {0.5f, 31}, {1, 61}, {2.5f, 151}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        node->setPosition(0, 0);
        run(MoveTo::create(c.duration, {60, 0}));
        EXPECT_EQ(framesUntilDone(), c.steps);
        EXPECT_EQ(node->position(), Point(60, 0));
    }
}

TEST_F(ActionTimingTest, TheFirstStepShowsTheStartState) {
    run(MoveTo::create(1, {60, 0}));
    frames(1);
    EXPECT_EQ(node->position(), Point(0, 0));
    frames(30);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
}

// Each delay of 0.025 s ends mid-frame; without the leftover time the chain would slip a
// frame at every link.
TEST_F(ActionTimingTest, ASequenceHandsLeftoverTimeToTheNextStepInTheSameFrame) {
    run(Sequence::create({note("start"), Delay::create(0.025f), note("a"), Delay::create(0.025f),
                          note("b"), Delay::create(0.025f), note("c")}));
    frames(10);
    EXPECT_EQ(calls, (Calls{"start@0", "a@2", "b@3", "c@5"}));
}

TEST_F(ActionTimingTest, AMoveAfterAMidFrameEndGetsThatFramesRemainder) {
    run(Sequence::create(Delay::create(0.025f), MoveBy::create(1, {60, 0})));
    frames(3);  // frame 2: 1/120 s into the move
    EXPECT_NEAR(node->position().x, 0.5f, 1e-3);
    EXPECT_EQ(framesUntilDone(), 60);  // ends at 1.025 s, in frame 62
    EXPECT_EQ(node->position(), Point(60, 0));
}

TEST_F(ActionTimingTest, RepetitionsHandLeftoverTimeOn) {
    auto once = [this] { return Sequence::create(Delay::create(0.025f), note("tick")); };
    run(Repeat::create(once(), 4));
    frames(10);
    EXPECT_EQ(calls, (Calls{"tick@2", "tick@3", "tick@5", "tick@6"}));

    calls.clear();
    node->stopAllActions();
    run(RepeatForever::create(once()));
    frames(7);
    EXPECT_EQ(calls, (Calls{"tick@2", "tick@3", "tick@5", "tick@6"}));
}

TEST_F(ActionTimingTest, InstantActionsRunExactlyOnceWhereverTheySit) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> build;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"alone", [&] { return Sequence::create({note("a")}); }, {"a@0"}},
        {"back to back",
         [&] {
             return Sequence::create({note("a"), note("b"), note("c")});
         },
         {"a@0", "b@0", "c@0"}},
        {"around a delay",
         [&] {
             return Sequence::create({note("a"), Delay::create(0.1f), note("b")});
         },
         {"a@0", "b@6"}},
        {"between delays",
         [&] {
             return Sequence::create({Delay::create(0.1f), note("a"), note("b"),
                                      Delay::create(0.1f), note("c"), note("d")});
         },
         {"a@6", "b@6", "c@12", "d@12"}},
        {"nested",
         [&] { return Sequence::create(Sequence::create({note("a")}), note("b")); },
         {"a@0", "b@0"}},
        {"repeated back to back",
         [&] { return Repeat::create(Sequence::create(note("a"), note("b")), 3); },
         {"a@0", "b@0", "a@0", "b@0", "a@0", "b@0"}},
        {"repeated around a delay",
         [&] {
             return Repeat::create(Sequence::create({note("a"), Delay::create(0.1f), note("b")}),
                                   2);
         },
         {"a@0", "b@6", "a@6", "b@12"}},
        {"spawned",
         [&] {
             return Spawn::create({note("a"), Delay::create(0.1f), note("b")});
         },
         {"a@0", "b@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        run(c.build());
        frames(30);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

TEST_F(ActionTimingTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    struct Case {
        uint32_t times;
        int steps;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 7}, Case{3, 19}}) {
        SCOPED_TRACE(c.times);
        node->setPosition(0, 0);
        run(Repeat::create(MoveBy::create(0.1f, {10, 0}), c.times));
        EXPECT_EQ(framesUntilDone(), c.steps);
        EXPECT_EQ(node->position(), Point(10.0f * c.times, 0));
    }
}

TEST_F(ActionTimingTest, RepeatForeverRunsUntilStoppedAndAZeroLengthOneOncePerFrame) {
    run(RepeatForever::create(MoveBy::create(0.1f, {10, 0})));
    frames(61);  // ten whole repetitions
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 1u);
    node->stopAllActions();

    run(RepeatForever::create(note("tick")));
    frames(3);
    EXPECT_EQ(calls, (Calls{"tick@0", "tick@1", "tick@2"}));
}

TEST_F(ActionTimingTest, AnActionRunFromACallbackStartsInTheSameFrame) {
    Node* other = Node::create();
    node->parent()->addChild(other);
    run(Sequence::create(
        Delay::create(0.1f), CallFunction::create([&] {
            other->runAction(Sequence::create(note("first step"), MoveBy::create(0.1f, {5, 0})));
        })));
    frames(20);
    EXPECT_EQ(calls, (Calls{"first step@6"}));
    EXPECT_EQ(other->position(), Point(5, 0));
}

}  // namespace
