// The monkey's watch: each second it finds a node whose transform is not finite and a scene
// stack too deep or with an unnamed screen on top, and it sees the game end its director at
// once; it tells
// the game's guide after every frame and every second how many fingers the lines played
// have on the screen; and the watched player stops right after the line during which
// something broke.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HeadlessHooks.h"
#include "MonkeyWatch.h"
#include "MonkeyWatchedPlayer.h"
#include "Script.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {

class MonkeyWatchTest : public enginetest::EngineTest {
protected:
    // Plays the script through a watched player; the watch's report, or empty.
    std::string play(const std::string& text, MonkeyGameGuide* guide = nullptr) {
        const Script script = parseScript(text, "t.script");
        EXPECT_TRUE(script.ok()) << script.error;
        MonkeyWatch watch(guide);
        WatchedPlayer player(hooks_, watch);
        (void)player.play(script);
        linesPlayed_ = player.linesPlayed();
        return watch.broken();
    }

    engine::Scene* mainScene() {
        engine::Scene* scene = runScene("Main");
        node_ = engine::Node::create();
        node_->setName("Arm");
        scene->addChild(node_);
        return scene;
    }

    HeadlessHooks hooks_;
    engine::Node* node_ = nullptr;
    std::size_t linesPlayed_ = 0;
};

struct Fault {
    const char* name;
    std::function<void(engine::Scene& scene, engine::Node& node)> plant;
    const char* report;           // what the watch's report names
    std::size_t linesPlayed = 2;  // the fault is found in the second second
};

class MonkeyWatchFaults : public MonkeyWatchTest, public testing::WithParamInterface<Fault> {};

TEST_P(MonkeyWatchFaults, AreFoundWithinASecond) {
    engine::Scene* scene = mainScene();
    EXPECT_EQ(play("frames 120\n"), "") << "a healthy scene breaks nothing";
    GetParam().plant(*scene, *node_);
    const std::string broken = play("frames 30\nframes 30\nframes 30\n");
    EXPECT_NE(broken.find(GetParam().report), std::string::npos) << broken;
    EXPECT_EQ(linesPlayed_, GetParam().linesPlayed)
        << "the play stops after the line the fault was found in";
}

engine::Scene* namedScene(const char* name) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    return scene;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Each, MonkeyWatchFaults,
    testing::Values(Fault{"NotANumberPosition",
                          [](engine::Scene&, engine::Node& n) { n.setPosition(kNaN, 1); },
                          "the transform of Main/Arm is not finite"},
                    Fault{"InfiniteScaleDeepDown",
                          [](engine::Scene&, engine::Node& n) {
                              engine::Node* hand = engine::Node::create();
                              n.addChild(engine::Node::create());
                              n.addChild(hand);
                              hand->setScaleY(kInfinity);
                          },
                          "the transform of Main/Arm/[1] is not finite"},
                    Fault{"NotANumberRotation",
                          [](engine::Scene&, engine::Node& n) { n.setRotation(kNaN); },
                          "is not finite"},
                    Fault{"ThreeScenesDeep",
                          [](engine::Scene&, engine::Node&) {
                              engine::Director::instance().pushScene(namedScene("Over"));
                              engine::Director::instance().pushScene(namedScene("OverAgain"));
                          },
                          "the scene stack is 3 deep (Main > Over > OverAgain)"},
                    Fault{"AnUnnamedScreen",
                          [](engine::Scene&, engine::Node&) {
                              engine::Director::instance().replaceScene(engine::Scene::create());
                          },
                          "an unnamed scene is on top"},
                    // The player sees the end in the frame it happens.
                    Fault{"TheGameEnded",
                          [](engine::Scene&, engine::Node&) { engine::Director::instance().end(); },
                          "the game ended the director", 1}),
    [](const testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

// Records what the watch tells it; reports a fault when asked to.
class RecordingGuide final : public MonkeyGameGuide {
public:
    void frame(int fingersDown) override { frames.push_back(fingersDown); }
    std::string check(int fingersDown) override {
        checks.push_back(fingersDown);
        return fault;
    }
    MonkeyAims aims() override { return {}; }

    std::vector<int> frames;
    std::vector<int> checks;
    std::string fault;
};

TEST_F(MonkeyWatchTest, TellsTheGuideTheFingersTheLinesPutDown) {
    mainScene();
    RecordingGuide guide;
    EXPECT_EQ(play("down 1 10 10\n"  // frame 1: one finger
                   "down 2 20 20\n"  // frame 2: two
                   "moves 1 11 11 2 21 21\n"
                   "up 1 11 11\n"  // frame 4: one
                   "frames 56\n"   // frames 5 to 60: one, checked at 60
                   "up 2 21 21\n"  // frame 61: none
                   "tap 30 30\n"   // frames 62 to 64: a finger while it plays
                   "frames 56\n",  // checked at 120
                   &guide),
              "");
    ASSERT_EQ(guide.frames.size(), 120u);
    EXPECT_EQ(guide.frames[0], 1);
    EXPECT_EQ(guide.frames[1], 2);
    EXPECT_EQ(guide.frames[3], 1);
    EXPECT_EQ(guide.frames[59], 1);
    EXPECT_EQ(guide.frames[60], 0);
    EXPECT_EQ(guide.frames[61], 1);
    EXPECT_EQ(guide.frames[63], 1);
    EXPECT_EQ(guide.frames[64], 0);
    EXPECT_EQ(guide.checks, (std::vector<int>{1, 0}));
}

TEST_F(MonkeyWatchTest, TheGuidesFaultStopsThePlayStampedWithItsTime) {
    mainScene();
    RecordingGuide guide;
    guide.fault = "room at rest: the gear stays hidden";
    EXPECT_EQ(play("frames 59\nframes 1\nframes 100\n", &guide),
              "1.017 s: room at rest: the gear stays hidden");
    EXPECT_EQ(linesPlayed_, 2u);
}

}  // namespace
