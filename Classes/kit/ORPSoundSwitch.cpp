/*
 * Drives the shared sound button from a fixed table with one row per scene. A press looks up its
 * row, starts the click and animation, flips the global sound_flag, then derives both volumes and
 * the button image from the new flag. Building a scene runs the same derivation without flipping,
 * so the flag is the single source of truth and button and volumes follow it.
 */
#include "kit/ORPSoundSwitch.h"

#include "GameState.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/Director.h"
#include "kit/ORPActionEffects.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPSound.h"

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
constexpr float kHomePulseSeconds = 0.2f;
constexpr float kHomePulseScale = 1.1f;
constexpr float kWobbleSeconds = 0.3f;
constexpr float kPaintPressSeconds = 0.1f;
constexpr float kPaintPressScale = 0.9f;
constexpr float kPaintPressTilt = 3;  // degrees, absolute

// The uniform design fit: one scale for a whole node.
float uniformFit() {
    // Averages the width and height ratios, so a window of other proportions still gets one
    // undistorted scale: 1536 by 2048 gives (2 + 2) / 2 = 2, while 768 by 2048 gives (1 + 2) / 2 =
    // 1.5.
    const engine::Size window = engine::Director::instance().winSize();
    return (window.width / kDesignWidth + window.height / kDesignHeight) / 2;
}

void pulseHome(ORPButtonImage* button) {
    // ScaleTo takes absolute scales, so the fit must be multiplied in; with a fit of 2 the button
    // goes 2.2, 2, 2.2, 2 and ends at its resting size.
    const float m = uniformFit();
    button->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kHomePulseSeconds, kHomePulseScale * m),
        engine::ScaleTo::create(kHomePulseSeconds, m),
        engine::ScaleTo::create(kHomePulseSeconds, kHomePulseScale * m),
        engine::ScaleTo::create(kHomePulseSeconds, m),
    }));
}

void wobblePlayArea(ORPButtonImage* button) {
    ORPActionEffects::ORPEntryAction(button, kWobbleSeconds, Wobble);
}

void tiltPaintView(ORPButtonImage* button) {
    const float m = uniformFit();
    // Clears a press still in progress, so two runs don't fight over scale and rotation; it also
    // ends any other action on the button.
    button->stopAllActions();
    button->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kPaintPressSeconds, kPaintPressScale * m),
                              engine::RotateTo::create(kPaintPressSeconds, kPaintPressTilt)),
        engine::Spawn::create(engine::ScaleTo::create(kPaintPressSeconds, m),
                              engine::RotateTo::create(kPaintPressSeconds, 0))));
}

struct SceneRow {
    const char* click;
    void (*animatePress)(ORPButtonImage* button);
    const char* on;
    const char* off;
};

const SceneRow& row(SoundSwitchScene scene) {
    // Built once and shared, so the returned reference stays valid for callers.
    static const SceneRow home{"more+shop button.m4a", pulseHome, "main_sound-on.png",
                               "main_sound-off.png"};
    static const SceneRow playArea{"Button.m4a", wobblePlayArea, "Menu_SoundOn.png",
                                   "Menu_SoundOff.png"};
    static const SceneRow paintView{"Button.m4a", tiltPaintView, "Menu_SoundOn.png",
                                    "Menu_SoundOff.png"};
    switch (scene) {
        case SoundSwitchScene::Home:
            return home;
        case SoundSwitchScene::PlayArea:
            return playArea;
        case SoundSwitchScene::PaintView:
            // Leaves the switch for the return below, which also gives any value outside the enum
            // a valid row.
            break;
    }
    return paintView;
}

}  // namespace

void ORPSoundSwitch::animatePress(SoundSwitchScene scene, ORPButtonImage* button) {
    if (button) row(scene).animatePress(button);
}

const char* ORPSoundSwitch::clickEffect(SoundSwitchScene scene) {
    return row(scene).click;
}
const char* ORPSoundSwitch::onImage(SoundSwitchScene scene) {
    return row(scene).on;
}
const char* ORPSoundSwitch::offImage(SoundSwitchScene scene) {
    return row(scene).off;
}

const char* ORPSoundSwitch::imageForFlag(SoundSwitchScene scene) {
    // Any value other than 1 counts as off, matching applyVolumesFromFlag.
    return sound_flag == 1 ? onImage(scene) : offImage(scene);
}

void ORPSoundSwitch::applyVolumesFromFlag() {
    const float volume = sound_flag == 1 ? kOnVolume : kOffVolume;
    ORPSound::applyMusicVolume(volume);
    ORPSound::applyEffectsVolume(volume);
}

void ORPSoundSwitch::press(SoundSwitchScene scene, ORPButtonImage* button) {
    const SceneRow& entry = row(scene);
    ORPSound::playEffect(entry.click);
    animatePress(scene, button);
    // Only 0 and 1 flip; another value stays as it is and is then treated as off.
    if (sound_flag == 1) {
        sound_flag = 0;
    } else if (sound_flag == 0) {
        sound_flag = 1;
    }
    applyVolumesFromFlag();
    if (button) button->changeNormalImage(imageForFlag(scene));
}

void ORPSoundSwitch::sceneBuilt(SoundSwitchScene scene, ORPButtonImage* button) {
    if (scene == SoundSwitchScene::PaintView) {
        // The paint view leaves the volumes alone, and knows only the flag's two values.
        if (!button || (sound_flag != 0 && sound_flag != 1)) return;
        button->changeNormalImage(imageForFlag(scene));
        button->changeSelectedImage(imageForFlag(scene));
        return;
    }
    // Runs even without a button, so the volumes match the flag in either case.
    applyVolumesFromFlag();
    if (button) button->changeNormalImage(imageForFlag(scene));
}
