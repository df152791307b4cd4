#pragma once
// ORPSound is the game's one way to sound: static operations over the engine's audio engine
// (one background-music channel, any number of effects, each effect play returning an id).
// Sounds are named by their asset file names ("Button.m4a"). Volumes are 0 to 1 and last
// for the process; the sound switch mutes by volume, so what plays keeps playing silently.

#include <string_view>

class ORPSound {
public:
    ORPSound() = delete;

    // Background music.
    static void applyPreloadMusic(std::string_view file);             // decode ahead of use
    static void playMusic(std::string_view file, bool loop = false);  // replaces what plays
    static void stopMusic(bool release = false);  // release: also free its decoded data
    static void pauseMusic();                     // pause where it is
    static void resumeMusic();                    // go on after a pause
    static void rewindMusic();                    // restart from the beginning
    static bool checkPlayMusic();                 // playing, or paused and resumable
    static bool checkMusicPlaying();              // playing right now
    static float fetchMusicVolume();              // music volume, 0 to 1
    static void applyMusicVolume(float volume);   // music volume, clamped to 0 to 1

    // Sound effects.
    static float fetchEffectsVolume();                                         // one for all
    static void applyEffectsVolume(float volume);                              // clamped to 0 to 1
    static unsigned int playEffect(std::string_view file, bool loop = false);  // its id
    static void pauseEffect(unsigned int id);                                  // pause one effect
    static void pauseAllEffects();                                             // pause every effect
    static void resumeEffect(unsigned int id);                                 // resume one effect
    static void resumeAllEffects();                    // resume those pauseAllEffects paused
    static void stopEffect(unsigned int id);           // stop one effect
    static void stopAllEffects();                      // stop every effect
    static void preloadEffect(std::string_view file);  // decode ahead of use
    static void unloadEffect(std::string_view file);   // free its decoded data
};
