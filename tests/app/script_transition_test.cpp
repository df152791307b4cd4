// The script's transition and effect lines: how they read, and how the player hands them to
// the game's hooks, with a kind outside the engine's kinds or a name of no effect traced and
// changing nothing.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HeadlessHooks.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "engine/scene/SceneTransition.h"
#include "support/EngineTest.h"

namespace {

// The reader checks only that the kind is a whole number, so 34 and -1 pass here and are refused
// at play. The seconds stay as written instead of being turned into frames, and 0 is allowed.
TEST(ScriptTransition, ReadsAKindAndSeconds) {
    const Script script =
        parseScript("transition 0 1.0\ntransition 34 0\ntransition -1 2.5", "t.script");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].verb, ScriptVerb::Transition);
    EXPECT_EQ(script.commands[0].transitionKind, 0);
    EXPECT_EQ(script.commands[0].seconds, 1.0);
    EXPECT_EQ(script.commands[1].transitionKind, 34) << "read as written; the player judges it";
    EXPECT_EQ(script.commands[2].transitionKind, -1);
    EXPECT_EQ(script.commands[2].seconds, 2.5);
}

// Seconds follow the same 0 to 86400 range as in a wait line, with the command's own name in the
// message.
TEST(ScriptTransition, AMalformedLineRejectsTheScript) {
    const std::pair<const char*, const char*> cases[] = {
        {"transition x 1", "script t.script:1: transition: kind \"x\" is not a whole number"},
        {"transition 1.5 1", "script t.script:1: transition: kind \"1.5\" is not a whole number"},
        {"transition 3 -1", "script t.script:1: transition: \"-1\" seconds is outside 0 to 86400"},
        {"transition 3 nan", "script t.script:1: transition: \"nan\" is not a number"},
        {"transition 3 1e9",
         "script t.script:1: transition: \"1e9\" seconds is outside 0 to 86400"},
        {"transition 3", "script t.script:1: missing argument: expected \"transition KIND S\""},
        {"transition 3 1 2", "script t.script:1: extra argument: expected \"transition KIND S\""},
        {"effect Waves3D -2", "script t.script:1: effect: \"-2\" seconds is outside 0 to 86400"},
        {"effect Waves3D", "script t.script:1: missing argument: expected \"effect NAME S\""},
    };
    for (const auto& [line, message] : cases) {
        const Script script = parseScript(line, "t.script");
        EXPECT_EQ(script.error, message) << line;
        EXPECT_TRUE(script.commands.empty());
    }
}

// The hooks belong to the fixture, so a test sets them before play and they stay in place over
// several plays.
class ScriptTransitionPlay : public enginetest::EngineTest {
protected:
    PlayResult play(const std::string& text) {
        const Script script = parseScript(text, "t.script");
        EXPECT_TRUE(script.ok()) << script.error;
        // Each call makes a new player, so nothing but the hooks and the director carries over
        // from one play to the next.
        return ScriptPlayer(hooks).play(script);
    }
    HeadlessHooks hooks;
};

TEST_F(ScriptTransitionPlay, AKindGoesToTheGamesHookAndNoFrameRuns) {
    std::vector<std::pair<int, double>> asked;
    // The lambda refers to a local of this test, so it must not be called once the test body has
    // ended.
    hooks.transition = [&](int kind, double seconds) {
        asked.emplace_back(kind, seconds);
        return true;
    };
    runScene();
    // Taken after the scene is running, so that only frames run by the play itself could change
    // the count.
    const uint64_t before = director().frameCount();
    EXPECT_EQ(play("transition 33 0.25\ntransition 0 1").end, PlayEnd::Finished);
    // 33 is the highest kind and must still reach the hook; the order and the seconds must arrive
    // unchanged.
    EXPECT_EQ(asked, (std::vector<std::pair<int, double>>{{33, 0.25}, {0, 1.0}}));
    EXPECT_EQ(director().frameCount(), before);
    EXPECT_TRUE(traced("transition").empty());
}

// The player checks the range before it calls the hook. 99999999999 does not fit a 32-bit int, so
// it must not be narrowed first: wrapped, it would be traced as 1215752191.
TEST_F(ScriptTransitionPlay, AKindOutsideTheKindsIsTracedAndChangesNothing) {
    bool called = false;
    // Assigns and returns true, so a wrong call would be recorded and also count as accepted.
    hooks.transition = [&](int, double) { return called = true; };
    runScene("Home");
    EXPECT_EQ(play("transition 34 1\ntransition -1 0.5\ntransition 99999999999 1").end,
              PlayEnd::Finished);
    EXPECT_FALSE(called);
    EXPECT_EQ(traced("transition"),
              (std::vector<std::string>{"34 1: no such kind (0 to 33); nothing changes",
                                        "-1 0.5: no such kind (0 to 33); nothing changes",
                                        "99999999999 1: no such kind (0 to 33); nothing changes"}));
    EXPECT_EQ(director().runningScene()->name(), "Home");
}

TEST_F(ScriptTransitionPlay, WithoutAScreenOrAHookTheRunGoesOn) {
    // A hook that returns false has changed nothing, and the player says so in the trace instead
    // of ending the run.
    hooks.transition = [](int, double) { return false; };  // no screen the game can rebuild
    EXPECT_EQ(play("transition 1 1").end, PlayEnd::Finished);
    EXPECT_EQ(traced("transition"),
              std::vector<std::string>{"1 1: no screen to present again; nothing changes"});
    // A missing hook is a case of its own: the player writes a log line and still finishes the
    // script.
    hooks.transition = nullptr;
    EXPECT_EQ(play("transition 1 1").end, PlayEnd::Finished);
    EXPECT_EQ(traced("log"), std::vector<std::string>{"RUNNER: transition needs the game's hook"});
}

// Unlike a kind, an effect's name is not checked before the hook is called; the hook's false is
// what marks it unknown.
TEST_F(ScriptTransitionPlay, AnEffectGoesToTheGamesHookAndAnUnknownNameIsTraced) {
    std::vector<std::pair<std::string, double>> asked;
    hooks.effect = [&](const std::string& name, double seconds) {
        asked.emplace_back(name, seconds);
        return name == "Lens3D";
    };
    runScene();
    const uint64_t before = director().frameCount();
    EXPECT_EQ(play("effect Lens3D 2\neffect Lens\x1b 0.5").end, PlayEnd::Finished);
    // The hook gets the name with its raw escape byte; only the traced text has it escaped.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, double>>{{"Lens3D", 2.0},
                                                                   {"Lens\x1b", 0.5}}));
    EXPECT_EQ(director().frameCount(), before);
    EXPECT_EQ(traced("effect"),
              std::vector<std::string>{"Lens\\x1b 0.5: no such grid effect; nothing changes"});
}

// The transition lasts 1 second, or 60 frames, and nodes runs after 10, so the change is still
// under way. The button must be found although the scene that replaced the old one is the
// transition, not the scene holding the button.
TEST_F(ScriptTransitionPlay, NamesAreLookedUpInTheSceneATransitionLeadsTo) {
    hooks.transition = [](int kind, double seconds) {
        engine::Scene* next = engine::Scene::create();
        engine::Node* button = engine::Node::create();
        button->setName("Play_Button");
        button->setContentSize({10, 10});
        next->addChild(button);
        engine::Director::instance().replaceScene(engine::SceneTransition::create(
            static_cast<engine::TransitionKind>(kind), static_cast<float>(seconds), next));
        return true;
    };
    runScene();
    EXPECT_EQ(play("transition 9 1\nframes 10\nnodes").end, PlayEnd::Finished);
    // Stops here if the count is wrong, since front() below needs an entry.
    ASSERT_EQ(traced("node").size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // space after the name rules out a longer name, and the rest of the line is left unchecked.
    EXPECT_EQ(traced("node").front().rfind("Play_Button ", 0), 0u);
}

}  // namespace
