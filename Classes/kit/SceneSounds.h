#pragma once
// SceneSounds: every sound a screen may play, so that the screen can have them all decoded
// in the background when it is built and none of its first plays waits for a decoder.
// A screen's list is in priority order: what it plays as a loop first (music played with
// loop on, looping effects), then its one-shot effects. Names a screen builds at run time
// (a voice per patient, a tune per show) are spelled out one by one.

#include <span>
#include <string_view>

struct SceneSound {
    std::string_view file;  // asset file name, as the screen plays it
    bool loop;              // played as a loop
};

class SceneSounds {
public:
    SceneSounds() = delete;

    // The list of the screen whose scene is named scene ("PlayArea_1"); empty if none.
    static std::span<const SceneSound> of(std::string_view scene);
    static std::span<const std::string_view> scenes();  // every screen that has a list
    // Asks the audio engine to decode the screen's list ahead, in order. Call it before
    // the screen plays anything. An unknown name is logged and prefetches nothing.
    static void prefetch(std::string_view scene);
};
