#pragma once
// Test fixture for the game's screens: a fresh engine (EngineTest) and fresh shared game
// state, settings in memory, sound on the silent output, the random source seeded, and the
// language and back-key scenes cleared afterwards.

#include "support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "BackKey.h"
#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"

namespace gametest {

// A design point (768 x 1024, y up) in view coordinates (window points, y down).
inline engine::Point view(double designX, double designY) {
    constexpr double kWindowWidth = 320, kWindowHeight = 480;
    return {static_cast<float>(designX * kWindowWidth / 768),
            static_cast<float>(kWindowHeight - designY * kWindowHeight / 1024)};
}

// Names a table's parameterised cases after their lines' name.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};

class GameTest : public enginetest::EngineTest {
protected:
    static constexpr float kWindowHeight = 480;  // window points

    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        engine::Settings::instance().openInMemory();
        engine::AudioEngine::instance().useSilentOutput();
        engine::Random::instance().seed(1);
    }
    void TearDown() override {
        setBackKeyScenes(nullptr, nullptr);
        engine::Language::setOverride("");
        resetGameState();
        EngineTest::TearDown();
        engine::AudioEngine::instance().shutdown();
    }

    // Runs Screen's scene and returns its layer, entered.
    template <class Screen>
    Screen* runScreen() {
        engine::Scene* scene = Screen::scene();
        director().runWithScene(scene);
        frames(1);
        return dynamic_cast<Screen*>(scene->children().front());
    }

    // A touch at a window point (y up), one frame to deliver it.
    void touchAt(engine::TouchPhase phase, engine::Point window, int id = 1) {
        director().queueTouch(phase, id, {window.x, kWindowHeight - window.y});
        frames(1);
    }

    // Whether the trace holds that log line.
    bool logged(const std::string& line) const {
        const std::vector<std::string> lines = traced("log");
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // How many effects named file were played ("effect play ID \"FILE\" loop=N").
    int played(const std::string& file) const {
        int n = 0;
        for (const std::string& line : traced("effect"))
            if (line.find("\"" + file + "\"") != std::string::npos && line.rfind("play ", 0) == 0)
                ++n;
        return n;
    }

    // A finger put down at a design point and lifted two frames later.
    void tapAt(double designX, double designY) {
        director().queueTouch(engine::TouchPhase::Began, 1, view(designX, designY));
        frames(2);
        director().queueTouch(engine::TouchPhase::Ended, 1, view(designX, designY));
        frames(1);
    }
};

}  // namespace gametest
