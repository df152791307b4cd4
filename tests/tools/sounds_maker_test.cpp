// make_sounds' own behaviour on small tables: what it renders, what it refuses and why,
// that the same table gives the same bytes, and that only changed lines are made again.

#include <gtest/gtest.h>
#include <unistd.h>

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

SoundLine onlyLine(const std::string& text) {
    const SoundTable table = parseSoundTable(text, "sounds.tsv");
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    return table.lines.empty() ? SoundLine{} : table.lines.front();
}

int zeroCrossings(const Samples& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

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

TEST(SoundRenderTest, AGlideEndsAtItsTargetPitch) {
    const Rendered glide = renderSound(onlyLine("a.m4a\teffect\tlevel=1\tsine 200->2000 1 flat"));
    ASSERT_TRUE(glide.error.empty()) << glide.error;
    const Samples head(glide.samples.begin(), glide.samples.begin() + 4410);
    const Samples tail(glide.samples.end() - 4410, glide.samples.end());
    EXPECT_LT(zeroCrossings(head), zeroCrossings(tail) / 5);
}

TEST(SoundRenderTest, ALoopIsExactlyItsPeriodLong) {
    const Rendered loop = renderSound(onlyLine("a.m4a\teffect\tloop len=0.25\tnoise * hp=3000"));
    ASSERT_TRUE(loop.error.empty()) << loop.error;
    EXPECT_EQ(loop.samples.size(), 11025u);
}

// A tone that does not fit its period whole would click at the seam without the join.
TEST(SeamlessLoopTest, TheTailFoldedIntoTheHeadHidesAnUnevenSeam) {
    const std::size_t period = kSampleRate / 2;
    Samples rendered(period + seamSamples());
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        rendered[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 100.5 * i / kSampleRate));
    }
    ASSERT_GT(std::abs(rendered[period - 1] - rendered[0]), 10 * largestStep(rendered));
    const Samples loop = joinSeamlessly(rendered, period);
    ASSERT_EQ(loop.size(), period);
    EXPECT_LE(std::abs(loop.back() - loop.front()), 1.5f * largestStep(loop));
}

TEST(SoundTableTest, BrokenLinesAreReportedWithTheirLineAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"a.m4a\teffect\tsine 440 0.1", "4 tab-separated columns"},
        {"a.m4a\tchirp\t-\tsine 440 0.1", "unknown kind"},
        {"../a.m4a\teffect\t-\tsine 440 0.1", "not a bare file name"},
        {"a.m4a\teffect\tlen=1 len=2\tsine 440 0.1", "given twice"},
    };
    for (const Case& broken : cases) {
        const SoundTable table =
            parseSoundTable(std::string("# comment\n") + broken.line, "sounds.tsv");
        ASSERT_EQ(table.errors.size(), 1u) << broken.line;
        EXPECT_NE(table.errors[0].find("sounds.tsv:2: "), std::string::npos) << table.errors[0];
        EXPECT_NE(table.errors[0].find(broken.reason), std::string::npos) << table.errors[0];
        EXPECT_TRUE(table.lines.empty());
    }
    const SoundTable twice =
        parseSoundTable("a.m4a\teffect\t-\tsine 440 0.1\na.m4a\teffect\t-\tnoise 0.1", "t");
    ASSERT_EQ(twice.errors.size(), 1u);
    EXPECT_NE(twice.errors[0].find("t:2: \"a.m4a\" again"), std::string::npos) << twice.errors[0];
}

TEST(SoundRenderTest, BrokenSourcesAreRefusedWithTheirReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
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
        {"a.m4a\ttune\t-\tdrums C5", "unknown instrument"},
        {"a.m4a\ttune\tbpm=0\tlead C5", "tempo"},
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
    void SetUp() override {
        av_log_set_level(AV_LOG_ERROR);
        root = fs::temp_directory_path() / ("zuv_make_sounds_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        writeTable(kLines);
    }
    void TearDown() override { fs::remove_all(root); }

    void writeTable(const std::string& text) {
        std::ofstream(root / "sounds.tsv", std::ios::binary) << text;
    }
    MakeReport make(const std::string& folder) {
        return makeSounds(root / "sounds.tsv", root / folder);
    }
    std::string bytes(const std::string& folder, const std::string& name) {
        std::ifstream in(root / folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static constexpr const char* kLines =
        "# four kinds of line\n"
        "click.m4a\teffect\t-\tsine 1200->900 0.04 decay=6; noise 0.01 hp\n"
        "hiss.m4a\teffect\tloop len=0.5\tnoise * hp=3000 trem=4:0.5\n"
        "tune.m4a\ttune\tloop bpm=240\tlead C5 E5 G5 C6; bass C3:2 G2:2\n"
        "hello.m4a\tvoice\tvariant=f4 pitch=80 shift=1.25\tHello, doctor!\n";
    fs::path root;
};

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
    fs::remove(root / "a" / "hiss.m4a");
    again = make("a");
    EXPECT_EQ(again.made, 2);  // the changed click and the lost hiss
    EXPECT_EQ(again.unchanged, 2);
}

TEST_F(MakeSoundsTest, ALineTakenOutTakesItsFileAlong) {
    ASSERT_TRUE(make("a").errors.empty());
    std::string table = kLines;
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
    std::string output;
    int status = -1;
};

CommandRun runMakeSounds(const fs::path& table, const fs::path& output) {
    const std::string command = "'" ZUV_BINARY_DIR "/tools/sounds/make_sounds' --table '" +
                                table.string() + "' --out '" + output.string() + "' 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

TEST_F(MakeSoundsTest, TheCommandSaysWhatItMadeAndFailsOnABrokenLine) {
    CommandRun run = runMakeSounds(root / "sounds.tsv", root / "a");
    EXPECT_EQ(run.status, 0) << run.output;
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
