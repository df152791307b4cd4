// Bringing sounds of any rate and channel count to the mix format: levels, what the rate
// conversion lets through, and loops that stay seamless once resampled. The sounds are
// 16-bit WAVs written by the test, so each measurement knows exactly what went in.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/Mixer.h"
#include "support/WavFile.h"

namespace engine {
namespace {

constexpr double kAmplitude = 0.5;

// Interleaved frames of `channels` channels; sample(frame, channel) gives each value.
using Signal = std::function<double(std::size_t frame, int channel)>;

Signal tone(double hertz, int rate) {
    return [=](std::size_t frame, int) {
        return kAmplitude *
               std::sin(2 * std::numbers::pi * hertz * static_cast<double>(frame) / rate);
    };
}

std::vector<float> channelOf(const PcmData& pcm, int channel) {
    std::vector<float> samples(pcm.frames());
    for (std::size_t frame = 0; frame < samples.size(); ++frame)
        samples[frame] = pcm.samples[frame * kMixChannels + static_cast<std::size_t>(channel)];
    return samples;
}

double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

// The amplitude of the component at `hertz`, through a Hann window so a strong tone nearby
// leaks nothing measurable into it.
double amplitudeAt(const std::vector<float>& samples, double hertz, std::size_t from,
                   std::size_t count) {
    std::complex<double> sum;
    double weights = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / count);
        const double phase =
            2 * std::numbers::pi * hertz * static_cast<double>(from + i) / kMixSampleRate;
        sum += window * samples[from + i] * std::polar(1.0, -phase);
        weights += window;
    }
    return 2 * std::abs(sum) / weights;
}

class AudioDecoderResample : public testing::Test {
protected:
    void SetUp() override {
        // Own to this process and test: runs of the suite may share the temporary folder.
        directory_ = std::filesystem::path(testing::TempDir()) /
                     ("audio_decoder_resample_" + std::to_string(getpid()) + "_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path newWav(int rate, int channels, std::size_t frames, const Signal& sample) {
        const std::filesystem::path path =
            directory_ / ("sound" + std::to_string(files_++) + ".wav");
        enginetest::writeWav(path, {.rate = rate, .channels = channels}, frames, sample);
        return path;
    }
    DecodedAudio decodeWav(int rate, int channels, std::size_t frames, const Signal& sample,
                           SoundUse use = SoundUse::Once) {
        return decodeAudioFile(newWav(rate, channels, frames, sample), use);
    }

    std::filesystem::path directory_;
    int files_ = 0;
};

constexpr int kSourceRates[] = {22050, 44100, 48000};

TEST_F(AudioDecoderResample, MonoReachesBothSidesAsLoudAsStereoAndChannelsStayApart) {
    for (const int rate : kSourceRates) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const std::size_t frames = static_cast<std::size_t>(rate);  // one second
        const DecodedAudio mono = decodeWav(rate, 1, frames, tone(1000, rate));
        const DecodedAudio stereo = decodeWav(rate, 2, frames, [&](std::size_t frame, int side) {
            return side == 0 ? tone(1000, rate)(frame, 0) : 0.0;
        });
        ASSERT_TRUE(mono) << mono.error;
        ASSERT_TRUE(stereo) << stereo.error;
        EXPECT_EQ(mono.resampled, rate != kMixSampleRate);
        EXPECT_TRUE(channelOf(*mono.data, 0) == channelOf(*mono.data, 1)) << "the same both sides";
        const std::size_t middle = kMixSampleRate / 4;
        const auto level = [&](const DecodedAudio& decoded, int side) {
            return amplitudeAt(channelOf(*decoded.data, side), 1000, middle, kMixSampleRate / 2);
        };
        EXPECT_NEAR(decibels(level(mono, 0) / kAmplitude), 0, 0.1) << "mono at unity gain";
        EXPECT_NEAR(decibels(level(stereo, 0) / kAmplitude), 0, 0.1);
        EXPECT_LT(level(stereo, 1), 1e-6) << "the silent right side stays silent";
    }
}

// A 1 kHz tone comes out as the same tone at the mix rate: same level, pitch and phase.
TEST_F(AudioDecoderResample, PassbandToneKeepsItsLevelPitchAndTiming) {
    for (const int rate : kSourceRates) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const DecodedAudio decoded =
            decodeWav(rate, 2, static_cast<std::size_t>(rate), tone(1000, rate));
        ASSERT_TRUE(decoded) << decoded.error;
        ASSERT_EQ(decoded.data->frames(), std::size_t{kMixSampleRate});
        const std::vector<float> left = channelOf(*decoded.data, 0);
        const std::size_t middle = kMixSampleRate / 4;
        EXPECT_NEAR(decibels(amplitudeAt(left, 1000, middle, kMixSampleRate / 2) / kAmplitude), 0,
                    0.1);
        double worst = 0;
        for (std::size_t frame = 1000; frame + 1000 < left.size(); ++frame)
            worst = std::max(worst, std::fabs(left[frame] - tone(1000, kMixSampleRate)(frame, 0)));
        EXPECT_LT(decibels(worst / kAmplitude), -60) << "off the ideal tone somewhere";
    }
}

// What lies above the mix rate's Nyquist must not fold back into the audible band, and an
// upsampled source must not gain a mirror image of itself above its own Nyquist.
TEST_F(AudioDecoderResample, NeitherAliasesNorImagesAreHeard) {
    struct Case {
        const char* what;
        int rate;
        double toneHertz;
        double unwantedHertz;
    };
    const Case cases[] = {
        {"alias", 48000, 22500, kMixSampleRate - 22500.0},
        {"image", 22050, 10800, 22050 - 10800.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedAudio decoded =
            decodeWav(c.rate, 1, static_cast<std::size_t>(c.rate), tone(c.toneHertz, c.rate));
        ASSERT_TRUE(decoded) << decoded.error;
        const std::vector<float> left = channelOf(*decoded.data, 0);
        const double unwanted =
            amplitudeAt(left, c.unwantedHertz, kMixSampleRate / 4, kMixSampleRate / 2);
        EXPECT_LT(decibels(unwanted / kAmplitude), -60);
    }
}

TEST_F(AudioDecoderResample, MixRateSoundIsUntouchedSampleForSampleWhateverItsUse) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        const std::size_t frames = 3000;
        // Every frame different, and the channels too.
        const Signal ramp = [](std::size_t frame, int channel) {
            return (channel == 0 ? 1.0 : -1.0) * static_cast<double>(frame % 700) / 1000;
        };
        const DecodedAudio once = decodeWav(kMixSampleRate, channels, frames, ramp);
        const DecodedAudio loop = decodeWav(kMixSampleRate, channels, frames, ramp, SoundUse::Loop);
        ASSERT_TRUE(once) << once.error;
        ASSERT_TRUE(loop) << loop.error;
        EXPECT_FALSE(once.resampled);
        EXPECT_FALSE(loop.resampled);
        ASSERT_EQ(once.data->frames(), frames);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            for (int side = 0; side < kMixChannels; ++side) {
                const float expected =
                    enginetest::toSixteenBits(ramp(frame, channels == 1 ? 0 : side)) / 32768.0f;
                ASSERT_EQ(once.data->samples[frame * 2 + static_cast<std::size_t>(side)], expected)
                    << "frame " << frame << " side " << side;
            }
        }
        EXPECT_TRUE(loop.data->samples == once.data->samples) << "a loop decodes as a one-shot";
    }
}

// The decoded loop played back to back, as the mixer plays it.
float ringSample(const PcmData& pcm, std::size_t frame) {
    return pcm.samples[(frame % pcm.frames()) * kMixChannels];
}

// Root mean square of the difference from the ideal tone over a window, in dB of the tone.
double errorAround(const std::function<double(std::size_t)>& heard,
                   const std::function<double(std::size_t)>& ideal, std::size_t centre,
                   std::size_t halfWidth) {
    double sum = 0;
    for (std::size_t frame = centre - halfWidth; frame < centre + halfWidth; ++frame) {
        const double error = heard(frame) - ideal(frame);
        sum += error * error;
    }
    return decibels(std::sqrt(sum / (2.0 * halfWidth)) / kAmplitude);
}

struct LoopCase {
    int rate;
    std::size_t sourceFrames;
    std::size_t mixFrames;  // sourceFrames * 44100 / rate
};
// 3 kHz fits a whole number of periods into every one of these loops, at either rate; the
// last is shorter than the resampler's filter reaches.
constexpr double kLoopHertz = 3000;
const LoopCase kLoops[] = {
    {22050, 2205, 4410},
    {44100, 4410, 4410},
    {48000, 4800, 4410},
    {48000, 160, 147},
};

TEST_F(AudioDecoderResample, LoopSeamIsAsCleanAsTheInsideOfTheLoop) {
    for (const LoopCase& loop : kLoops) {
        SCOPED_TRACE(testing::Message() << loop.rate << " Hz, " << loop.sourceFrames << " frames");
        const DecodedAudio decoded =
            decodeWav(loop.rate, 2, loop.sourceFrames, tone(kLoopHertz, loop.rate), SoundUse::Loop);
        ASSERT_TRUE(decoded) << decoded.error;
        ASSERT_EQ(decoded.data->frames(), loop.mixFrames);
        const auto heard = [&](std::size_t frame) { return ringSample(*decoded.data, frame); };
        const auto ideal = [](std::size_t frame) {
            return tone(kLoopHertz, kMixSampleRate)(frame, 0);
        };
        const std::size_t halfWidth = std::min<std::size_t>(100, loop.mixFrames / 4);
        const double inside = errorAround(heard, ideal, loop.mixFrames / 2, halfWidth);
        const double seam = errorAround(heard, ideal, loop.mixFrames, halfWidth);
        EXPECT_LT(seam, inside + 3) << "inside the loop " << inside << " dB";
        EXPECT_LT(inside, -80) << "the loop itself is the tone";
    }
}

TEST_F(AudioDecoderResample, LoopLengthIsTheSourceLengthAtTheMixRateRounded) {
    struct Case {
        int rate;
        std::size_t sourceFrames;
        std::size_t mixFrames;
    };
    const Case cases[] = {
        {48000, 4801, 4411},  // 4411.01
        {48000, 4806, 4416},  // 4415.51
        {22050, 1, 2},
        {32000, 100, 138},  // 137.81
    };
    for (const Case& c : cases) {
        for (const SoundUse use : {SoundUse::Once, SoundUse::Loop}) {
            const DecodedAudio decoded =
                decodeWav(c.rate, 2, c.sourceFrames, tone(500, c.rate), use);
            ASSERT_TRUE(decoded) << decoded.error;
            EXPECT_EQ(decoded.data->frames(), c.mixFrames) << c.rate << " Hz, " << c.sourceFrames;
        }
    }
}

// A steady level shows what the resampler saw past the ends: a loop sees itself and stays
// level, a one-shot sees silence and rings near its ends.
TEST_F(AudioDecoderResample, OneShotMeetsSilenceAtBothEndsAndALoopMeetsItself) {
    for (const int rate : {22050, 48000}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const Signal steady = [](std::size_t, int) { return kAmplitude; };
        const auto frames = static_cast<std::size_t>(rate / 10);
        const DecodedAudio once = decodeWav(rate, 1, frames, steady);
        const DecodedAudio loop = decodeWav(rate, 1, frames, steady, SoundUse::Loop);
        ASSERT_TRUE(once) << once.error;
        ASSERT_TRUE(loop) << loop.error;
        EXPECT_TRUE(loop.resampled);
        // How far each end strays from the level, over the filter's reach.
        const auto strayAtEnds = [](const PcmData& pcm) {
            const std::vector<float> samples = channelOf(pcm, 0);
            const std::size_t reach = kMixSampleRate / 500;  // 2 ms
            double start = 0, end = 0;
            for (std::size_t i = 0; i < reach; ++i) {
                start = std::max(start, std::fabs(samples[i] - kAmplitude));
                end = std::max(end, std::fabs(samples[samples.size() - 1 - i] - kAmplitude));
            }
            return std::pair{start / kAmplitude, end / kAmplitude};
        };
        const auto [onceStart, onceEnd] = strayAtEnds(*once.data);
        const auto [loopStart, loopEnd] = strayAtEnds(*loop.data);
        EXPECT_GT(onceStart, 0.004);
        EXPECT_GT(onceEnd, 0.004);
        EXPECT_LT(loopStart, 1e-5);
        EXPECT_LT(loopEnd, 1e-5);
        EXPECT_NEAR(channelOf(*once.data, 0)[once.data->frames() / 2], kAmplitude, 1e-4);
    }
}

// The same loops through the real mixer, many times round. Its own delay and fades do not
// matter: the tone's phase is fitted to what was heard, and the worst stretch of the error
// is compared with a typical one, wherever the seams fell.
TEST_F(AudioDecoderResample, MixerPlaysTheResampledLoopWithoutATick) {
    for (const LoopCase& loop : kLoops) {
        SCOPED_TRACE(testing::Message() << loop.rate << " Hz, " << loop.sourceFrames << " frames");
        const DecodedAudio decoded =
            decodeWav(loop.rate, 1, loop.sourceFrames, tone(kLoopHertz, loop.rate), SoundUse::Loop);
        ASSERT_TRUE(decoded) << decoded.error;
        auto mixer = std::make_unique<Mixer>();
        MixerCommand start;
        start.kind = MixerCommand::Kind::Start;
        start.loop = true;
        start.voice = 1;
        start.pcm = decoded.data.get();
        ASSERT_TRUE(mixer->trySend(start));
        const std::size_t settle = kMixSampleRate / 10;  // past any fade-in and delay
        const std::size_t frames = settle + std::max<std::size_t>(4 * loop.mixFrames, 8192);
        std::vector<float> mix(frames * kMixChannels);
        for (std::size_t at = 0; at < frames; at += 512)
            mixer->render(mix.data() + at * kMixChannels, std::min<std::size_t>(512, frames - at));

        // The least-squares tone: its sine and cosine parts at the known frequency.
        const double omega = 2 * std::numbers::pi * kLoopHertz / kMixSampleRate;
        double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
        for (std::size_t frame = settle; frame < frames; ++frame) {
            const double s = std::sin(omega * frame), c = std::cos(omega * frame);
            ss += s * s, sc += s * c, cc += c * c;
            xs += mix[frame * 2] * s, xc += mix[frame * 2] * c;
        }
        const double determinant = ss * cc - sc * sc;
        const double sine = (xs * cc - xc * sc) / determinant;
        const double cosine = (xc * ss - xs * sc) / determinant;
        const auto heard = [&](std::size_t frame) { return mix[frame * 2]; };
        const auto fitted = [&](std::size_t frame) {
            return sine * std::sin(omega * frame) + cosine * std::cos(omega * frame);
        };
        EXPECT_NEAR(decibels(std::hypot(sine, cosine) / kAmplitude), 0, 0.1);
        const std::size_t halfWidth = 64;
        std::vector<double> errors;
        for (std::size_t centre = settle + halfWidth; centre + halfWidth <= frames;
             centre += halfWidth)
            errors.push_back(errorAround(heard, fitted, centre, halfWidth));
        std::sort(errors.begin(), errors.end());
        EXPECT_LT(errors.back(), errors[errors.size() / 2] + 6)
            << "the worst stretch against a typical one";
    }
}

// The decoder runs on the sound cache's worker, beside whatever else decodes meanwhile.
class ThreadsAudioDecoder : public AudioDecoderResample {};

TEST_F(ThreadsAudioDecoder, DecodesAlikeOnSeveralThreadsAtOnce) {
    const std::filesystem::path loop = newWav(48000, 2, 4800, tone(kLoopHertz, 48000));
    const std::filesystem::path oneShot = newWav(22050, 1, 2205, tone(kLoopHertz, 22050));
    const std::filesystem::path broken = directory_ / "broken.wav";
    std::ofstream(broken) << "RIFF, but nothing after it";
    const DecodedAudio loopAlone = decodeAudioFile(loop, SoundUse::Loop);
    const DecodedAudio oneShotAlone = decodeAudioFile(oneShot);
    ASSERT_TRUE(loopAlone && oneShotAlone);
    constexpr int kThreads = 4;
    int alike[kThreads] = {};
    int failedWithAReason[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                const DecodedAudio looped = decodeAudioFile(loop, SoundUse::Loop);
                const DecodedAudio once = decodeAudioFile(oneShot);
                const DecodedAudio failed = decodeAudioFile(broken);
                alike[t] += looped && looped.data->samples == loopAlone.data->samples && once &&
                            once.data->samples == oneShotAlone.data->samples;
                failedWithAReason[t] += !failed && !failed.error.empty();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(alike[t], 5) << "thread " << t;
        EXPECT_EQ(failedWithAReason[t], 5) << "thread " << t;
    }
}

}  // namespace
}  // namespace engine
