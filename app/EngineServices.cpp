/*
 * Sets the language override, opens the settings from one of three places and switches the audio
 * engine to silent output; destruction shuts down the HTTP client, then the audio engine.
 */
#include "EngineServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"

EngineServices::EngineServices(const RunOptions& options, bool headless) {
    engine::Language::setOverride(options.language);
    auto& settings = engine::Settings::instance();
    if (!options.settingsPath.empty()) {
        (void)settings.open(options.settingsPath);  // a missing, corrupt or unusable file logs itself
    } else if (headless) {
        settings.openInMemory();
    } else {
        (void)settings.open(engine::Settings::defaultPath());
    }
    // The headless flag plays no part here: both kinds of run pass this line.
    engine::AudioEngine::instance().useSilentOutput();
}

EngineServices::~EngineServices() {
    engine::HttpClient::instance().shutdown();
    engine::AudioEngine::instance().shutdown();
}
