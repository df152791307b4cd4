// The monkey end to end on an application of the test's own, with a trap in it: a finger
// down in the lower-left corner (its size drawn from the launch's random seed) turns a node's
// position into NaN. The monkey finds it, exits 3 naming it, and writes the launch's lines as
// a script that, replayed with --check and the launch's seed in a fresh run, breaks the same
// way at the same moment; with --keep-going it goes on and does so for later launches too.
// Every line is in the file before it plays, so a crash would leave its replay behind. A
// healthy application runs to the end with one summary line and no file left, every launch
// as fresh as a new process with a seed of its own, and the same seed makes the same run.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessHooks.h"
#include "HeadlessRunner.h"
#include "MonkeyHooks.h"
#include "MonkeyRun.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int64_t kEventsPerLaunch = 400;  // short launches keep the test quick

struct Launches {
    bool trapped = true;
    std::vector<uint32_t> firstRandoms;  // each launch's first draw
    uint32_t runSeed = 9;
    int touchesBegun = 0;     // in the launch playing
    bool replayAhead = true;  // its file held every touch before the touch arrived
};

// The "down" lines of the replay the run writes for seed, as the file holds them now.
int downsInReplay(uint32_t seed) {
    std::ifstream file("monkey-" + std::to_string(seed) + ".script");
    int downs = 0;
    for (std::string line; std::getline(file, line);)
        downs += line.rfind("down ", 0) == 0 ? 1 : 0;
    return downs;
}
Launches launches;

class TrapLayer : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        corner_ = 80 + static_cast<float>(engine::Random::instance().next() % 40);
        arm_ = engine::Node::create();
        arm_->setName("Arm");
        arm_->setPosition(160, 240);
        addChild(arm_);
        return true;
    }
    void touchesBegan(const engine::TouchSet& touches, engine::Event*) override {
        const engine::Point at = touches.first()->location();
        ++launches.touchesBegun;
        const auto launch = static_cast<int64_t>(launches.firstRandoms.size()) - 1;
        launches.replayAhead =
            launches.replayAhead &&
            downsInReplay(launchSeed(launches.runSeed, launch)) >= launches.touchesBegun;
        if (launches.trapped && at.x < corner_ && at.y < corner_)
            arm_->setPosition(std::numeric_limits<float>::quiet_NaN(), 0);
    }

private:
    engine::Node* arm_ = nullptr;
    float corner_ = 0;
};

class TrapApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Random& random = engine::Random::instance();
        launches.firstRandoms.push_back(random.next());
        launches.touchesBegun = 0;
        engine::Scene* scene = engine::Scene::create();
        scene->setName("Main");
        scene->addChild(engine::makeAutoreleased<TrapLayer>());
        engine::Director::instance().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::instance().stopAnimation(); }
    void applicationWillEnterForeground() override {
        engine::Director::instance().startAnimation();
    }
};

std::unique_ptr<engine::Application> makeApp() {
    return std::make_unique<TrapApp>();
}

class MonkeyRun : public testing::Test {
protected:
    void SetUp() override {
        launches = {};
        engine::setLogToStderr(false);
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("monkey_" + std::to_string(getpid()) + "_" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(directory_);
        // The monkey writes its replays where it runs.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
        options_.headless = true;
        options_.seed = 9;
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
        headlessHooks() = {};
        monkeyHooks() = {};
        engine::setLogToStderr(true);
        engine::Director::reset();
    }

    int monkey(int64_t events) {
        options_.monkeyEvents = events;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = runMonkey(options_, makeApp, kEventsPerLaunch);
        out_ = testing::internal::GetCapturedStdout();
        err_ = testing::internal::GetCapturedStderr();
        return code;
    }

    // Plays the replay as its header says, in a run of its own.
    int replay(const std::string& script, uint32_t seed) {
        RunOptions options;
        options.headless = true;
        options.checkInvariants = true;
        options.seed = seed;
        options.scriptPath = script;
        options.tracePath = (directory_ / "replay.trace").string();
        testing::internal::CaptureStderr();
        const int code = runHeadless(options, makeApp);
        err_ = testing::internal::GetCapturedStderr();
        return code;
    }

    // "12.345 s: what" of each broken launch the monkey reported, with its seed.
    struct Broken {
        uint32_t seed;
        std::string what;
    };
    std::vector<Broken> reported() const {
        std::vector<Broken> found;
        const std::regex line(
            R"(MONKEY: broken in launch \d+ \(seed (\d+)\) after \d+ events of the run: (.*))");
        std::istringstream lines(err_);
        for (std::string text; std::getline(lines, text);) {
            std::smatch match;
            if (std::regex_match(text, match, line))
                found.push_back({static_cast<uint32_t>(std::stoul(match[1])), match[2]});
        }
        return found;
    }

    RunOptions options_;
    std::filesystem::path directory_;
    std::filesystem::path previous_;
    std::string out_;
    std::string err_;
};

TEST_F(MonkeyRun, FindsTheTrapAndWritesAScriptThatReplaysIt) {
    ASSERT_EQ(monkey(kEventsPerLaunch), kInvariantBrokenExitCode) << err_;
    const std::vector<Broken> broken = reported();
    ASSERT_EQ(broken.size(), 1u) << err_;
    EXPECT_EQ(broken[0].seed, 9u);
    EXPECT_NE(broken[0].what.find("the transform of Main/[0]/Arm is not finite"), std::string::npos)
        << broken[0].what;
    EXPECT_NE(err_.find("replay it: zuvinoparlet --headless --check --seed 9 --script "
                        "monkey-9.script"),
              std::string::npos)
        << err_;
    EXPECT_EQ(out_, "") << "no summary for a run that stopped";
    ASSERT_TRUE(std::filesystem::exists("monkey-9.script"));
    EXPECT_TRUE(launches.replayAhead) << "a crash would have left the lines that made it";

    EXPECT_EQ(replay("monkey-9.script", 9), kInvariantBrokenExitCode);
    EXPECT_EQ(err_, "CHECK: " + broken[0].what + "\n");
}

TEST_F(MonkeyRun, GoesOnAfterAFaultAndEveryLaunchReplaysOnItsOwn) {
    options_.keepGoing = true;
    ASSERT_EQ(monkey(4 * kEventsPerLaunch), kInvariantBrokenExitCode);
    const std::vector<Broken> broken = reported();
    ASSERT_GE(broken.size(), 2u) << err_;
    EXPECT_NE(broken.back().seed, options_.seed) << "a later launch, with a seed of its own";
    EXPECT_NE(out_.find(std::to_string(broken.size()) + " broken"), std::string::npos) << out_;
    for (const Broken& launch : broken) {
        const std::string script = "monkey-" + std::to_string(launch.seed) + ".script";
        EXPECT_EQ(replay(script, launch.seed), kInvariantBrokenExitCode) << script;
        EXPECT_EQ(err_, "CHECK: " + launch.what + "\n");
    }
}

TEST_F(MonkeyRun, AHealthyRunEndsWithOneSummaryAndFreshLaunches) {
    launches.trapped = false;
    ASSERT_EQ(monkey(3 * kEventsPerLaunch), 0) << err_;
    EXPECT_EQ(err_, "");
    const std::regex summary(
        R"(MONKEY: (\d+) events in (\d+) launches from seed 9 on the first screen: [0-9.]+ s )"
        R"(of virtual time in [0-9.]+ s; screens visited: Main; peak memory \d+ MB; 0 broken\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(out_, match, summary)) << out_;
    EXPECT_GE(std::stoll(match[1]), 3 * kEventsPerLaunch);
    // A launch ends with its gesture, a few events past its share.
    const auto launched = std::stoul(match[2]);
    EXPECT_TRUE(launched == 2 || launched == 3) << launched;
    ASSERT_EQ(launches.firstRandoms.size(), launched);
    EXPECT_TRUE(launches.replayAhead);
    EXPECT_EQ(std::filesystem::directory_iterator(directory_),
              std::filesystem::directory_iterator())
        << "launches that end well leave no replay behind";
    for (int64_t launch = 0; launch < static_cast<int64_t>(launched); ++launch) {
        engine::Random::instance().seed(launchSeed(9, launch));
        EXPECT_EQ(launches.firstRandoms[static_cast<std::size_t>(launch)],
                  engine::Random::instance().next())
            << "launch " << launch << " starts as a new process seeded with its own seed";
    }
}

TEST_F(MonkeyRun, TheSameSeedMakesTheSameRun) {
    launches.trapped = false;
    // What a run did, without the real time and the memory it took.
    const auto played = [](const std::string& line) {
        return std::regex_replace(line, std::regex(R"( in [0-9.]+ s;|peak memory \d+ MB)"), "");
    };
    ASSERT_EQ(monkey(2 * kEventsPerLaunch), 0);
    const std::string first = played(out_);
    ASSERT_EQ(monkey(2 * kEventsPerLaunch), 0);
    EXPECT_EQ(played(out_), first);
    options_.seed = 10;
    ASSERT_EQ(monkey(2 * kEventsPerLaunch), 0);
    EXPECT_NE(played(out_), first);
}

}  // namespace
