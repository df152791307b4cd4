// Sound effects on the silent output, which runs the real mixer on this thread and moves
// every voice on by each frame's time. The tone fixture is a 0.3 s, 440 Hz sine.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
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

// Drives the engine through its effect calls and checks two sides of each result: what it reports
// about an id, and how loud the output is. A test makes its calls, moves time on with playFrames,
// settle or loudestOver, and then reads the ids, the peak or the captured trace and log lines. A
// play returns its id before its file is decoded, so a start, a drop or a broken file shows only
// after a frame has been played. Calls settle ahead of many loudness checks, because pauses, stops
// and volume changes fade rather than cut.
class AudioEffects : public enginetest::AudioTest {};

TEST_F(AudioEffects, IdsAreNeverZeroAndNeverRepeatEvenAcrossShutdown) {
    std::vector<uint32_t> ids;
    ids.push_back(audio().playEffect(kTone));
    ids.push_back(audio().playEffect("missing.m4a"));  // a failed play still takes an id
    ids.push_back(audio().playEffect(kTone, true));
    // The id counter has to survive the shutdown: if it started over, the next id would not be
    // greater than ids[2] and the loop below would fail.
    audio().shutdown();
    ids.push_back(audio().playEffect(kTone));
    // Strict growth from one id to the next is enough to show that none repeats, without comparing
    // every pair.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
    // ids[2] is the loop, which does not end by itself, so only the shutdown can have ended it.
    EXPECT_FALSE(audio().hasEffect(ids[2])) << "shutdown ends every effect";
}

TEST_F(AudioEffects, OneShotEndsWhenItsLengthHasPlayed) {
    const double length = toneSeconds();
    // With a length near zero the closing comparison would pass without proving anything, so the
    // fixture's length is checked first.
    ASSERT_GT(length, 0.2);
    const uint32_t id = audio().playEffect(kTone);
    int frames = 0;
    // The cap of 600 frames, about ten seconds, makes a voice that does not end fail the
    // comparison below instead of hanging the test.
    while (audio().hasEffect(id) && frames < 600) {
        playFrames(1);
        ++frames;
    }
    // The end is only noticed between frames, hence a tolerance of one frame: 0.3 s at 60 frames a
    // second is 18 frames, and 17 or 19 are about the limit.
    EXPECT_NEAR(frames * kFrame, length, kFrame);
    playFrames(1);  // what the limiter still held
    EXPECT_EQ(loudestOver(2), 0.0f) << "nothing is heard once it is over";
    audio().stopEffect(id);  // a finished id is ignored
    EXPECT_FALSE(audio().hasEffect(id));
}

TEST_F(AudioEffects, LoopKeepsItsIdAndSoundUntilStopped) {
    const uint32_t id = audio().playEffect(kTone, true);
    EXPECT_GT(loudestOver(60), 0.05f);  // a second: three times its length
    EXPECT_GT(loudestOver(1), 0.05f);
    EXPECT_TRUE(audio().hasEffect(id));
    audio().stopEffect(id);
    // The id is gone at once, with no frame played since the stop, although the mixer still has a
    // fade-out to play. That is why settle comes before the silence is measured.
    EXPECT_FALSE(audio().hasEffect(id));
    settle();
    EXPECT_EQ(loudestOver(2), 0.0f);
}

TEST_F(AudioEffects, PausedOneShotHoldsItsPlaceUntilResumed) {
    const double length = toneSeconds();
    const uint32_t id = audio().playEffect(kTone);
    // Six frames are about 0.1 s, a third of the tone, so plenty is left to play after the pause.
    playFrames(6);
    audio().pauseEffect(id);
    EXPECT_TRUE(audio().isEffectPaused(id));
    settle();
    // A second is more than three times the tone's length, so a voice that kept moving while muted
    // would have run out by the check below.
    EXPECT_EQ(loudestOver(60), 0.0f);
    EXPECT_TRUE(audio().hasEffect(id)) << "a paused effect does not run out";
    audio().resumeEffect(id);
    EXPECT_FALSE(audio().isEffectPaused(id));
    int frames = 6;  // the fade-out played, the pause itself did not
    while (audio().hasEffect(id) && frames < 600) {
        playFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, length, kFrame) << "it played on from where it stopped";
}

// Going to the background pauses everything and coming back resumes it; an effect the game
// had paused itself (the heart monitor under the paint view) must stay paused.
TEST_F(AudioEffects, ResumeAllResumesOnlyWhatPauseAllPaused) {
    // Both are loops, so neither can run out during the test and be mistaken for one that was
    // stopped.
    const uint32_t monitor = audio().playEffect(kTone, true);
    const uint32_t other = audio().playEffect(kTone, true);
    audio().pauseEffect(monitor);
    // This also meets the monitor, which is already paused, and must not count it among the
    // effects that resumeAllEffects will bring back.
    audio().pauseAllEffects();
    EXPECT_TRUE(audio().isEffectPaused(other));
    EXPECT_EQ(loudestOver(3), 0.0f);
    const uint32_t later = audio().playEffect(kTone, true);
    EXPECT_FALSE(audio().isEffectPaused(later)) << "pause-all is not a mode for new effects";
    // Ended here so that the sound measured after resumeAllEffects can only come from the other
    // loop, the monitor being still paused.
    audio().stopEffect(later);

    audio().resumeAllEffects();
    EXPECT_FALSE(audio().isEffectPaused(other));
    EXPECT_TRUE(audio().isEffectPaused(monitor));
    EXPECT_TRUE(audio().hasEffect(monitor)) << "same id after background and foreground";
    EXPECT_GT(loudestOver(3), 0.05f);
    audio().resumeEffect(monitor);
    EXPECT_FALSE(audio().isEffectPaused(monitor));
}

TEST_F(AudioEffects, StopAllEndsEveryEffect) {
    const uint32_t loop = audio().playEffect(kTone, true);
    const uint32_t shot = audio().playEffect(kTone);
    audio().stopAllEffects();
    EXPECT_FALSE(audio().hasEffect(loop));
    EXPECT_FALSE(audio().hasEffect(shot));
    settle();
    EXPECT_EQ(loudestOver(2), 0.0f);
}

TEST_F(AudioEffects, EffectsVolumeAppliesAtOnceToARunningLoop) {
    audio().playEffect(kTone, true);
    // Eighteen frames are about 0.3 s, one full pass of the tone, so each such measurement covers
    // the whole loop and the peaks can be compared.
    const float full = loudestOver(18);
    ASSERT_GT(full, 0.05f);
    audio().setEffectsVolume(0.5f);
    settle();
    // Compared as a ratio to the level measured first, so the check does not depend on how loud
    // the fixture is.
    EXPECT_NEAR(loudestOver(18) / full, 0.5f, 0.02f);
    audio().setMusicVolume(0.0f);
    settle();
    EXPECT_NEAR(loudestOver(18) / full, 0.5f, 0.02f) << "the music volume is the music's";
    audio().setEffectsVolume(0.0f);
    settle();
    EXPECT_EQ(loudestOver(3), 0.0f);
    audio().setEffectsVolume(1.0f);
    settle();
    EXPECT_NEAR(loudestOver(18), full, 0.01f) << "the loop ran on silently";
}

TEST_F(AudioEffects, VolumesAreClampedToZeroToOne) {
    struct Case {
        float asked;
        float kept;
        const char* traced;
    };
    // NaN needs a case of its own: ordered comparisons with it are false, so a plain clamp could
    // hand it back unchanged. The trace shows the kept value, not the asked one: 1.5 is traced as
    // 1.
    const Case cases[] = {
        {0.25f, 0.25f, "volume effects 0.25"},
        {1.5f, 1.0f, "volume effects 1"},
        {-0.5f, 0.0f, "volume effects 0"},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, "volume effects 0"},
        {std::numeric_limits<float>::infinity(), 1.0f, "volume effects 1"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that the comparison below sees this call's line alone
        // and also fails if the call traced twice.
        Trace::instance().startCapture();
        audio().setEffectsVolume(c.asked);
        EXPECT_EQ(audio().effectsVolume(), c.kept) << c.asked;
        EXPECT_EQ(lines("volume"), std::vector<std::string>{c.traced}) << c.asked;
    }
}

// The pack lacks the app's sounds, so this is the common case in development.
class AudioEffectsFromBadFiles : public AudioEffects,
                                 public testing::WithParamInterface<const char*> {};

TEST_P(AudioEffectsFromBadFiles, PlaySilenceWithOneLogLineAndStopNothingElse) {
    const std::string file = std::string(GetParam()) + ".m4a";
    const uint32_t tone = audio().playEffect(kTone, true);
    const uint32_t shot = audio().playEffect(file);
    EXPECT_NE(shot, 0u);
    const uint32_t loop = audio().playEffect(file, true);
    // With this preload and the play after it, the same bad file is asked for four times, yet only
    // one log line may come of it.
    audio().preloadEffect(file);
    audio().playEffect(file);
    playFrames(1);  // a broken file is found so once its decoding is over
    EXPECT_FALSE(audio().hasEffect(shot)) << "silence of length 0 is over at once";

    const std::vector<std::string> logged = lines("log");
    ASSERT_EQ(logged.size(), 1u);
    const std::string expected = std::string(GetParam()) == "missing"
                                     ? "log AUDIO: cannot find \"missing.m4a\""
                                     : "log AUDIO: cannot decode \"" + file + "\": ";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It leaves room for the decoder's reason, which follows the broken file's message.
    EXPECT_EQ(logged[0].rfind(expected, 0), 0u) << logged[0];

    // With the good tone stopped, only the silent loop is left, and the second measured below is
    // its output.
    audio().stopEffect(tone);
    settle();
    EXPECT_EQ(loudestOver(60), 0.0f);
    EXPECT_TRUE(audio().hasEffect(loop)) << "a silent loop keeps its id until stopped";
    audio().stopEffect(loop);
    EXPECT_FALSE(audio().hasEffect(loop));
}

INSTANTIATE_TEST_SUITE_P(Files, AudioEffectsFromBadFiles, testing::Values("missing", "broken"));

TEST_F(AudioEffects, EveryCallIsTracedEvenOnUnknownIds) {
    const uint32_t id = audio().playEffect(kTone, true);
    const std::string n = std::to_string(id);
    // Ids only grow and this test plays a single effect, so an id 1000 higher has not been handed
    // out.
    const uint32_t unknown = id + 1000;
    const std::string u = std::to_string(unknown);
    audio().pauseEffect(id);
    audio().resumeEffect(id);
    audio().pauseEffect(unknown);
    audio().resumeEffect(unknown);
    audio().stopEffect(unknown);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().preloadEffect(kTone);
    audio().unloadEffect(kTone);
    audio().stopEffect(id);
    audio().stopAllEffects();
    const std::vector<std::string> expected = {
        "effect play " + n + " \"tone.m4a\" loop=1",
        "effect pause " + n,
        "effect resume " + n,
        "effect pause " + u,
        "effect resume " + u,
        "effect stop " + u,
        "effect pause-all",
        "effect resume-all",
        "effect preload \"tone.m4a\"",
        "effect unload \"tone.m4a\"",
        "effect stop " + n,
        "effect stop-all",
    };
    // Comparing the whole list makes a lost, doubled or reordered line fail too.
    EXPECT_EQ(lines("effect"), expected);
    EXPECT_FALSE(audio().hasEffect(unknown));
}

TEST_F(AudioEffects, UnloadingWhilePlayingLetsTheVoiceFinish) {
    for (const int framesBefore : {3, 0}) {  // playing, or still being decoded
        SCOPED_TRACE(framesBefore);
        // Ends the previous pass's loop, which could otherwise satisfy the loudness check by
        // itself, and forgets the decoded tone so that the pass with 0 frames unloads it during
        // decoding.
        audio().shutdown();
        Trace::instance().startCapture();
        audio().preloadEffect(kTone);
        const uint32_t id = audio().playEffect(kTone, true);
        playFrames(framesBefore);
        audio().unloadEffect(kTone);
        // Thirty frames are about 0.5 s, longer than the tone, so the loop has to wrap and read
        // its data again after the unload.
        EXPECT_GT(loudestOver(30), 0.05f);
        EXPECT_TRUE(audio().hasEffect(id));
        EXPECT_TRUE(lines("log").empty());
    }
}

TEST_F(AudioEffects, TooManyOneShotsEndTheOldestButNeverALoop) {
    const uint32_t loop = audio().playEffect(kTone, true);
    std::vector<uint32_t> shots;
    // Together with the loop this asks for one voice more than the limit, so exactly one has to
    // go. The loop is the oldest of all, but it is passed over and shots[0] goes instead.
    for (std::size_t i = 0; i < AudioEngine::kMaxEffectVoices; ++i) {
        shots.push_back(audio().playEffect(kTone));
    }
    playFrames(1);  // the tone is decoded and they start, in order
    EXPECT_TRUE(audio().hasEffect(loop));
    EXPECT_FALSE(audio().hasEffect(shots.front())) << "the oldest one-shot made room";
    EXPECT_TRUE(audio().hasEffect(shots[1]));
    EXPECT_TRUE(audio().hasEffect(shots.back()));
    playFrames(1);
    EXPECT_TRUE(audio().hasEffect(shots.back()));
}

TEST_F(AudioEffects, WhenOnlyLoopsPlayANewEffectIsSilentAndSaysSo) {
    std::vector<uint32_t> loops;
    // Loops take every voice, so the one-shot below finds nothing that may be ended to make room
    // for it.
    for (std::size_t i = 0; i < AudioEngine::kMaxEffectVoices; ++i) {
        loops.push_back(audio().playEffect(kTone, true));
    }
    const uint32_t shot = audio().playEffect(kTone);
    playFrames(1);
    EXPECT_FALSE(audio().hasEffect(shot));
    EXPECT_EQ(lines("log").size(), 1u);
    for (uint32_t id : loops)
        EXPECT_TRUE(audio().hasEffect(id));
    playFrames(1);
    EXPECT_TRUE(audio().hasEffect(loops.front()));
}

// A decode that takes long: a click that would come well after its tap is dropped with a
// log line; a loop, a long sound and the music start late rather than never.
TEST_F(AudioEffects, APlayWaitsForItsDecodingAndAShortEffectTooLateIsDropped) {
    struct Case {
        const char* name;
        double waited;
        bool loop;
        bool heard;
    };
    // The limit for a one-shot lies somewhere between 0.1 s and 0.5 s. The last two cases wait
    // equally long and differ only in looping, which decides whether they are heard.
    const Case cases[] = {
        {"a one-shot in time", 0.1, false, true},
        {"a one-shot too late", 0.5, false, false},
        {"a loop too late", 0.5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio().shutdown();  // forget the decoded tone
        Trace::instance().startCapture();
        // Has to come before the play, or the decoding could finish before the wait begins.
        audio().holdDecoding(true);
        const uint32_t id = audio().playEffect(kTone, c.loop);
        audio().advance(c.waited);
        EXPECT_TRUE(audio().hasEffect(id)) << "waiting is not over";
        EXPECT_EQ(audio().outputPeak(), 0.0f);
        audio().holdDecoding(false);
        EXPECT_EQ(loudestOver(6) > 0.05f, c.heard);
        // Only six of the tone's 18 or so frames have played, so a one-shot that started in time
        // still has its id here.
        EXPECT_EQ(audio().hasEffect(id), c.heard);
        const std::vector<std::string> logged = lines("log");
        if (c.heard) {
            EXPECT_TRUE(logged.empty());
        } else {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0],
                      "log AUDIO: \"tone.m4a\" was decoded 0.50 s after its play; not played");
        }
    }
}

// More commands than the mixer's queue holds between two blocks: none is lost or reordered.
TEST_F(AudioEffects, CommandsBeyondTheQueueAreKeptInOrder) {
    const uint32_t id = audio().playEffect(kTone, true);
    // Lets the loop start first, so that the commands below reach a voice that is already playing.
    playFrames(1);
    // Each pass sends two commands and no frame is played in between, so twice the queue's
    // capacity piles up and the engine has to hold on to what does not fit.
    for (std::size_t i = 0; i < Mixer::kCommandCapacity; ++i) {
        audio().pauseEffect(id);
        audio().resumeEffect(id);
    }
    // The last command decides the outcome: if this pause were lost, or overtaken by an earlier
    // resume, the loop would be heard below.
    audio().pauseEffect(id);
    settle();
    EXPECT_EQ(loudestOver(3), 0.0f);
    audio().resumeEffect(id);
    EXPECT_GT(loudestOver(3), 0.05f);
}

}  // namespace
}  // namespace engine
