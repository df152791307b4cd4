#pragma once
// A fresh engine set up as the phone runs the game: content scale 2 into a 640 x 960 frame
// buffer, stand-in art, settings in memory, silent sound, the random source seeded and the
// shared game state reset; and its end, leaving nothing behind for the next benchmark.

#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/render/StandInArt.h"

namespace phoneengine {

inline constexpr float kContentScale = 2;
inline constexpr float kWindowWidth = 320, kWindowHeight = 480;
inline constexpr double kFrameSeconds = 1.0 / 60;

inline void start() {
    engine::Director::reset();
    engine::setLogToStderr(false);
    static const bool art =
        (engine::Assets::instance().setUserDirectory(""), engine::installStandInArt(), true);
    (void)art;
    engine::Settings::instance().openInMemory();
    engine::AudioEngine::instance().useSilentOutput();
    engine::Random::instance().seed(1);
    auto& director = engine::Director::instance();
    director.useVirtualClock();
    director.setContentScale(kContentScale);
    director.setFrameSize({kWindowWidth * kContentScale, kWindowHeight * kContentScale});
    resetGameState();
}

inline void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Director::instance().step(kFrameSeconds);
}

inline void stop() {
    engine::Director::instance().setRenderer(nullptr);
    engine::Director::reset();
    engine::AutoreleasePool::instance().drain();
    engine::AudioEngine::instance().shutdown();
    resetGameState();
}

}  // namespace phoneengine
