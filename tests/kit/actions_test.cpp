// The action factories as the scenes use them: a rotate-to that turns relatively, list
// factories whose lists end at the first null, eases whose base kinds keep linear timing,
// callbacks that reach their target, and frame animations built from file names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPActions.h"
#include "kit/ORPArray.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPString.h"
#include "support/EngineTest.h"

namespace {
using engine::FiniteTimeAction;
using engine::Point;

// Runs the action each factory builds on one picture node in a running scene, then compares the
// node's state after a counted number of frames, 60 to the second. ActionTest supplies the scene
// and the node, and its play starts an action and steps the frames. The list and ease suites reuse
// that fixture with tables whose rows pair a builder lambda with the expected outcome. Input a
// factory refuses is checked through its null result and the log lines it leaves. The texture and
// sprite frame caches are singletons that outlive a test, so the fixture empties them after each
// one.
constexpr const char* kPicture = "kit_action.png";

// The node starts at (0, 0), so after a relative move its position reads directly as the distance
// travelled.
class ActionTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered before imageAdd asks for the name, so the node gets this in-memory picture.
        picture(kPicture, 20, 20);
        scene = runScene();
        node = ORPImage::imageAdd(scene, kPicture, 0, 0);
    }
    void TearDown() override {
        // The base fixture is torn down first, then the caches are emptied. Frames or pictures
        // left behind would be found under the same names by a later test.
        EngineTest::TearDown();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().reset();
    }

    // Puts an image made from its size alone in the texture cache under name, so code that looks a
    // picture up by name finds it there.
    static engine::Texture* picture(const std::string& name, int w, int h) {
        return engine::TextureCache::instance().addImage(engine::Image(w, h), name);
    }

    // Runs action on the node through `seconds` of frames; its first step comes at elapsed 0.
    void play(engine::Action* action, double seconds) {
        // A fatal assertion leaves only play: after a null action the calling test goes on to its
        // own checks.
        ASSERT_NE(action, nullptr);
        node->applyAction(action);
        // Adding 0.5 rounds to the nearest frame, and the last 1 is the step at elapsed 0. For 0.2
        // s that is 12 + 1 = 13 frames; for 0 s one frame still runs, enough for an instant
        // action.
        frames(static_cast<int>(seconds * 60 + 0.5) + 1);
    }

    engine::Scene* scene = nullptr;
    ORPImage* node = nullptr;
};

TEST_F(ActionTest, RotateToTurnsByItsAngleFromWhereTheNodeIs) {
    node->applyRotation(30);
    play(ORPRotateTo::applyRotate(0.2f, 10), 0.2);
    play(ORPRotateTo::applyRotate(0.2f, 10), 0.2);
    // 30 + 10 + 10 = 50. A turn to an absolute angle would have stopped at 10.
    EXPECT_FLOAT_EQ(node->fetchRotation(), 50);

    // The game's wobble: +10, -20, +10 comes back to the start.
    play(ORPSequence::applySequence(ORPRotateTo::applyRotate(0.1f, 10),
                                    ORPRotateTo::applyRotate(0.1f, -20),
                                    ORPRotateTo::applyRotate(0.1f, 10), nullptr),
         0.3);
    // 50 + 10 - 20 + 10 is 50 again, where absolute turns would end on 10.
    EXPECT_FLOAT_EQ(node->fetchRotation(), 50);
}

// Each list shape of the sequence and spawn factories, with what it must contain.
struct ListCase {
    const char* name;
    bool spawn;
    // Builds the action from a move by (1, 0), a turn by 10 degrees and a scale to 2.
    FiniteTimeAction* (*build)(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c);
    const char* ran;  // which of a, b and c the list holds
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class ListTest : public ActionTest, public ::testing::WithParamInterface<ListCase> {};

// Each part changes a property of its own, so the end state spells out which parts ran. For
// "sequence null inside" the node has moved but has neither turned nor scaled, which gives "a".
TEST_P(ListTest, ListEndsAtItsLastActionOrFirstNull) {
    const ListCase c = GetParam();
    FiniteTimeAction* action =
        c.build(ORPMoveBy::applyMove(0.1f, 1, 0), ORPRotateBy::applyRotate(0.1f, 10),
                ORPScaleTo::applyScale(0.1f, 2));
    // The longest list, three parts of 0.1 s in sequence, needs 0.3 s. The spare time makes sure
    // that whatever the list holds has finished, so the run count below must be 0.
    play(action, 0.5);
    std::string ran;
    // Exact comparison suits only finished actions; partway through, these values would lie
    // between start and end.
    if (node->fetchPositionX() == 1) ran += "a";
    if (node->fetchRotation() == 10) ran += "b";
    if (node->fetchScale() == 2) ran += "c";
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(node->fetchRunAction(), 0);
}

// The lambdas spell out their return type because a lambda converts to the row's function pointer
// only if the types match exactly. In the rows of two, "ab" is the whole list; in "spawn null
// inside" the same "ab" means that c, behind the null, was cut off.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ListTest,
    ::testing::Values(
        ListCase{"sequence of two", false,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction*)
                     -> FiniteTimeAction* { return ORPSequence::applyWithTwoActions(a, b); },
                 "ab"},
        ListCase{"sequence terminated", false,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c)
                     -> FiniteTimeAction* { return ORPSequence::applySequence(a, b, c, nullptr); },
                 "abc"},
        ListCase{"sequence unterminated", false,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c)
                     -> FiniteTimeAction* { return ORPSequence::applySequence(a, b, c); },
                 "abc"},
        ListCase{"sequence null inside", false,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c)
                     -> FiniteTimeAction* { return ORPSequence::applySequence(a, nullptr, b, c); },
                 "a"},
        ListCase{
            "sequence variable list", false,
            [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) -> FiniteTimeAction* {
                // The first action stands apart from the rest, and the null closing the braces
                // ends the list instead of counting as an element.
                return ORPSequence::applyWithVariableList(a, {b, c, nullptr});
            },
            "abc"},
        ListCase{
            "sequence array", false,
            [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) -> FiniteTimeAction* {
                // The null here ends the arguments of setObjects, so the array holds just the
                // three actions.
                return ORPSequence::applyWithArray(ORPArray::setObjects(a, b, c, nullptr));
            },
            "abc"},
        ListCase{"spawn of two", true,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction*)
                     -> FiniteTimeAction* { return ORPSpawn::applyWithTwoActions(a, b); },
                 "ab"},
        ListCase{"spawn terminated", true,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c)
                     -> FiniteTimeAction* { return ORPSpawn::applySpawn(a, b, c, nullptr); },
                 "abc"},
        ListCase{"spawn null inside", true,
                 [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c)
                     -> FiniteTimeAction* { return ORPSpawn::applySpawn(a, b, nullptr, c); },
                 "ab"},
        ListCase{
            "spawn variable list", true,
            [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) -> FiniteTimeAction* {
                // Without a closing null, the end of the braces ends the list.
                return ORPSpawn::applyWithVariableList(a, {b, c});
            },
            "abc"},
        ListCase{
            "spawn array", true,
            [](FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) -> FiniteTimeAction* {
                // No closing null here either: setObjects takes all three arguments and stops at
                // the last.
                return ORPSpawn::applyWithArray(ORPArray::setObjects(a, b, c));
            },
            "abc"}));

TEST_F(ActionTest, SequenceLastsTheSumAndSpawnTheLongest) {
    // Neither action is applied to the node; the duration is already settled when the factory
    // returns.
    auto* sequence = ORPSequence::applySequence(ORPDelayTime::applyDelayTime(0.2f),
                                                ORPMoveBy::applyMove(0.3f, 1, 0), nullptr);
    auto* spawn = ORPSpawn::applySpawn(ORPDelayTime::applyDelayTime(0.2f),
                                       ORPMoveBy::applyMove(0.3f, 1, 0), nullptr);
    // One after the other: 0.2 + 0.3.
    EXPECT_FLOAT_EQ(sequence->duration(), 0.5f);
    // Side by side, so the longer of 0.2 and 0.3 counts.
    EXPECT_FLOAT_EQ(spawn->duration(), 0.3f);
}

TEST_F(ActionTest, ArrayHoldingSomethingElseGivesNoAction) {
    // Element 0 is a valid move and element 1 is not an action. The whole array is refused, not
    // shortened to its valid part, and the log names index 1.
    ORPArray* mixed = ORPArray::setObjects(ORPMoveBy::applyMove(0.1f, 1, 0),
                                           ORPString::stringWithFormat("not an action"));
    EXPECT_EQ(ORPSequence::applyWithArray(mixed), nullptr);
    EXPECT_EQ(ORPSpawn::applyWithArray(mixed), nullptr);
    EXPECT_EQ(ORPSequence::applyWithArray(nullptr), nullptr);
    // Compares the complete log in call order, so an extra or missing message fails as well.
    EXPECT_EQ(traced("log"),
              (std::vector<std::string>{"ORPSequence: array element 1 is not a finite action",
                                        "ORPSpawn: array element 1 is not a finite action",
                                        "ORPSequence: no array of actions"}));
}

// Halfway through a 1 s move of 100 points, per ease: the base bounce and elastic eases apply
// no curve of their own.
struct EaseCase {
    const char* name;
    // The table's lambdas deduce their return type, so a factory must return exactly engine::Ease*
    // for its lambda to convert to this pointer.
    engine::Ease* (*ease)(engine::IntervalAction*);
    // True expects x at 50 at half time; false expects it more than 1 point away from 50.
    bool linear;
};

void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << c.name;
}

class EaseTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, BaseEasesKeepLinearTimingAndAllEndOnTheTarget) {
    const EaseCase c = GetParam();
    engine::Ease* ease = c.ease(ORPMoveBy::applyMove(1, 100, 0));
    ASSERT_NE(ease, nullptr);
    // Applied directly, since play would step to one end time and this test also looks at the
    // middle.
    node->applyAction(ease);
    // 31 frames are 30 / 60 = 0.5 s played, half of the move.
    frames(31);  // the first step is at elapsed 0
    if (c.linear) {
        EXPECT_NEAR(node->fetchPositionX(), 50, 1e-3);
    } else {
        // Some eases lag behind the linear position and others run ahead of it, so the distance
        // counts and not its sign.
        EXPECT_GT(std::abs(node->fetchPositionX() - 50), 1);
    }
    // 61 frames in all, exactly 1 s. Whatever the curve did on the way, the move must end on its
    // full 100 points.
    frames(30);
    EXPECT_FLOAT_EQ(node->fetchPositionX(), 100);
}

// "elastic with period" is linear too: passing a period to the base kind does not give it a curve.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EaseTest,
    ::testing::Values(
        EaseCase{"bounce",
                 [](engine::IntervalAction* a) { return ORPEaseBounce::applyEaseBounce(a); }, true},
        EaseCase{"elastic",
                 [](engine::IntervalAction* a) { return ORPEaseElastic::applyEaseElastic(a); },
                 true},
        EaseCase{
            "elastic with period",
            [](engine::IntervalAction* a) { return ORPEaseElastic::applyEaseElastic(a, 0.5f); },
            true},
        EaseCase{"bounce out",
                 [](engine::IntervalAction* a) { return ORPEaseBounceOut::applyEaseBounceOut(a); },
                 false},
        EaseCase{"bounce in",
                 [](engine::IntervalAction* a) { return ORPEaseBounceIn::applyEaseBounceIn(a); },
                 false},
        EaseCase{"back in", [](engine::IntervalAction* a) { return ORPEaseBackIn::applyAction(a); },
                 false},
        EaseCase{"back out",
                 [](engine::IntervalAction* a) { return ORPEaseBackOut::applyAction(a); }, false},
        EaseCase{"elastic out",
                 [](engine::IntervalAction* a) { return ORPEaseElasticOut::applyEaseElastic(a); },
                 false},
        EaseCase{"power in", [](engine::IntervalAction* a) { return ORPEaseIn::applyEaseIn(a, 3); },
                 false},
        EaseCase{"power out",
                 [](engine::IntervalAction* a) { return ORPEaseOut::applyEaseOut(a, 3); }, false}));

TEST_F(ActionTest, ElasticEasesTakeTheDefaultPeriodOrTheGivenOne) {
    // Nothing is run here; the curve and the parameter are read from the eases themselves. The
    // first call names no period and gets kDefaultElasticPeriod, the second keeps its 0.45.
    auto* a = ORPEaseElasticIn::applyEaseElastic(ORPMoveBy::applyMove(1, 1, 0));
    auto* b = ORPEaseElasticInOut::applyEaseElastic(ORPMoveBy::applyMove(1, 1, 0), 0.45f);
    EXPECT_EQ(a->curve(), engine::EaseCurve::ElasticIn);
    EXPECT_FLOAT_EQ(a->parameter(), engine::kDefaultElasticPeriod);
    EXPECT_EQ(b->curve(), engine::EaseCurve::ElasticInOut);
    EXPECT_FLOAT_EQ(b->parameter(), 0.45f);
}

TEST_F(ActionTest, FadeToTruncatesItsLevel) {
    // 127.8 must come out as 127; rounding would give 128.
    play(ORPFadeTo::applyFade(0.1f, 127.8f), 0.1);
    EXPECT_EQ(node->fetchAlpha(), 127);
    // A level above the range stops at 255 and does not wrap, which would leave 400 - 256 = 144.
    play(ORPFadeTo::applyFade(0.1f, 400), 0.1);
    EXPECT_EQ(node->fetchAlpha(), 255);
    // Starts from the 255 reached above, so ending on 0 shows a real change.
    play(ORPFadeOut::applyFadeOut(0.1f), 0.1);
    EXPECT_EQ(node->fetchAlpha(), 0);
}

TEST_F(ActionTest, HideShowAndRepeatsRunOnTheNode) {
    play(ORPHide::create(), 0);
    EXPECT_TRUE(node->fetchHidden());
    play(ORPShow::create(), 0);
    EXPECT_FALSE(node->fetchHidden());

    // Three rounds of 5 points take 0.3 s and end on 15. The 0.2 s left over would let a fourth
    // round show as 20.
    play(ORPRepeat::applyRepeat(ORPMoveBy::applyMove(0.1f, 5, 0), 3), 0.5);
    EXPECT_FLOAT_EQ(node->fetchPositionX(), 15);
    // Moves along y for about ten rounds and must still be counted as running afterwards.
    play(ORPRepeatForever::applyRepeatForever(ORPMoveBy::applyMove(0.1f, 0, 1)), 1);
    EXPECT_EQ(node->fetchRunAction(), 1);
}

TEST_F(ActionTest, EmptyActionsAreDoneAtOnceOrAfterTheirTime) {
    engine::Action* empty = ORPAction::create();
    ASSERT_NE(empty, nullptr);
    // One frame is enough for an action without content to finish and leave the node.
    play(empty, 0);
    EXPECT_EQ(node->fetchRunAction(), 0);

    // Checked by its duration alone, without being applied to the node.
    engine::IntervalAction* wait = ORPActionInterval::applyActionInterval(0.5f);
    EXPECT_FLOAT_EQ(wait->duration(), 0.5f);
}

TEST_F(ActionTest, JumpsLandOnTheirEnd) {
    // Two hops of height 20 along x: y is back at 0 once the last hop lands.
    play(ORPJumpBy::applyJump(0.5f, 30, 0, 20, 2), 0.5);
    EXPECT_EQ(node->fetchPosition(), Point(30, 0));
    // Starts from (30, 0), where the jump above landed, but the end is absolute: (5, 6) wherever
    // the node was.
    play(ORPJumpTo::applyJump(0.5f, 5, 6, 20, 1), 0.5);
    EXPECT_EQ(node->fetchPosition(), Point(5, 6));
}

// A receiver for the call-function factories, counting what reaches it.
struct Receiver : engine::Node {
    // Takes no argument, so a word is recorded to show that the call arrived and how often.
    void plain() { calls.push_back("plain"); }
    void withNode(engine::Node* n) { nodes.push_back(n); }
    void withData(engine::Node* n, void* d) {
        nodes.push_back(n);
        data.push_back(d);
    }
    // An object of another type, or null, makes the cast yield null and is recorded as "not a
    // string", so the test fails on a readable value.
    void withObject(engine::Ref* o) {
        const auto* text = dynamic_cast<ORPString*>(o);
        objects.push_back(text ? text->fetchstring() : "not a string");
    }
    std::vector<std::string> calls;
    // Filled by both withNode and withData, so a run that calls each once leaves two entries.
    std::vector<engine::Node*> nodes;
    std::vector<void*> data;
    std::vector<std::string> objects;
};

TEST_F(ActionTest, CallFunctionsReachTheirTargetWithWhatTheyPromise) {
    // The RefPtr holds a reference of the test's own, so the receiver is still there to be read
    // after the frames have run, whatever happens to the autoreleased one.
    engine::RefPtr<Receiver> receiver = engine::makeAutoreleased<Receiver>();
    // Passed by address, so it has to live until the last callback has run.
    int payload = 7;
    play(ORPSequence::applySequence(
             ORPCallFunc::create(receiver.get(), &Receiver::plain),
             ORPCallFuncN::create(receiver.get(), &Receiver::withNode),
             ORPCallFuncND::create(receiver.get(), &Receiver::withData, &payload), nullptr),
         0.1);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"plain"});
    // One entry from withNode and one from withData. Both are the node the sequence runs on, not
    // the receiver.
    EXPECT_EQ(receiver->nodes, (std::vector<engine::Node*>{node, node}));
    // Compares addresses: the data pointer must arrive as it was given.
    EXPECT_EQ(receiver->data, std::vector<void*>{&payload});
}

TEST_F(ActionTest, CallFuncOHoldsItsObjectUntilItRuns) {
    engine::RefPtr<Receiver> receiver = engine::makeAutoreleased<Receiver>();
    // Comes with a reference that the caller must give up, unlike the result of stringWithFormat,
    // which the other tests never release.
    ORPString* object = ORPString::string("kept");
    engine::CallFunction* call =
        ORPCallFuncO::create(receiver.get(), &Receiver::withObject, object);
    object->release();  // the action's reference keeps it
    // Applied only after the release, so when the callback reads the text the action's reference
    // is what the object depends on.
    node->applyAction(call);
    frames(2);
    EXPECT_EQ(receiver->objects, std::vector<std::string>{"kept"});
}

class FrameAnimationTest : public ActionTest {
protected:
    // Three frames "kit_lips_N.png" of distinct sizes, named the way the scenes name them.
    ORPArray* names() {
        auto* list = new ORPArray();  // the way the scenes make their frame lists
        // Hands the reference from new to the autorelease pool, so callers use the list without
        // releasing it.
        list->autorelease();
        for (int i = 1; i <= 3; ++i) {
            ORPString* name = ORPString::stringWithFormat("kit_lips_%d.png", i);
            // The pictures are 10, 20 and 30 wide and 10 high, so a width alone identifies the
            // frame. They must be in the cache before a factory looks the names up.
            picture(name->fetchstring(), 10 * i, 10);
            list->setObject(name);
        }
        return list;
    }
    // Returns the cached texture itself, so tests compare by identity and not by content.
    static engine::Texture* texture(const char* name) {
        return engine::TextureCache::instance().textureForKey(name);
    }
};

TEST_F(FrameAnimationTest, ShowsEachFileInTurnAndEndsOnTheLast) {
    engine::FrameAnimation* animation = ORPFrameAnimation::applyFrame(0.05f, names());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->frameCount(), 3u);
    // Three frames of 0.05 s each.
    EXPECT_FLOAT_EQ(animation->duration(), 0.15f);
    node->applyAction(animation);
    // The step at elapsed 0 already shows the first file.
    frames(1);
    EXPECT_EQ(node->texture(), texture("kit_lips_1.png"));
    // Three more frames reach 3 / 60 = 0.05 s, where the second file takes over.
    frames(3);
    EXPECT_EQ(node->texture(), texture("kit_lips_2.png"));
    // Ten frames in all are 9 / 60 = 0.15 s, the end of the animation; the last file stays on the
    // node.
    frames(6);
    EXPECT_EQ(node->texture(), texture("kit_lips_3.png"));
    // The node has taken the width of the third picture as well as its texture.
    EXPECT_EQ(node->fetchWidth(), 30);
    EXPECT_EQ(node->fetchRunAction(), 0);
}

TEST_F(FrameAnimationTest, TakesTheWholePictureNotACachedFrameOfTheSameName) {
    // Must come before the sprite frame below, which is cut from one of the textures this call
    // registers.
    ORPArray* list = names();
    // Plants a 2 by 2 piece of the third picture under the first file's name. A factory that asked
    // the sprite frame cache would show that piece, and both checks below would fail.
    engine::SpriteFrameCache::instance().addSpriteFrame(
        engine::SpriteFrame::create(texture("kit_lips_3.png"), {0, 0, 2, 2}), "kit_lips_1.png");
    node->applyAction(ORPFrameAnimation::applyFrame(0.05f, list));
    frames(1);
    EXPECT_EQ(node->texture(), texture("kit_lips_1.png"));
    EXPECT_EQ(node->textureRect(), engine::Rect(0, 0, 10, 10));
}

TEST_F(FrameAnimationTest, RefusesListsItCannotAnimate) {
    // An array with an action where a file name belongs.
    ORPArray* wrong = ORPArray::setObjects(ORPMoveBy::applyMove(1, 1, 1));
    auto* empty = new ORPArray();
    empty->autorelease();
    EXPECT_EQ(ORPFrameAnimation::applyFrame(0.05f, nullptr), nullptr);
    EXPECT_EQ(ORPFrameAnimation::applyFrame(0.05f, wrong), nullptr);
    EXPECT_EQ(ORPFrameAnimation::applyFrame(0.05f, empty), nullptr);
    // The list is valid here, so it is the frame time of 0 that is refused.
    EXPECT_EQ(ORPFrameAnimation::applyFrame(0, names()), nullptr);
    const std::vector<std::string> logs = traced("log");
    // One message for each of the four refusals. The assertion is fatal because the lines below
    // index into the list.
    ASSERT_EQ(logs.size(), 4u);
    EXPECT_EQ(logs[0], "ORPFrameAnimation: no list of frame names");
    EXPECT_EQ(logs[1], "ORPFrameAnimation: frame 0 is not a file name");
}

}  // namespace
