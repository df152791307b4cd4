// The sound switch shared by the home scene, the play area and the paint view: the click
// plays before the volumes change, sound_flag flips, the volumes follow it (muting by
// volume, so loops keep playing) and the button shows the scene's on or off image.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/action/Scale.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Assets.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPSound.h"
#include "kit/ORPSoundSwitch.h"
#include "support/EngineTest.h"

namespace {

// Presses the sound switch in each scene and checks the flag, the volumes, the button's image and
// animation, and the sound that comes out. The fixture uses a silent audio output, so mixing and
// volume glides can be measured without a device. Order is read from the trace, where capture
// starts just before a press. Animations advance with frames(), while the listening tests step the
// mixer themselves with advance(). sound_flag is global and starts at 1 after a reset, so within
// one test each press depends on the presses before it.
const float kFit = (320.0f / 768 + 480.0f / 1024) / 2;  // the uniform design fit
constexpr float kScaleSlack = 0.005f;                   // about one frame of a press step

class SoundSwitch : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGameState();
        engine::AudioEngine::instance().useSilentOutput();
        scene = runScene();
    }
    // Undoes what a test may have left in the engine's shared objects: the running audio, the
    // folder that the listening tests set for their sound files, and sound_flag.
    void TearDown() override {
        engine::AudioEngine::instance().shutdown();
        engine::Assets::instance().setUserDirectory({});
        resetGameState();
        EngineTest::TearDown();
    }

    // The button starts with the scene's on image in both states, so finding the off image later
    // proves that the switch replaced it. It is added to the running scene because its press
    // animation advances with the scene's frames.
    ORPButtonImage* soundButton(SoundSwitchScene which) {
        ORPButtonImage* button = ORPButtonImage::imageAdd(ORPSoundSwitch::onImage(which),
                                                          ORPSoundSwitch::onImage(which));
        // The fit is the mean of 320 / 768 = 0.4167 and 480 / 1024 = 0.4688, about 0.4427. Every
        // press animation has to end at this scale on both axes.
        button->setScale(kFit);
        scene->addChild(button);
        return button;
    }

    // The cache hands back the same texture for the same file name, so comparing pointers is
    // enough to tell which image is shown. A null image or a node that is not a sprite gives
    // false.
    static bool shows(const engine::Node* image, const char* file) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(image);
        return sprite && sprite->texture() == engine::TextureCache::instance().addImage(file);
    }

    // Position of the first captured line starting with prefix (after its time stamp).
    static long lineOf(const std::string& prefix) {
        const std::vector<std::string> lines = engine::Trace::instance().captured();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // If a line has no space, find returns npos and npos + 1 wraps round to 0, so the
            // comparison then starts at the beginning of the line.
            const auto space = lines[i].find(' ');
            if (lines[i].compare(space + 1, prefix.size(), prefix) == 0)
                return static_cast<long>(i);
        }
        return -1;
    }

    engine::Scene* scene = nullptr;
};

struct SceneCase {
    SoundSwitchScene scene;
    const char* click;
    const char* on;
    const char* off;
};

// Home has its own click and images, while the play area and the paint view share theirs and
// differ only in the scene passed to the switch.
const SceneCase kScenes[] = {
    {SoundSwitchScene::Home, "more+shop button.m4a", "main_sound-on.png", "main_sound-off.png"},
    {SoundSwitchScene::PlayArea, "Button.m4a", "Menu_SoundOn.png", "Menu_SoundOff.png"},
    {SoundSwitchScene::PaintView, "Button.m4a", "Menu_SoundOn.png", "Menu_SoundOff.png"},
};

TEST_F(SoundSwitch, ClickPlaysBeforeTheVolumesChangeThenTheImageFollowsTheFlag) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.click + std::string(" ") + c.on);
        ORPButtonImage* button = soundButton(c.scene);
        struct Press {
            int flagAfter;
            const char* volume;
            const char* image;
        };
        // The reset flag is 1, so the first press turns sound off and the second turns it on
        // again. Each scene therefore hands the next one the same starting state.
        for (const Press& press : {Press{0, "0", c.off}, Press{1, "1", c.on}}) {
            engine::Trace::instance().startCapture();
            ORPSoundSwitch::press(c.scene, button);

            const long click = lineOf(std::string("effect play "));
            ASSERT_GE(click, 0);
            EXPECT_NE(engine::Trace::instance().captured()[static_cast<std::size_t>(click)].find(
                          std::string("\"") + c.click + "\" loop=0"),
                      std::string::npos);
            const long music = lineOf(std::string("volume music ") + press.volume);
            const long effects = lineOf(std::string("volume effects ") + press.volume);
            // A line that was not found gives -1. These checks come before the order is compared,
            // so a missing line is reported as missing and not as a wrong order.
            ASSERT_GE(music, 0);
            ASSERT_GE(effects, 0);
            EXPECT_LT(click, music);
            EXPECT_LT(click, effects);
            EXPECT_EQ(sound_flag, press.flagAfter);
            EXPECT_FLOAT_EQ(ORPSound::fetchMusicVolume(), std::stof(press.volume));
            EXPECT_FLOAT_EQ(ORPSound::fetchEffectsVolume(), std::stof(press.volume));
            EXPECT_TRUE(shows(button->normalImage(), press.image));
            // The longest of the three animations is the play area's, five steps of 0.3 s or 90
            // frames, so 120 frames cover each scene.
            frames(120);  // let the press animation finish
        }
        // Two presses: back where it started.
        EXPECT_EQ(sound_flag, 1);
        EXPECT_TRUE(shows(button->normalImage(), c.on));
    }
}

// Only 0 and 1 are flipped. A 7 is left alone, and since it is not 1 the volumes and the image
// both treat it as off.
TEST_F(SoundSwitch, AFlagOtherThanZeroOrOneStaysButMutes) {
    sound_flag = 7;
    ORPButtonImage* button = soundButton(SoundSwitchScene::PlayArea);
    ORPSoundSwitch::press(SoundSwitchScene::PlayArea, button);
    EXPECT_EQ(sound_flag, 7);
    EXPECT_FLOAT_EQ(ORPSound::fetchMusicVolume(), 0);
    EXPECT_TRUE(shows(button->normalImage(), "Menu_SoundOff.png"));
}

struct PressStep {
    int frames;  // after the press; its first frame only starts the animation
    float scaleX, scaleY;
    float rotation;
};
struct PressCase {
    SoundSwitchScene scene;
    std::vector<PressStep> steps;
};

TEST_F(SoundSwitch, EachSceneHasItsOwnPressAnimationEndingAtTheUniformFit) {
    const float m = kFit;
    // Frame counts are seconds times 60: a 0.2 s step ends at frame 12 and a 0.3 s step at frame
    // 18. For the wobble only the first two steps and the end of the fifth, at 90, are sampled.
    const PressCase cases[] = {
        // Four 0.2 s scale-tos: 1.1 m, m, 1.1 m, m.
        {SoundSwitchScene::Home,
         {{12, 1.1f * m, 1.1f * m, 0}, {24, m, m, 0}, {36, 1.1f * m, 1.1f * m, 0}, {48, m, m, 0}}},
        // The wobble: five 0.3 s scale-tos squashing one axis, then the other.
        {SoundSwitchScene::PlayArea, {{18, 1.2f * m, m, 0}, {36, m, 1.2f * m, 0}, {90, m, m, 0}}},
        // Tilt to 3 degrees while shrinking to 0.9 m, then back.
        {SoundSwitchScene::PaintView, {{6, 0.9f * m, 0.9f * m, 3}, {12, m, m, 0}}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        ORPButtonImage* button = soundButton(c.scene);
        // Gives the tilt a known starting angle, so that the 3 degrees and the return to 0 can be
        // checked as absolute values.
        button->setRotation(0);
        ORPSoundSwitch::press(c.scene, button);
        int done = 0;
        for (const PressStep& step : c.steps) {
            // Steps count from the press, so only the difference is run. For Home the first step
            // runs 12 + 1 - 0 = 13 frames and the second 24 + 1 - 13 = 12, the extra one being the
            // frame that starts the animation.
            frames(step.frames + 1 - done);
            done = step.frames + 1;
            // The wobble changes an axis by 0.2 * 0.4427 = 0.0885 in 18 frames, close to 0.0049 a
            // frame, so the slack forgives a sample that is one frame early or late.
            EXPECT_NEAR(button->scaleX(), step.scaleX, kScaleSlack) << "frame " << done;
            EXPECT_NEAR(button->scaleY(), step.scaleY, kScaleSlack) << "frame " << done;
            EXPECT_NEAR(button->rotation(), step.rotation, 1e-3f) << "frame " << done;
        }
        frames(30);
        EXPECT_EQ(button->runningActionCount(), 0u);
        // Once nothing is running the slack no longer applies: the scale must be the fit itself,
        // or repeated presses would slowly change the button's size.
        EXPECT_FLOAT_EQ(button->scaleX(), m);
        EXPECT_FLOAT_EQ(button->scaleY(), m);
    }
}

TEST_F(SoundSwitch, ThePaintViewPressStopsWhatTheButtonWasRunning) {
    ORPButtonImage* button = soundButton(SoundSwitchScene::PaintView);
    // This action would run for 5 s and pull the scale towards 3. After the 30 frames below, half
    // a second, it would still be counted as running and the scale would have left the fit.
    button->runAction(engine::ScaleTo::create(5, 3));
    ORPSoundSwitch::press(SoundSwitchScene::PaintView, button);
    frames(30);
    EXPECT_EQ(button->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(button->scaleX(), kFit);
}

// The press at Home leaves sound_flag at 0. Building the play area must apply that flag again, so
// the music volume raised in between goes back to 0 and the new button changes to its off image.
TEST_F(SoundSwitch, SoundSwitchedOffAtHomeReachesThePlayAreaBuiltAfterwards) {
    ORPSoundSwitch::press(SoundSwitchScene::Home, soundButton(SoundSwitchScene::Home));
    ORPSound::applyMusicVolume(1);  // as if something had turned it up meanwhile
    ORPButtonImage* playAreaButton = soundButton(SoundSwitchScene::PlayArea);
    ORPSoundSwitch::sceneBuilt(SoundSwitchScene::PlayArea, playAreaButton);
    EXPECT_TRUE(shows(playAreaButton->normalImage(), "Menu_SoundOff.png"));
    EXPECT_FLOAT_EQ(ORPSound::fetchMusicVolume(), 0);
    EXPECT_FLOAT_EQ(ORPSound::fetchEffectsVolume(), 0);
}

// Unlike the play area, the paint view only updates its button here: the flag is 0, yet no volume
// line is traced and the music volume stays at 1.
TEST_F(SoundSwitch, ThePaintViewBuiltSetsBothImagesAndLeavesTheVolumes) {
    sound_flag = 0;
    ORPButtonImage* button = soundButton(SoundSwitchScene::PaintView);
    engine::Trace::instance().startCapture();
    ORPSoundSwitch::sceneBuilt(SoundSwitchScene::PaintView, button);
    EXPECT_TRUE(shows(button->normalImage(), "Menu_SoundOff.png"));
    EXPECT_TRUE(shows(button->selectedImage(), "Menu_SoundOff.png"));
    EXPECT_TRUE(traced("volume").empty());
    EXPECT_FLOAT_EQ(ORPSound::fetchMusicVolume(), 1);
}

TEST_F(SoundSwitch, ALoopStartedWhileMutedIsHeardAsSoonAsSoundComesBack) {
    engine::Assets::instance().setUserDirectory(std::filesystem::path(ZUV_SOURCE_DIR) /
                                                "tests/fixtures/audio");
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    ORPButtonImage* button = soundButton(SoundSwitchScene::PlayArea);
    ORPSoundSwitch::press(SoundSwitchScene::PlayArea, button);  // off
    for (int i = 0; i < 2; ++i)
        audio.advance(1.0 / 60);  // the volume has glided down
    // The loop starts while the effects volume is 0. It has to run on silently, because the second
    // half of the test expects this same id to become audible.
    const unsigned int loop = ORPSound::playEffect("tone.m4a", true);
    float peak = 0;
    for (int i = 0; i < 6; ++i) {
        audio.advance(1.0 / 60);
        peak = std::max(peak, audio.outputPeak());
    }
    EXPECT_EQ(peak, 0);

    engine::Trace::instance().startCapture();
    ORPSoundSwitch::press(SoundSwitchScene::PlayArea, button);  // on
    peak = 0;
    for (int i = 0; i < 6; ++i) {
        audio.advance(1.0 / 60);
        peak = std::max(peak, audio.outputPeak());
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_TRUE(audio.hasEffect(loop));
    // The only effect started is the click: the loop was not restarted.
    const std::vector<std::string> effects = traced("effect");
    // The second press must add exactly one play line, its own click. A loop started again would
    // add another.
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                            [](const std::string& e) { return e.starts_with("play"); }),
              1);
}

// The click is played before the volumes go down, so it starts at the old volume and is
// heard: the one sound that says the button did something.
TEST_F(SoundSwitch, TheClickIsHeardWhenTheButtonTurnsSoundOff) {
    // The process id in the name keeps test runs that go on at the same time from sharing a
    // folder.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                         ("sound_switch_click_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The tone is stored under the play area's click name, so the press plays a sound whose level
    // is known to be well above zero.
    std::filesystem::copy_file(
        std::filesystem::path(ZUV_SOURCE_DIR) / "tests/fixtures/audio/tone.m4a",
        folder / "Button.m4a", std::filesystem::copy_options::overwrite_existing);
    engine::Assets::instance().setUserDirectory(folder);
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    std::vector<float> heard;
    audio.recordSilentOutput([&heard](const float* samples, std::size_t frames) {
        // The callback counts in frames of two channels, so each frame contributes two floats.
        heard.insert(heard.end(), samples, samples + frames * 2);
    });
    ORPButtonImage* button = soundButton(SoundSwitchScene::PlayArea);
    ORPSoundSwitch::press(SoundSwitchScene::PlayArea, button);  // off
    for (int i = 0; i < 3; ++i)
        audio.advance(1.0 / 60);
    float loudest = 0;
    for (float sample : heard)
        loudest = std::max(loudest, std::fabs(sample));
    // The two checks look at different moments: loudest covers everything since the press, while
    // outputPeak, read after three steps of 1/60 s, must already be 0.
    EXPECT_GT(loudest, 0.05f) << "the click was heard";
    EXPECT_EQ(audio.outputPeak(), 0.0f) << "and then nothing: sound is off";
    // The recorder refers to the local vector heard, and the audio engine runs on until TearDown,
    // so it has to be detached before this function returns.
    audio.recordSilentOutput(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
