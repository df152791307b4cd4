#include "kit/SceneSounds.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {

constexpr SceneSound loop(std::string_view file) {
    return {file, true};
}
constexpr SceneSound once(std::string_view file) {
    return {file, false};
}

// The splash starts the background music as it hands over to the home screen.
constexpr SceneSound kSplashActivity[] = {
    loop("BG_Change.m4a"),
};

// The jingle and the bus sound at once; the girl, the play button and the switch after.
constexpr SceneSound kHelloWorld[] = {
    once("zuvinoparlet.m4a"),
    once("bus_small.m4a"),
    once("girl appearing and going.m4a"),
    once("more+shop button.m4a"),
    once("pop up button sound.m4a"),
};

constexpr SceneSound kLevelScreen[] = {
    once("Eye Blink.m4a"),   once("Eye Close.m4a"),   once("character 1.m4a"),
    once("character 2.m4a"), once("character 3.m4a"), once("character 4.m4a"),
    once("Button.m4a"),
};

// Only the chosen patient's story is told, but any of the four may be chosen.
constexpr SceneSound kStoryScene[] = {
    once("story_char_1.m4a"),
    once("story_char_2.m4a"),
    once("story_char_3.m4a"),
    once("story_char_4.m4a"),
};

// The heart monitor and the greeting a second after the room is built; then the buttons,
// the faces, the rewards and the tools.
constexpr SceneSound kPlayArea_1[] = {
    loop("ECG.m4a"),
    loop("spray.m4a"),
    loop("tooth brush.m4a"),
    loop("x ray.m4a"),
    loop("ice bag.m4a"),
    loop("Scissor.m4a"),

    once("Doctor Kindly Treat me.m4a"),
    once("Button.m4a"),
    once("all selection tool sound.m4a"),
    once("injury_board_pop up.m4a"),
    // The patient's faces.
    once("Happy (3).m4a"),
    once("tired.m4a"),
    once("weird.m4a"),
    once("Confuse (1).m4a"),
    once("Coughing (1).m4a"),
    once("Looking Left & Right (2).m4a"),
    // A healed complaint, and everything healed.
    once("partical.m4a"),
    once("Phenomenal.m4a"),
    once("Right on.m4a"),
    once("Wow.m4a"),
    once("you are so kind.m4a"),
    once("doctor can i go home.m4a"),
    once("i am happy to be ok.m4a"),
    once("i think i should be.m4a"),
    once("wow i am going home.m4a"),
    once("i feel better now.m4a"),
    once("you did a good job doctor.m4a"),
    once("you made me well again.m4a"),
    // The tools.
    once("I am feeling Sick.m4a"),
    once("Thermometer.m4a"),
    once("i think i have fever.m4a"),
    once("Syrup bottle_Cap.m4a"),
    once("syrup bottle - syrup in spoon.m4a"),
    once("syrup slurp.m4a"),
    once("Uaahh.m4a"),
    once("no i don't want it.m4a"),
    once("Injection.m4a"),
    once("drop.m4a"),
    once("this eye drops are helping.m4a"),
    once("tube for scar.m4a"),
    once("tube .m4a"),
    once("I think my scares will go off.m4a"),
    once("spray gor the allergy.m4a"),
    once("Oxygen Mask.m4a"),
    once("nail cutter.m4a"),
    once("oh no i have a frecture.m4a"),
    once("x ray time.m4a"),
    // The radio's five shows and the nine toys.
    once("music 1.m4a"),
    once("music 2.m4a"),
    once("music 3.m4a"),
    once("music 4.m4a"),
    once("music 5.m4a"),
    once("toy_1.m4a"),
    once("toy_2.m4a"),
    once("toy_3.m4a"),
    once("toy_4.m4a"),
    once("toy_5.m4a"),
    once("toy_6.m4a"),
    once("toy_7.m4a"),
    once("toy_8.m4a"),
    once("toy_9.m4a"),
};

// The stroke loops, the buttons, and the ten voices a clip-art stamp draws from.
constexpr SceneSound kPaintView[] = {
    loop("brush.m4a"),   loop("eraser.m4a"), once("Button.m4a"), once("clip 1.m4a"),
    once("clip 2.m4a"),  once("clip 3.m4a"), once("clip 4.m4a"), once("clip 5.m4a"),
    once("clip 6.m4a"),  once("clip 7.m4a"), once("clip 8.m4a"), once("clip 9.m4a"),
    once("clip 10.m4a"),
};

struct SceneList {
    std::string_view scene;
    std::span<const SceneSound> sounds;
};

constexpr SceneList kLists[] = {
    {"SplashActivity", kSplashActivity}, {"HelloWorld", kHelloWorld}, {"LevelScreen", kLevelScreen},
    {"StoryScene", kStoryScene},         {"PlayArea_1", kPlayArea_1}, {"PaintView", kPaintView},
};

constexpr auto kSceneNames = [] {
    std::array<std::string_view, std::size(kLists)> names{};
    std::transform(std::begin(kLists), std::end(kLists), names.begin(),
                   [](const SceneList& list) { return list.scene; });
    return names;
}();

}  // namespace

std::span<const SceneSound> SceneSounds::of(std::string_view scene) {
    const auto* list = std::find_if(std::begin(kLists), std::end(kLists),
                                    [scene](const SceneList& l) { return l.scene == scene; });
    return list == std::end(kLists) ? std::span<const SceneSound>{} : list->sounds;
}

std::span<const std::string_view> SceneSounds::scenes() {
    return kSceneNames;
}

void SceneSounds::prefetch(std::string_view scene) {
    const std::span<const SceneSound> sounds = of(scene);
    if (sounds.empty()) {
        engine::log("SOUNDS: scene \"%.*s\" has no sound list; add one to SceneSounds.cpp",
                    static_cast<int>(scene.size()), scene.data());
        return;
    }
    auto& audio = engine::AudioEngine::instance();
    for (const SceneSound& sound : sounds)
        audio.prefetch(sound.file, sound.loop);
}
