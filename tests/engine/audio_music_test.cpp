// The background-music channel on the silent output, which runs the real mixer on this
// thread. The tone fixture is a 0.3 s, 440 Hz sine.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Assets.h"
#include "support/AudioTest.h"

namespace engine {
namespace {

// Drives the music channel one virtual frame at a time and compares what the engine reports,
// through isMusicPlaying and willPlayMusic, with what is heard, through loudestOver. Both
// playFrames and loudestOver move time forward, so frames spent measuring count towards a track's
// length. Where silence or a new level is expected after a change, settle() comes first, so that
// the transition is not measured.
class AudioMusic : public enginetest::AudioTest {
protected:
    // Frames until the music is no longer playing (at most ten seconds' worth).
    static int framesUntilMusicEnds() {
        int frames = 0;
        // The cap keeps a looping track from hanging the test: 600 frames is far from any expected
        // length, so the caller's check fails instead.
        while (audio().isMusicPlaying() && frames < 600) {
            playFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AudioMusic, OneShotMusicEndsAfterItsLength) {
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().willPlayMusic());
    audio().playMusic(kTone);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().willPlayMusic());
    // 0.3 s is 18 frames of 1/60 s. One frame of tolerance is needed because the end is only
    // noticed between frames.
    EXPECT_NEAR(framesUntilMusicEnds() * kFrame, toneSeconds(), kFrame);
    EXPECT_FALSE(audio().willPlayMusic());
    playFrames(1);  // what the limiter still held
    EXPECT_EQ(loudestOver(2), 0.0f);
}

TEST_F(AudioMusic, PlayingAgainReplacesTheMusicInsteadOfAddingToIt) {
    audio().playEffect(kTone);  // one voice of the tone alone, for reference
    const float single = loudestOver(12);
    audio().stopAllEffects();
    audio().playMusic(kTone);
    playFrames(8);
    audio().playMusic(kTone);
    EXPECT_LE(loudestOver(12), single * 1.02f) << "two tracks at once would add up";
    // The 12 frames loudestOver just played belong to the new track, so about 6 more are expected.
    // Had the first track simply carried on, its remaining 10 frames would already be over and the
    // sum would stay at 12.
    EXPECT_NEAR((framesUntilMusicEnds() + 12) * kFrame, toneSeconds(), kFrame)
        << "the new track starts from the beginning";
}

TEST_F(AudioMusic, RewindRestartsFromTheBeginning) {
    struct Case {
        const char* name;
        // Runs right after playMusic and brings the track into the state that rewindMusic is
        // called from.
        std::function<void()> before;
    };
    const Case cases[] = {
        {"while playing", [] { playFrames(10); }},
        {"while paused", [] { playFrames(10), audio().pauseMusic(); }},
        {"after it ended", [] { framesUntilMusicEnds(); }},
    };
    for (const Case& c : cases) {
        audio().playMusic(kTone);
        c.before();
        audio().rewindMusic();
        EXPECT_TRUE(audio().isMusicPlaying()) << c.name;
        // A full 18 frames must follow in each case. Merely resuming after the 10 frames played
        // before would leave only 8.
        EXPECT_NEAR(framesUntilMusicEnds() * kFrame, toneSeconds(), kFrame) << c.name;
    }
    // Unlike a track that ran out, which the last case could rewind, a stopped one is forgotten.
    audio().stopMusic();
    audio().rewindMusic();
    EXPECT_FALSE(audio().isMusicPlaying()) << "stopped music has nothing to rewind";
}

TEST_F(AudioMusic, PauseAndResumeWithTheEffectsAsTheAppDoesInTheBackground) {
    audio().playMusic(kTone, true);
    const uint32_t monitor = audio().playEffect(kTone, true);
    // 30 frames are 0.5 s, longer than the 0.3 s tone, so only looping keeps both sounds alive
    // until the pause.
    playFrames(30);
    audio().pauseMusic();
    audio().pauseAllEffects();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().willPlayMusic()) << "paused music is still to be played";
    settle();
    EXPECT_EQ(loudestOver(60), 0.0f);
    audio().resumeMusic();
    audio().resumeAllEffects();
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().hasEffect(monitor));
    EXPECT_GT(loudestOver(5), 0.05f);
}

TEST_F(AudioMusic, StopEndsTheMusicWithOrWithoutItsData) {
    for (const bool release : {false, true}) {
        audio().playMusic(kTone, true);
        playFrames(3);
        audio().stopMusic(release);
        EXPECT_FALSE(audio().isMusicPlaying()) << release;
        EXPECT_FALSE(audio().willPlayMusic()) << release;
        settle();
        EXPECT_EQ(loudestOver(2), 0.0f) << release;
        // A resume after a stop must not bring the track back, whether or not its data was
        // released.
        audio().resumeMusic();
        EXPECT_FALSE(audio().isMusicPlaying()) << "stopped is not paused";
    }
    // The last round stopped with release set, so this play cannot rely on data kept from before.
    audio().playMusic(kTone);
    EXPECT_GT(loudestOver(3), 0.05f) << "released music plays again from its file";
}

TEST_F(AudioMusic, MusicWaitsForItsDecodingHoweverLongItTakesPausedOrNot) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused meanwhile" : "playing");
        // Each round starts from a shut-down engine, so the tone has to be decoded again while
        // decoding is held.
        audio().shutdown();
        audio().holdDecoding(true);
        audio().playMusic(kTone, true);
        if (paused) audio().pauseMusic();
        EXPECT_EQ(loudestOver(60), 0.0f);
        EXPECT_EQ(audio().isMusicPlaying(), !paused) << "about to play counts as playing";
        audio().holdDecoding(false);
        // Once decoding is let go, a playing track is heard within 3 frames, while a paused one
        // stays silent until resumeMusic.
        EXPECT_EQ(loudestOver(3) > 0.05f, !paused);
        audio().resumeMusic();
        EXPECT_GT(loudestOver(3), 0.05f);
    }
}

TEST_F(AudioMusic, MusicVolumeAppliesAtOnceAndOnlyToTheMusic) {
    audio().playMusic(kTone, true);
    // 18 frames cover one whole pass of the looping tone, so the peaks compared below do not
    // depend on where in the loop measuring starts.
    const float full = loudestOver(18);
    ASSERT_GT(full, 0.05f);
    audio().setMusicVolume(0.25f);
    settle();
    EXPECT_NEAR(loudestOver(18) / full, 0.25f, 0.02f);
    audio().setEffectsVolume(0.0f);
    settle();
    EXPECT_NEAR(loudestOver(18) / full, 0.25f, 0.02f);
    audio().setMusicVolume(0.0f);
    settle();
    EXPECT_EQ(loudestOver(3), 0.0f);
    EXPECT_TRUE(audio().isMusicPlaying()) << "muting is by volume: the track plays on";
    EXPECT_EQ(audio().musicVolume(), 0.0f);
    audio().setMusicVolume(2.0f);
    // Volumes above the range are clamped: 2.0 reads back as 1.0.
    EXPECT_EQ(audio().musicVolume(), 1.0f);
}

TEST_F(AudioMusic, MissingMusicIsSilenceWithOneLogLine) {
    // A real looping track plays first, so the silence measured at the end shows that the missing
    // one took its place.
    audio().playMusic(kTone, true);
    audio().playMusic("missing.m4a");
    EXPECT_FALSE(audio().isMusicPlaying()) << "silence of length 0 is over at once";
    audio().playMusic("missing.m4a", true);
    EXPECT_TRUE(audio().isMusicPlaying()) << "a silent loop plays on";
    audio().preloadMusic("missing.m4a");
    EXPECT_EQ(loudestOver(30), 0.0f) << "the missing track replaced the tone";
    // Two plays and a preload of the same missing file share a single log line.
    EXPECT_EQ(lines("log"), std::vector<std::string>{"log AUDIO: cannot find \"missing.m4a\""});
}

TEST_F(AudioMusic, EveryCallIsTraced) {
    audio().preloadMusic(kTone);
    audio().playMusic(kTone, true);
    audio().pauseMusic();
    audio().resumeMusic();
    audio().rewindMusic();
    audio().setMusicVolume(0.5f);
    audio().stopMusic(true);
    audio().playMusic(kTone);
    const std::vector<std::string> expected = {
        "music preload \"tone.m4a\"",
        "music play \"tone.m4a\" loop=1",
        "music pause",
        "music resume",
        "music rewind",
        "music stop",
        "music play \"tone.m4a\" loop=0",
    };
    // Stopping with release is traced as a plain stop, and the volume change appears under its own
    // category, checked next.
    EXPECT_EQ(lines("music"), expected);
    EXPECT_EQ(lines("volume"), std::vector<std::string>{"volume music 0.5"});
}

}  // namespace
}  // namespace engine
