// make_sounds' own behaviour on small tables: what it renders, what it refuses and why,
// that the same table gives the same bytes, and that only changed lines are made again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "SeamlessLoop.h"
#include "SoundMaker.h"
#include "SoundTable.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {
using namespace sounds;
namespace fs = std::filesystem;

// Parses a one-line table and returns its only line, so the rendering tests can start from table
// text. A line that does not parse fails the test here, and an empty SoundLine keeps front() from
// being called on an empty vector.
SoundLine onlyLine(const std::string& text) {
    const SoundTable table = parseSoundTable(text, "sounds.tsv");
    // The message after << is evaluated only when the expectation fails, so errors.front() is not
    // reached while errors is empty.
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    return table.lines.empty() ? SoundLine{} : table.lines.front();
}

// Counts sign changes between neighbours, with zero counted as positive. A steady tone crosses
// twice per cycle, so the count over a known length gives its pitch.
int zeroCrossings(const Samples& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

// The steepest move between neighbouring samples, used as the yardstick for clicks: a jump at a
// loop's seam is judged against what the sound does anyway. Fewer than two samples give 0.
float largestStep(const Samples& samples) {
    float largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

TEST(SoundRenderTest, ATonePlaysItsPitchForItsLengthAtTheEffectLevel) {
    const Rendered tone = renderSound(onlyLine("a.m4a\teffect\t-\tsine 441 0.5"));
    ASSERT_TRUE(tone.error.empty()) << tone.error;
    EXPECT_EQ(tone.samples.size(), 22050u);
    EXPECT_NEAR(zeroCrossings(tone.samples), 441, 2);
    EXPECT_NEAR(*std::max_element(tone.samples.begin(), tone.samples.end()), 0.7f, 1e-4f);
}

// Compares the first and last tenth of a second, 4410 samples each. A steady 200 Hz would cross
// zero about 40 times there and 2000 Hz about 400 times, so a factor of five leaves room for the
// pitch moving within each slice, yet fails a tone that stays put.
TEST(SoundRenderTest, AGlideEndsAtItsTargetPitch) {
    const Rendered glide = renderSound(onlyLine("a.m4a\teffect\tlevel=1\tsine 200->2000 1 flat"));
    ASSERT_TRUE(glide.error.empty()) << glide.error;
    const Samples head(glide.samples.begin(), glide.samples.begin() + 4410);
    const Samples tail(glide.samples.end() - 4410, glide.samples.end());
    EXPECT_LT(zeroCrossings(head), zeroCrossings(tail) / 5);
}

// The * takes the source's length from len=, and nothing may be added for ringing out: 0.25 s is
// 11025 samples exactly, since one extra sample would shift every repeat.
TEST(SoundRenderTest, ALoopIsExactlyItsPeriodLong) {
    const Rendered loop = renderSound(onlyLine("a.m4a\teffect\tloop len=0.25\tnoise * hp=3000"));
    ASSERT_TRUE(loop.error.empty()) << loop.error;
    EXPECT_EQ(loop.samples.size(), 11025u);
}

// A tone that does not fit its period whole would click at the seam without the join.
TEST(SeamlessLoopTest, TheTailFoldedIntoTheHeadHidesAnUnevenSeam) {
    // Half a second of 100.5 Hz holds 50.25 cycles, so the period ends near the sine's peak while
    // its start is at 0. The extra seamSamples() are the continuation that the join needs.
    const std::size_t period = kSampleRate / 2;
    Samples rendered(period + seamSamples());
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        rendered[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 100.5 * i / kSampleRate));
    }
    // Proves that the raw tone does have a bad seam; otherwise the check after the join would pass
    // without the join doing anything.
    ASSERT_GT(std::abs(rendered[period - 1] - rendered[0]), 10 * largestStep(rendered));
    const Samples loop = joinSeamlessly(rendered, period);
    ASSERT_EQ(loop.size(), period);
    // Once joined, going from the last sample back to the first may be hardly larger than an
    // ordinary step within the loop.
    EXPECT_LE(std::abs(loop.back() - loop.front()), 1.5f * largestStep(loop));
}

// What rings past the period must sound over the head, all of it, however long it is.
TEST(SeamlessLoopTest, FoldingAddsTheTailOntoTheHeadWrappingAsOftenAsItOutlastsThePeriod) {
    // Sample i must land on i modulo the period. With period 3 the seven samples wrap twice: 1, 4
    // and 7 add up in the first place, 2 and 5 in the second, 3 and 6 in the third. With period 7
    // nothing is left over and the samples stay as they are.
    struct Case {
        std::size_t period;
        Samples folded;
    };
    const Samples rendered = {1, 2, 3, 4, 5, 6, 7};
    const Case cases[] = {
        {7, {1, 2, 3, 4, 5, 6, 7}},
        {5, {1 + 6, 2 + 7, 3, 4, 5}},
        {3, {1 + 4 + 7, 2 + 5, 3 + 6}},
    };
    // Exact comparison of floats holds here because small whole numbers and their sums are
    // represented without rounding.
    for (const Case& fold : cases)
        EXPECT_EQ(foldTail(rendered, fold.period), fold.folded) << fold.period;
}

// Loudness of the samples from `from` up to but not including `to`. The range must not be empty,
// or the division is 0 by 0, and `to` must not pass the end of the samples.
double rms(const Samples& samples, std::size_t from, std::size_t to) {
    double energy = 0;
    for (std::size_t i = from; i < to; ++i)
        energy += double(samples[i]) * samples[i];
    return std::sqrt(energy / static_cast<double>(to - from));
}

// The two limits lie a factor of 200 apart, so a faint leftover counts neither as heard nor as
// silence.
constexpr double kAudible = 0.02;
constexpr double kSilent = 1e-4;

// The length is the beats at the tempo; only a tune that ends gets room to ring out.
TEST(TuneRenderTest, ATuneLastsItsBeatsAtItsTempoAndIsHeard) {
    struct Case {
        const char* line;
        double seconds;
    };
    // Seconds are beats * 60 / bpm, and the longest part decides. The second row has 4 + 2 beats
    // at 90, so 4 s; the last has four beats at 150, so 1.6 s, because kick+hat strikes both drums
    // on one beat. The third names no tempo, and its 4 beats in 2 s pin the default at 120.
    const Case cases[] = {
        {"a.m4a\ttune\tloop bpm=240\tlead C5 E5 G5 C6; bass C3:2 G2:2", 1.0},
        {"a.m4a\ttune\tloop bpm=90\tlead C5 E5 G5 C6 r:2; drums kick hat snare", 4.0},
        {"a.m4a\ttune\t-\tlead C5 E5 G5:2", 2.0 + kTuneTailSeconds},
        {"a.m4a\ttune\tbpm=60 bass=38\tbass C2:1.5 r:0.5", 2.0 + kTuneTailSeconds},
        {"a.m4a\ttune\tbpm=150\tdrums kick+hat hat snare+hat hat", 1.6 + kTuneTailSeconds},
    };
    for (const Case& tune : cases) {
        const Rendered rendered = renderSound(onlyLine(tune.line));
        ASSERT_TRUE(rendered.error.empty()) << tune.line << ": " << rendered.error;
        EXPECT_EQ(rendered.samples.size(), std::size_t(std::lround(tune.seconds * kSampleRate)))
            << tune.line;
        EXPECT_GT(rms(rendered.samples, 0, rendered.samples.size()), kAudible) << tune.line;
        // A waveform need not swing equally far both ways, so the peak is the larger of the two
        // sides. Tunes are brought to 0.6.
        const auto [lowest, highest] =
            std::minmax_element(rendered.samples.begin(), rendered.samples.end());
        EXPECT_NEAR(std::max(-*lowest, *highest), 0.6f, 1e-4f) << tune.line;
    }
}

// Each part's notes start on their own beat, not at the start of the sound.
TEST(TuneRenderTest, NotesSoundFromTheirBeatAndNotBefore) {
    for (const char* line :
         {"a.m4a\ttune\tbpm=120\tlead r:2 A4:2", "a.m4a\ttune\tbpm=120\tbass r:2 A2:2",
          "a.m4a\ttune\tbpm=120\tdrums r:2 kick snare"}) {
        const Rendered rendered = renderSound(onlyLine(line));
        ASSERT_TRUE(rendered.error.empty()) << line << ": " << rendered.error;
        // At 120 bpm a beat is half a second, so the two-beat rest ends at sample 2 * beat.
        const std::size_t beat = kSampleRate / 2;
        // Stops 64 samples, about 1.5 ms, before the note's beat, so that only the rest itself is
        // measured for silence.
        EXPECT_LT(rms(rendered.samples, 0, 2 * beat - 64), kSilent) << line;
        EXPECT_GT(rms(rendered.samples, 2 * beat, 3 * beat), kAudible) << line;
    }
}

// The fundamental of a held tone from a stretch of its middle: the shortest lag whose
// autocorrelation comes near the best (a sound font's tones are rich in harmonics, so
// zero crossings overcount).
double fundamentalHz(const Samples& samples, std::size_t from) {
    // The caller must supply at least from + kWindow + longest + 2 samples, because the search
    // also looks one lag beyond the longest.
    constexpr std::size_t kWindow = 4096;
    const auto correlation = [&](std::size_t lag) {
        double sum = 0;
        for (std::size_t i = from; i < from + kWindow; ++i)
            sum += double(samples[i]) * samples[i + lag];
        return sum;
    };
    // These lags limit the search to pitches from 50 Hz to about 2000 Hz: 882 samples down to 22.
    const std::size_t shortest = kSampleRate / 2000, longest = kSampleRate / 50;
    double best = 0;
    for (std::size_t lag = shortest; lag <= longest; ++lag)
        best = std::max(best, correlation(lag));
    // Two or three periods match nearly as well as one, so taking the best lag could report an
    // octave too low; the first local peak within 90 percent of the best is taken instead. A4
    // peaks near lag 100, which gives 441 Hz. Silence returns the shortest lag's 2004.5 Hz and no
    // match at all returns 0, and both miss the expected pitches.
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        if (correlation(lag) >= 0.9 * best && correlation(lag) >= correlation(lag - 1) &&
            correlation(lag) >= correlation(lag + 1)) {
            return double(kSampleRate) / double(lag);
        }
    }
    return 0;
}

TEST(TuneRenderTest, EachPartPlaysItsPitch) {
    struct Case {
        const char* line;
        double hz;
    };
    const Case cases[] = {
        {"a.m4a\ttune\tlead=73\tlead A4:2", 440},
        {"a.m4a\ttune\tlead=73\tlead A5:2", 880},
        {"a.m4a\ttune\t-\tlead C#5:2", 554.37},
        {"a.m4a\ttune\t-\tbass A2:2", 110},
    };
    for (const Case& tone : cases) {
        const Rendered rendered = renderSound(onlyLine(tone.line));
        ASSERT_TRUE(rendered.error.empty()) << tone.line << ": " << rendered.error;
        // Measuring starts a quarter of a second in, past the attack and well inside the
        // one-second note. Whole-sample lags are coarse, so 3 percent is allowed; a neighbouring
        // semitone is about 6 percent away and still fails.
        EXPECT_NEAR(fundamentalHz(rendered.samples, kSampleRate / 4), tone.hz, tone.hz * 0.03)
            << tone.line;
    }
}

TEST(TuneRenderTest, TheTableChoosesTheInstruments) {
    const std::string tune = "\tlead C5 E5; bass C3 G2";
    const Samples plain = renderSound(onlyLine("a.m4a\ttune\t-" + tune)).samples;
    // Failed renders hold no samples and would compare equal to each other, so the reference must
    // hold some first.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(renderSound(onlyLine("a.m4a\ttune\tlead=11 bass=33" + tune)).samples, plain)
        << "the defaults are vibraphone and finger bass";
    EXPECT_NE(renderSound(onlyLine("a.m4a\ttune\tlead=73" + tune)).samples, plain);
    EXPECT_NE(renderSound(onlyLine("a.m4a\ttune\tbass=32" + tune)).samples, plain);
}

// The last note rings past the loop's end; cut there, it would stop dead at the seam while
// the head begins in silence.
TEST(TuneRenderTest, ALoopCarriesWhatRingsPastItsEndOverItsStart) {
    // Four beats at 120 bpm make 2 s, and the only note starts at 1.5 s. Any sound at the head can
    // therefore come only from what was carried over the end.
    const Rendered loop = renderSound(onlyLine("a.m4a\ttune\tloop bpm=120\tlead r:3 C5:1"));
    ASSERT_TRUE(loop.error.empty()) << loop.error;
    const Samples& samples = loop.samples;
    ASSERT_EQ(samples.size(), 2u * kSampleRate);
    // A hundredth of a second, 441 samples, on either side of the seam.
    const std::size_t edge = kSampleRate / 100;
    const double end = rms(samples, samples.size() - edge, samples.size());
    const double start = rms(samples, 0, edge);
    // The end must be audible before it serves as divisor; without the carried ring the start
    // would be near 0 and so would the ratio.
    ASSERT_GT(end, kAudible);
    EXPECT_NEAR(start / end, 1.0, 0.5);
    EXPECT_LE(std::abs(samples.back() - samples.front()), 2 * largestStep(samples));
}

TEST(SoundTableTest, BrokenLinesAreReportedWithTheirLineAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The first row lacks the settings column, which must be present as "-" even when there is
    // nothing to set.
    const Case cases[] = {
        {"a.m4a\teffect\tsine 440 0.1", "4 tab-separated columns"},
        {"a.m4a\tchirp\t-\tsine 440 0.1", "unknown kind"},
        {"../a.m4a\teffect\t-\tsine 440 0.1", "not a bare file name"},
        {"a.m4a\teffect\tlen=1 len=2\tsine 440 0.1", "given twice"},
    };
    for (const Case& broken : cases) {
        // The comment line in front puts the broken line second, so the expected ":2:" also shows
        // that skipped lines are counted.
        const SoundTable table =
            parseSoundTable(std::string("# comment\n") + broken.line, "sounds.tsv");
        ASSERT_EQ(table.errors.size(), 1u) << broken.line;
        EXPECT_NE(table.errors[0].find("sounds.tsv:2: "), std::string::npos) << table.errors[0];
        EXPECT_NE(table.errors[0].find(broken.reason), std::string::npos) << table.errors[0];
        EXPECT_TRUE(table.lines.empty());
    }
    // Both lines are valid alone; the error must name the second one, where the repeated name is
    // met.
    const SoundTable twice =
        parseSoundTable("a.m4a\teffect\t-\tsine 440 0.1\na.m4a\teffect\t-\tnoise 0.1", "t");
    ASSERT_EQ(twice.errors.size(), 1u);
    EXPECT_NE(twice.errors[0].find("t:2: \"a.m4a\" again"), std::string::npos) << twice.errors[0];
}

// These lines have well-formed columns, so onlyLine accepts them and the refusal has to come from
// renderSound, with an error and no samples.
TEST(SoundRenderTest, BrokenSourcesAreRefusedWithTheirReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // 1e30 parses as a number but is too large for any integer sample count, repeat count or
    // program, so a range check has to stop it before conversion. Programs run from 0 to 127 in
    // whole numbers: 128, -1 and 7.5 are all refused.
    const Case cases[] = {
        {"a.m4a\teffect\t-\tbuzz 440 0.1", "unknown source \"buzz\""},
        {"a.m4a\teffect\t-\tsine 440", "lacks its frequency or length"},
        {"a.m4a\teffect\t-\tsine -5 0.1", "bad frequency"},
        {"a.m4a\teffect\t-\tsine 440 0.1 wobble", "bad word \"wobble\""},
        {"a.m4a\teffect\t-\tsine 440 0.1 times=0", "bad word"},
        {"a.m4a\teffect\t-\tsine 440 0.1 times=1e30", "bad word"},
        {"a.m4a\teffect\t-\tsine 440 1e30", "a time above"},
        {"a.m4a\teffect\t-\tsine 440 0.1 at=1e30", "a time above"},
        {"a.m4a\teffect\t-\tsine 90000 0.1", "a frequency above"},
        {"a.m4a\teffect\tlevel=2\tsine 440 0.1", "level must be"},
        {"a.m4a\teffect\t-\tsine 440 0.1;", "an empty layer"},
        {"a.m4a\teffect\tloop\tnoise *", "needs len="},
        {"a.m4a\teffect\t-\tnoise *", "a length within"},
        {"a.m4a\teffect\tbpm=100\tsine 440 0.1", "not a setting of effect lines"},
        {"a.m4a\teffect\tlen=long\tsine 440 0.1", "needs a number"},
        {"a.m4a\ttune\t-\tlead C5 H5", "bad note \"H5\""},
        {"a.m4a\ttune\t-\torgan C5", "unknown instrument"},
        {"a.m4a\ttune\t-\tdrums kick C5", "bad drum \"C5\""},
        {"a.m4a\ttune\t-\tdrums kick+", "bad drum"},
        {"a.m4a\ttune\tbpm=0\tlead C5", "tempo"},
        {"a.m4a\ttune\t-\tlead C5:1e30", "a length within"},
        {"a.m4a\ttune\tlead=128\tlead C5", "General MIDI program"},
        {"a.m4a\ttune\tbass=-1\tbass C3", "General MIDI program"},
        {"a.m4a\ttune\tlead=7.5\tlead C5", "General MIDI program"},
        {"a.m4a\ttune\tlead=1e30\tlead C5", "General MIDI program"},
        {"a.m4a\ttune\tlead=flute\tlead C5", "needs a number"},
        {"a.m4a\tvoice\tpitch=120\tHello", "pitch must be within"},
        {"a.m4a\tvoice\tspeed=1e30\tHello", "speed within"},
        {"a.m4a\tvoice\tshift=3\tHello", "shift must be within"},
    };
    for (const Case& broken : cases) {
        const Rendered rendered = renderSound(onlyLine(broken.line));
        EXPECT_TRUE(rendered.samples.empty()) << broken.line;
        EXPECT_NE(rendered.error.find(broken.reason), std::string::npos)
            << broken.line << ": " << rendered.error;
    }
}

// A scratch table and two output folders.
class MakeSoundsTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder, and
    // remove_all clears what an earlier process with the same id may have left. The FFmpeg log
    // level holds for the whole process.
    void SetUp() override {
        av_log_set_level(AV_LOG_ERROR);
        root = fs::temp_directory_path() / ("zuv_make_sounds_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        writeTable(kLines);
    }
    void TearDown() override { fs::remove_all(root); }

    // Replaces the whole table. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next make reads it.
    void writeTable(const std::string& text) {
        std::ofstream(root / "sounds.tsv", std::ios::binary) << text;
    }
    MakeReport make(const std::string& folder) {
        return makeSounds(root / "sounds.tsv", root / folder);
    }
    // A missing file reads as an empty string, so a test comparing two files must also check that
    // they are not empty.
    std::string bytes(const std::string& folder, const std::string& name) {
        std::ifstream in(root / folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static constexpr const char* kLines =
        "# four kinds of line\n"
        "click.m4a\teffect\t-\tsine 1200->900 0.04 decay=6; noise 0.01 hp\n"
        "hiss.m4a\teffect\tloop len=0.5\tnoise * hp=3000 trem=4:0.5\n"
        "tune.m4a\ttune\tloop bpm=240\tlead C5 E5 G5 C6; bass C3:2 G2:2; drums kick+hat snare\n"
        "hello.m4a\tvoice\tvariant=f4 pitch=80 shift=1.25\tHello, doctor!\n";
    fs::path root;
};

// Two separate folders make the second run render everything anew instead of finding the first
// run's files unchanged.
TEST_F(MakeSoundsTest, TheSameTableGivesTheSameBytes) {
    const MakeReport first = make("a");
    ASSERT_TRUE(first.errors.empty()) << first.errors.front();
    ASSERT_TRUE(make("b").errors.empty());
    EXPECT_EQ(first.made, 4);
    for (const char* name : {"click.m4a", "hiss.m4a", "tune.m4a", "hello.m4a"}) {
        EXPECT_FALSE(bytes("a", name).empty()) << name;
        EXPECT_EQ(bytes("a", name), bytes("b", name)) << name;
    }
}

TEST_F(MakeSoundsTest, OnlyChangedOrMissingLinesAreMadeAgain) {
    ASSERT_TRUE(make("a").errors.empty());
    MakeReport again = make("a");
    EXPECT_EQ(again.made, 0);
    EXPECT_EQ(again.unchanged, 4);

    std::string table = kLines;
    table.replace(table.find("decay=6"), 7, "decay=4");
    writeTable(table);
    // The line of hiss stays the same, so remembering the table alone is not enough: the run must
    // notice that the file is gone.
    fs::remove(root / "a" / "hiss.m4a");
    again = make("a");
    EXPECT_EQ(again.made, 2);  // the changed click and the lost hiss
    EXPECT_EQ(again.unchanged, 2);
}

TEST_F(MakeSoundsTest, ALineTakenOutTakesItsFileAlong) {
    ASSERT_TRUE(make("a").errors.empty());
    std::string table = kLines;
    // Erases from the start of the hiss line to the start of the tune line, newline included,
    // which leaves a valid table of three sounds.
    table.erase(table.find("hiss.m4a"), table.find("tune.m4a") - table.find("hiss.m4a"));
    writeTable(table);
    ASSERT_TRUE(make("a").errors.empty());
    EXPECT_FALSE(fs::exists(root / "a" / "hiss.m4a"));
    EXPECT_TRUE(fs::exists(root / "a" / "click.m4a"));
}

TEST_F(MakeSoundsTest, ABrokenLineIsReportedAndTheOthersAreStillMade) {
    writeTable(std::string(kLines) + "bad.m4a\teffect\t-\tsine 440\n");
    const MakeReport report = make("a");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("sounds.tsv:6: \"bad.m4a\": "), std::string::npos)
        << report.errors[0];
    EXPECT_EQ(report.made, 4);
    EXPECT_FALSE(fs::exists(root / "a" / "bad.m4a"));
}

// The build's command: its summary line and its exit status.
struct CommandRun {
    // Standard output and standard error together, in the order the command wrote them to the
    // pipe.
    std::string output;
    // Stays -1 when the command could not be started, so a check for 0 fails.
    int status = -1;
};

CommandRun runMakeSounds(const fs::path& table, const fs::path& output) {
    // The single quotes keep paths with spaces whole in the shell, and 2>&1 is needed because
    // popen hands over standard output only, while error text is checked too.
    const std::string command = "'" ZUV_BINARY_DIR "/tools/sounds/make_sounds' --table '" +
                                table.string() + "' --out '" + output.string() + "' 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    // Reads to the end before pclose, so the command can finish writing; a line longer than the
    // buffer arrives in pieces and is joined again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    // pclose gives a wait status, not the plain exit code, so it is compared only with 0.
    run.status = pclose(pipe);
    return run;
}

TEST_F(MakeSoundsTest, TheCommandSaysWhatItMadeAndFailsOnABrokenLine) {
    CommandRun run = runMakeSounds(root / "sounds.tsv", root / "a");
    EXPECT_EQ(run.status, 0) << run.output;
    // rfind with position 0 tests for a prefix; the rest of the summary is left open.
    EXPECT_EQ(run.output.rfind("sounds: 4 made, 0 unchanged, ", 0), 0u) << run.output;
    run = runMakeSounds(root / "sounds.tsv", root / "a");
    EXPECT_EQ(run.output.rfind("sounds: 0 made, 4 unchanged, ", 0), 0u) << run.output;

    writeTable(std::string(kLines) + "bad.m4a\teffect\t-\tsine 440\n");
    run = runMakeSounds(root / "sounds.tsv", root / "a");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("sounds: sounds.tsv:6: \"bad.m4a\": "), std::string::npos)
        << run.output;
}

}  // namespace
