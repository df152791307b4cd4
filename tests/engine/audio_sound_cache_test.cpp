// The sound cache and its decoding worker: asking returns at once, collect() hands back what
// the worker finished, and names, uses and failures are remembered as the engine expects.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundCache.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Assets.h"

namespace engine {
namespace {

using State = SoundCache::Sound::State;

class AudioSoundCache : public testing::Test {
protected:
    void SetUp() override {
        Assets::instance().setUserDirectory(std::filesystem::path(ZUV_SOURCE_DIR) /
                                            "tests/fixtures/audio");
        setLogToStderr(false);
        Trace::instance().startCapture();
    }
    void TearDown() override {
        Trace::instance().stopCapture();
        Assets::instance().setUserDirectory({});
        setLogToStderr(true);
    }
    // Waits for the worker and collects, as a silent frame does.
    std::vector<SoundCache::Handle> settle() {
        cache_.waitForDecoding();
        return cache_.collect();
    }
    static std::size_t logLines() {
        std::size_t count = 0;
        for (const std::string& line : Trace::instance().captured())
            count += line.find(" log ") != std::string::npos;
        return count;
    }

    SoundCache cache_;
};

TEST_F(AudioSoundCache, ASoundIsDecodedOnceAndAt44kHzServesBothUses) {
    const SoundCache::Handle once = cache_.request("tone.m4a", SoundUse::Once);
    EXPECT_EQ(once->state, State::Loading) << "the request returns before the decoding";
    EXPECT_EQ(cache_.request("tone.m4a", SoundUse::Once), once);
    ASSERT_EQ(settle(), std::vector<SoundCache::Handle>{once});
    EXPECT_EQ(once->state, State::Ready);
    EXPECT_TRUE(cache_.contains("tone.m4a"));
    EXPECT_EQ(cache_.request("tone.m4a", SoundUse::Loop), once) << "nothing to resample";
    EXPECT_TRUE(settle().empty());
}

TEST_F(AudioSoundCache, AFailureIsLoggedOnceWhateverTheUseAndAPrefetchLogsNothing) {
    struct Case {
        const char* file;
        bool decodes;  // found, so the failure comes from the worker
    };
    for (const Case c : {Case{"missing.m4a", false}, Case{"broken.m4a", true}}) {
        SCOPED_TRACE(c.file);
        cache_.clear();
        Trace::instance().startCapture();
        const SoundCache::Handle ahead = cache_.prefetch(c.file, SoundUse::Once);
        EXPECT_EQ(ahead == nullptr, !c.decodes) << "a missing file is not remembered ahead";
        settle();
        EXPECT_EQ(logLines(), 0u) << "nobody played it yet";
        const SoundCache::Handle played = cache_.request(c.file, SoundUse::Once);
        const SoundCache::Handle looped = cache_.request(c.file, SoundUse::Loop);
        settle();
        EXPECT_EQ(played->state, State::Failed);
        EXPECT_EQ(looped->state, State::Failed);
        EXPECT_EQ(logLines(), 1u);
        EXPECT_FALSE(cache_.contains(c.file));
    }
}

// Under ThreadSanitizer: the engine thread asks, drops and clears while the worker decodes.
TEST(ThreadsAudioSoundCache, RequestsDropsAndClearsWhileTheWorkerDecodes) {
    Assets::instance().setUserDirectory(std::filesystem::path(ZUV_SOURCE_DIR) /
                                        "tests/fixtures/audio");
    setLogToStderr(false);
    {
        SoundCache cache;
        for (int round = 0; round < 50; ++round) {
            (void)cache.request("tone.m4a", round % 2 ? SoundUse::Loop : SoundUse::Once);
            (void)cache.prefetch("broken.m4a", SoundUse::Once);
            if (round % 3 == 0) cache.drop("tone.m4a");
            if (round % 7 == 0) cache.clear();
            (void)cache.collect();
        }
        cache.holdDecoding(true);
        (void)cache.request("tone.m4a", SoundUse::Once);
        cache.waitForDecoding();  // held: returns without the decode
        cache.holdDecoding(false);
        cache.waitForDecoding();
        (void)cache.collect();
        EXPECT_TRUE(cache.contains("tone.m4a"));
    }  // destroyed with work still queued
    Assets::instance().setUserDirectory({});
    setLogToStderr(true);
}

}  // namespace
}  // namespace engine
