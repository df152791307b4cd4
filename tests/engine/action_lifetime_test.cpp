// Who keeps what alive: callbacks that stop their own node's actions or remove the node,
// call-function receivers, and composites letting go of their children.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/CallFunction.h"
#include "engine/action/Delay.h"
#include "engine/action/Ease.h"
#include "engine/action/Move.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "support/EngineTest.h"

namespace {
using namespace engine;

// Raised by the destructors below. A test reads them to learn that an object is gone without
// touching the object itself.
int nodesDestroyed = 0;
int actionsDestroyed = 0;
int receiversDestroyed = 0;

struct CountedNode : Node {
    ~CountedNode() override { ++nodesDestroyed; }
    void tick() { ++ticks; }
    int ticks = 0;
};

// Adds nothing but the count, so it passes time like a delay while its destruction can be
// observed.
struct CountedDelay : IntervalAction {
    ~CountedDelay() override { ++actionsDestroyed; }
};

IntervalAction* countedDelay(float duration) {
    return makeAutoreleased<CountedDelay>(duration);
}

// Split from Receiver so that a member function of a base class can be passed together with a
// pointer to the derived object.
struct BaseReceiver : Ref {
    void fromBase() { calls.push_back("base"); }
    std::vector<std::string> calls;
};

struct Receiver : BaseReceiver {
    ~Receiver() override { ++receiversDestroyed; }
    bool init() { return true; }
    void plain() { calls.push_back("plain"); }
    void withNode(Node* node) { calls.push_back("node " + node->name()); }
    // The data pointer is untyped, so the caller must pass a std::string that is still alive when
    // the action runs.
    void withData(Node* node, void* data) {
        calls.push_back("node " + node->name() + " data " + *static_cast<std::string*>(data));
    }
};

class ActionLifetimeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base class has set up and before this test creates anything, so
        // objects from earlier tests do not enter the counts.
        nodesDestroyed = actionsDestroyed = receiversDestroyed = 0;
        scene = runScene();
    }
    CountedNode* addNode() {
        auto* node = makeAutoreleased<CountedNode>();
        if (!node) return nullptr;
        node->setName("patient");
        scene->addChild(node);
        return node;
    }
    // An instant action that records its name; a name missing from calls means the step was never
    // reached.
    CallFunction* note(const std::string& name) {
        return CallFunction::create([this, name] { calls.push_back(name); });
    }

    Scene* scene = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ActionLifetimeTest, StoppingFromACallbackEndsTheActionAtOnce) {
    struct Case {
        const char* name;
        // Builds the action; `stop` is the callback that stops the node's actions.
        std::function<Action*(CallFunction* stop)> build;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"in a sequence",
         [&](CallFunction* stop) {
             // Only "a" comes before the stop. Neither the instant note nor the move behind it may
             // run, although the sequence would hand them the rest of the same frame.
             return Sequence::create(
                 {note("a"), Delay::create(0.05f), stop, note("b"), MoveBy::create(0.1f, {10, 0})});
         },
         {"a"}},
        {"in a spawn",
         [&](CallFunction* stop) {
             // The stop is the first child, so its siblings must be skipped within the very step
             // that started them.
             return Spawn::create({stop, note("b"), MoveBy::create(0.1f, {10, 0})});
         },
         {}},
        {"in a repeat",
         [&](CallFunction* stop) {
             // Stopping has to end the repetitions too: a second round would record another "a".
             return Repeat::create(
                 Sequence::create({note("a"), Delay::create(0.05f), stop, note("b")}), 3);
         },
         {"a"}},
        {"in a repeat forever",
         [&](CallFunction* stop) {
             return RepeatForever::create(
                 Sequence::create({Delay::create(0.05f), stop, note("b")}));
         },
         {}},
        {"in an eased sequence",
         [&](CallFunction* stop) {
             // The wrapper stands between the node and the sequence, so the stop has to take
             // effect through it.
             return Ease::create(
                 EaseCurve::Linear,
                 Sequence::create({Delay::create(0.05f), stop, MoveBy::create(0.1f, {10, 0})}));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        CountedNode* node = addNode();
        // A second, independent action along y. The action under test moves only along x, so the
        // two checks below can tell them apart.
        node->runAction(RepeatForever::create(MoveBy::create(0.1f, {0, 10})));
        // The callback holds a plain pointer to the node, which stays in the scene until the end
        // of the case.
        node->runAction(c.build(CallFunction::create([node] { node->stopAllActions(); })));
        frames(30);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(node->runningActionCount(), 0u);
        EXPECT_EQ(node->position().x, 0);  // the move after the stop never ran
        const float y = node->position().y;
        frames(10);
        EXPECT_EQ(node->position().y, y);  // the other action stopped with it
        node->removeFromParent();
    }
}

TEST_F(ActionLifetimeTest, ACallbackMayRemoveItsNodeWithCleanup) {
    CountedNode* node = addNode();
    // The callback drops the scene's hold on the node while the node's own action is still being
    // stepped, so the engine has to keep both alive until that step is over.
    node->runAction(Sequence::create(
        {Delay::create(0.05f), CallFunction::create([node] { node->removeFromParent(true); }),
         note("after removal"), MoveBy::create(0.1f, {10, 0})}));
    // The delay of 0.05 s is three frames, plus the first step at elapsed time 0.
    frames(4);
    EXPECT_EQ(nodesDestroyed, 1);  // released once the frame let go of it
    frames(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(ActionLifetimeTest, CallFunctionCallsMembersOfItsReceiver) {
    Node* node = addNode();
    auto* receiver = makeAutoreleased<Receiver>();
    std::string data = "d";
    node->runAction(Sequence::create({
        CallFunction::create(receiver, &Receiver::plain),
        CallFunction::create(receiver, &Receiver::withNode),
        CallFunction::create(receiver, &Receiver::withData, &data),
        CallFunction::create(receiver, &BaseReceiver::fromBase),
    }));
    // The finished action lets go of the receiver, so the test needs its own reference to read
    // calls afterwards.
    receiver->retain();
    frames(1);
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"plain", "node patient", "node patient data d", "base"}));
    receiver->release();
}

TEST_F(ActionLifetimeTest, TheReceiverLivesAsLongAsTheAction) {
    Node* node = addNode();
    auto* receiver = makeAutoreleased<Receiver>();
    node->runAction(
        Sequence::create(Delay::create(0.1f), CallFunction::create(receiver, &Receiver::plain)));
    // Two frames' worth of time has passed, about 0.033 s of the 0.1 s delay, so the call is still
    // waiting.
    frames(3);  // the pool has let go of the receiver; only the action holds it
    EXPECT_EQ(receiversDestroyed, 0);
    // Seven frames in all reach 6/60 = 0.1 s.
    frames(4);  // the call has run and the finished action is dropped
    EXPECT_EQ(receiversDestroyed, 1);
}

TEST_F(ActionLifetimeTest, AForeverActionCallingBackIntoItsOwnNodeIsReleasedOnReset) {
    CountedNode* node = addNode();
    // The action retains its receiver, which here is the node it runs on. A repeat-forever never
    // finishes by itself, so something else has to break that hold.
    node->runAction(RepeatForever::create(
        Sequence::create(Delay::create(0.05f), CallFunction::create(node, &CountedNode::tick))));
    frames(13);
    // Twelve frames after the first step make 0.2 s, or four rounds of 0.05 s. The node has to be
    // read before the reset, which destroys it.
    EXPECT_EQ(node->ticks, 4);
    Director::reset();
    EXPECT_EQ(nodesDestroyed, 1);
}

TEST_F(ActionLifetimeTest, CompositesReleaseTheirChildrenWhenTheyAreDone) {
    Node* node = addNode();
    // Takes 0.05 s plus the longer branch of 0.1 s, well within 30 frames. The repeat runs one and
    // the same child twice, so three delays are destroyed and not four.
    node->runAction(Sequence::create(
        countedDelay(0.05f),
        Spawn::create(countedDelay(0.1f),
                      Repeat::create(Ease::create(EaseCurve::BounceOut, countedDelay(0.02f)), 2))));
    frames(30);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(actionsDestroyed, 3);

    // Built and never run: the pool's reference was the only one.
    Spawn::create(countedDelay(1), Sequence::create(countedDelay(1), countedDelay(1)));
    // A single frame empties the pool. The composites go and release their children, which adds
    // three to the count above.
    frames(1);
    EXPECT_EQ(actionsDestroyed, 6);
}

}  // namespace
