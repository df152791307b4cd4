#pragma once
// Test fixture for the game's screens: a fresh engine (EngineTest) and fresh shared game
// state, settings in memory, sound on the silent output, the random source seeded, and the
// language and back-key scenes cleared afterwards.

#include "support/EngineTest.h"

#include <string>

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

class GameTest : public enginetest::EngineTest {
protected:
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

    // A finger put down at a design point and lifted two frames later.
    void tapAt(double designX, double designY) {
        director().queueTouch(engine::TouchPhase::Began, 1, view(designX, designY));
        frames(2);
        director().queueTouch(engine::TouchPhase::Ended, 1, view(designX, designY));
        frames(1);
    }
};

}  // namespace gametest
