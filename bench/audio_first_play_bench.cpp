// The first play of a 60 s piece of music (mono AAC in .m4a, as the game's are), as the
// engine thread sees it.
//
// BM_FirstPlayOfMusic, taken turn about within every iteration so both see the same machine:
// "now_ms" is what playMusic costs the engine thread, which hands the decoding to the worker
// (the benchmark's own time); "decode_ms" is the decoding that used to run right there on
// the first play, and still runs, on the worker; "decode_over_now" is their ratio. Each is
// the median over the iterations, as a busy machine preempts the odd one. A frame lasts
// 16.7 ms: the first play must cost well under one millisecond.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "AacWriter.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Assets.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* kMusic = "first_play_music.m4a";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A minute of a tune-like signal: notes of a scale with a decaying envelope and a harmonic.
sounds::Samples minuteOfMusic() {
    sounds::Samples samples(60 * sounds::kSampleRate);
    const double scale[] = {261.6, 293.7, 329.6, 349.2, 392.0, 440.0, 493.9, 523.3};
    const std::size_t note = sounds::kSampleRate / 4;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double hertz = scale[(i / note) % 8];
        const double t = static_cast<double>(i % note) / sounds::kSampleRate;
        const double phase =
            2 * std::numbers::pi * hertz * static_cast<double>(i) / sounds::kSampleRate;
        samples[i] = static_cast<float>(std::exp(-6 * t) *
                                        (0.4 * std::sin(phase) + 0.1 * std::sin(2 * phase)));
    }
    return samples;
}

class MusicFolder {
public:
    MusicFolder()
        : folder_(fs::temp_directory_path() / ("zuv_first_play_" + std::to_string(getpid()))) {
        fs::create_directories(folder_);
        error_ = sounds::writeM4a(folder_ / kMusic, minuteOfMusic());
        engine::Assets::instance().setUserDirectory(folder_);
    }
    ~MusicFolder() {
        engine::Assets::instance().setUserDirectory({});
        fs::remove_all(folder_);
    }
    const std::string& error() const { return error_; }
    fs::path music() const { return folder_ / kMusic; }

private:
    fs::path folder_;
    std::string error_;
};

void BM_FirstPlayOfMusic(benchmark::State& state) {
    const MusicFolder folder;
    if (!folder.error().empty()) {
        state.SkipWithError(folder.error().c_str());
        return;
    }
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.useSilentOutput();
    std::vector<double> decodes, nows;
    bool decodeFirst = true;
    for (auto _ : state) {
        double decode = 0, now = 0;
        const auto decodeOnThisThread = [&] {
            const auto start = Clock::now();
            const engine::DecodedAudio decoded =
                engine::decodeAudioFile(folder.music(), engine::SoundUse::Loop);
            decode = millisecondsSince(start);
            benchmark::DoNotOptimize(decoded.data);
        };
        if (decodeFirst) decodeOnThisThread();
        const auto start = Clock::now();
        audio.playMusic(kMusic, true);
        now = millisecondsSince(start);
        audio.advance(0);  // the silent output waits for the worker: the music is decoded
        audio.stopMusic(/*releaseData=*/true);  // so the next play is a first play again
        // Two frames: the stop is applied, then its data is freed, here and not in the next play.
        audio.advance(1.0 / 60);
        audio.advance(1.0 / 60);
        if (!decodeFirst) decodeOnThisThread();
        decodeFirst = !decodeFirst;
        state.SetIterationTime(now / 1000);
        decodes.push_back(decode);
        nows.push_back(now);
    }
    audio.shutdown();
    state.counters["now_ms"] = median(nows);
    state.counters["decode_ms"] = median(decodes);
    state.counters["decode_over_now"] = median(decodes) / median(nows);
}
BENCHMARK(BM_FirstPlayOfMusic)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
