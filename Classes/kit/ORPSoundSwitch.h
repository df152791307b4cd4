#pragma once
// ORPSoundSwitch is the sound button that the home scene, the play area and the paint view
// share. Pressing it plays the scene's click, runs the button's press animation, flips
// sound_flag and mutes or unmutes by volume (what plays keeps playing, silently), then shows
// the scene's on or off image. The click goes before the volume change, so switching off
// still lets it start at the old volume. Each scene differs only in its row of the table:
// click effect, press animation, on and off images.

class ORPButtonImage;

enum class SoundSwitchScene { Home, PlayArea, PaintView };

class ORPSoundSwitch {
public:
    static constexpr float kOnVolume = 1.0f;
    static constexpr float kOffVolume = 0.0f;

    ORPSoundSwitch() = delete;

    // The scene's sound button was pressed: click, animate, flip, volumes, image.
    static void press(SoundSwitchScene scene, ORPButtonImage* button);
    // The scene was built: home and play area set the volumes from sound_flag and show the
    // matching image; the paint view only sets both of its button's images.
    static void sceneBuilt(SoundSwitchScene scene, ORPButtonImage* button);

    // The scene's press animation alone, for its other buttons that press the same way.
    static void animatePress(SoundSwitchScene scene, ORPButtonImage* button);
    static const char* clickEffect(SoundSwitchScene scene);   // the scene's click sound
    static const char* onImage(SoundSwitchScene scene);       // shown while sound is on
    static const char* offImage(SoundSwitchScene scene);      // shown while sound is off
    static const char* imageForFlag(SoundSwitchScene scene);  // on when sound_flag is 1
    static void applyVolumesFromFlag();  // both volumes on when sound_flag is 1, else off
};
