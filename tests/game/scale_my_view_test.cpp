// Screen fitting at the host's request: what a request's text asks for, how a screen applies
// the scale at once when it is built and animates to a newer request on its next frame, and
// that a request written on another thread is always read together with its value.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "GameState.h"
#include "ScaleMyView.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"

namespace {

constexpr int kAnimationFrames = 30;  // 0.5 s

// A screen as every screen but the splash ends its init.
class FittedScreen : public ScaleMyViewScreen<engine::Layer> {
public:
    static FittedScreen* create() { return engine::makeAutoreleased<FittedScreen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        ScaleMyView_Init();
        scheduleScaleMyView();
        return true;
    }
};

// The splash schedules the callback without applying the scale first.
class SplashLikeScreen : public ScaleMyViewScreen<engine::Layer> {
public:
    static SplashLikeScreen* create() { return engine::makeAutoreleased<SplashLikeScreen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        scheduleScaleMyView();
        return true;
    }
};

class ScaleMyViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
    }
    void TearDown() override {
        EngineTest::TearDown();
        resetGameState();
    }

    template <class Screen>
    Screen* show(const std::string& name) {
        engine::Scene* scene = runScene(name);
        Screen* screen = Screen::create();
        scene->addChild(screen);
        frames(1);  // its callback runs from the frame after it was scheduled
        return screen;
    }
};

TEST_F(ScaleMyViewTest, ARequestsTextGivesItsNumberMinusOneAndTheLayerAnimatesToIt) {
    struct Case {
        const char* text;
        float scalePixels;
        float scaleY;
        const char* logged;
    };
    const Case cases[] = {
        {"100", 99, 0.99f, "100 View Scale"},
        {"1", 0, 0, "1 View Scale"},
        {"0", -1, 0.01f, "0 View Scale"},  // the absolute value is taken
        {"90.9", 89, 0.89f, "90 View Scale"},
        {"  +75", 74, 0.74f, "75 View Scale"},
        {"-20px", -21, 0.21f, "-20 View Scale"},
        {"wide", -1, 0.01f, "0 View Scale"},
        {"", -1, 0.01f, "0 View Scale"},  // what a null string from the host reads as
        // Past the int range the number is clamped: no overflow, a plain huge scale.
        {"99999999999999999999999", 2147483646.0f, 21474836.48f, "2147483647 View Scale"},
        {"-99999999999999999999999", -2147483649.0f, 21474836.49f, "-2147483648 View Scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        FittedScreen* screen = show<FittedScreen>("Fitted");
        engine::Trace::instance().startCapture();
        ViewScale::requestFromText(c.text);
        EXPECT_EQ(traced("log"), std::vector<std::string>{c.logged});
        EXPECT_FLOAT_EQ(ViewScale::scalePixels(), c.scalePixels);
        EXPECT_TRUE(ViewScale::isScaleWithAnimation());

        frames(1);
        EXPECT_FALSE(ViewScale::isScaleWithAnimation()) << "the frame took the request";
        EXPECT_EQ(screen->anchorPoint(), (engine::Point{0.5f, 0}));
        frames(kAnimationFrames);
        EXPECT_FLOAT_EQ(screen->scaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(screen->scaleX(), 1);
        EXPECT_EQ(screen->position(), (engine::Point{0, 0})) << "only the scale changes";
        engine::Director::reset();
        ViewScale::reset();
    }
}

TEST_F(ScaleMyViewTest, TheAnimationTakesHalfASecond) {
    FittedScreen* screen = show<FittedScreen>("Fitted");
    ViewScale::requestFromText("51");
    frames(1 + kAnimationFrames / 2);
    EXPECT_NEAR(screen->scaleY(), 0.75f, 0.02f);
    EXPECT_EQ(screen->runningActionCount(), 1u);
    frames(kAnimationFrames / 2);
    EXPECT_FLOAT_EQ(screen->scaleY(), 0.5f);
    EXPECT_EQ(screen->runningActionCount(), 0u);
}

TEST_F(ScaleMyViewTest, TwoRequestsBeforeAFrameAnimateOnlyToTheLast) {
    FittedScreen* screen = show<FittedScreen>("Fitted");
    ViewScale::requestFromText("50");
    ViewScale::requestFromText("80");
    frames(1);
    EXPECT_EQ(screen->runningActionCount(), 1u);
    frames(kAnimationFrames);
    EXPECT_FLOAT_EQ(screen->scaleY(), 0.79f);
    frames(kAnimationFrames);
    EXPECT_FLOAT_EQ(screen->scaleY(), 0.79f) << "nothing more was asked for";
}

TEST_F(ScaleMyViewTest, WithoutARequestTheLayerKeepsItsScale) {
    FittedScreen* screen = show<FittedScreen>("Fitted");
    EXPECT_FLOAT_EQ(screen->scaleY(), 1) << "100 is full height";
    EXPECT_EQ(screen->anchorPoint(), (engine::Point{0.5f, 0}));
    frames(kAnimationFrames);
    EXPECT_EQ(screen->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(screen->scaleY(), 1);
}

TEST_F(ScaleMyViewTest, TheSplashAnimatesAndTheNextScreenStartsAtTheScale) {
    SplashLikeScreen* splash = show<SplashLikeScreen>("SplashActivity");
    EXPECT_EQ(splash->anchorPoint(), (engine::Point{0.5f, 0.5f})) << "the splash applies nothing";
    ViewScale::requestFromText("61");
    frames(1 + kAnimationFrames);
    EXPECT_FLOAT_EQ(splash->scaleY(), 0.6f);

    ViewScale::requestFromText("41");  // arrives while the next screen is being built
    FittedScreen* home = FittedScreen::create();
    EXPECT_FLOAT_EQ(home->scaleY(), 0.4f) << "built at the requested scale";
    EXPECT_FALSE(ViewScale::isScaleWithAnimation()) << "its init took the request";
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(home);
    director().replaceScene(scene);
    frames(3);
    EXPECT_EQ(home->runningActionCount(), 0u) << "no animation";
    EXPECT_FLOAT_EQ(home->scaleY(), 0.4f);
}

TEST_F(ScaleMyViewTest, ResettingTheGameStateForgetsTheRequest) {
    ViewScale::requestFromText("30");
    resetGameState();
    EXPECT_FLOAT_EQ(ViewScale::scalePixels(), 100);
    EXPECT_FALSE(ViewScale::isScaleWithAnimation());
}

// The host's thread writes requests of rising values while the engine thread takes them:
// a taken request never carries a value older than one already taken.
TEST(ThreadsViewScale, ARequestIsReadWithTheValueWrittenWithIt) {
    constexpr int kRequests = 20000;
    ViewScale::reset();
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 1; i <= kRequests; ++i)
            ViewScale::request(static_cast<float>(i));
        done = true;
    });
    float newest = 0;
    int taken = 0;
    bool inOrder = true;
    while (!done.load() || ViewScale::isScaleWithAnimation()) {
        if (const auto value = ViewScale::takeRequest()) {
            inOrder = inOrder && *value >= newest;
            newest = *value;
            ++taken;
        }
    }
    host.join();
    EXPECT_TRUE(inOrder);
    EXPECT_GT(taken, 0);
    EXPECT_FLOAT_EQ(newest, static_cast<float>(kRequests)) << "the last request is never lost";
    EXPECT_FLOAT_EQ(ViewScale::settle(), static_cast<float>(kRequests));
    ViewScale::reset();
}

}  // namespace
