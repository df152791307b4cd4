// Every screen has its sounds decoded ahead from its own list, so a list must hold every
// sound the screen plays, with the loop flag it plays it with. Checked on what the game
// really plays: the tour through every screen with the generated pack, and every session
// the end-to-end tests have recorded. The lists' names must also be sounds the pack makes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "SoundTable.h"
#include "kit/SceneSounds.h"
#include "support/TourRun.h"

namespace {

namespace fs = std::filesystem;

struct TraceLine {
    std::string time;  // the frame's time stamp: one per frame
    std::string category;
    std::string rest;
};

std::optional<TraceLine> parseLine(const std::string& text) {
    const auto first = text.find(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto second = text.find(' ', first + 1);
    if (second == std::string::npos)
        return TraceLine{text.substr(0, first), text.substr(first + 1), {}};
    return TraceLine{text.substr(0, first), text.substr(first + 1, second - first - 1),
                     text.substr(second + 1)};
}

struct Played {
    std::string file;
    bool loop = false;
};

// `effect play ID "FILE" loop=L` and `music play "FILE" loop=L`.
std::optional<Played> parsePlay(const TraceLine& line) {
    constexpr std::string_view kLoopField = "\" loop=";
    if (line.category != "effect" && line.category != "music") return std::nullopt;
    if (!line.rest.starts_with("play ")) return std::nullopt;
    const auto open = line.rest.find('"');
    const auto close = line.rest.rfind(kLoopField);
    if (open == std::string::npos || close == std::string::npos || close <= open)
        return std::nullopt;
    return Played{line.rest.substr(open + 1, close - open - 1),
                  line.rest.substr(close + kLoopField.size()) == "1"};
}

struct SceneRequest {
    bool builds = false;  // run, replace, replace-all, push: the scene was built just now
    std::string scene;    // empty: none is left running
};

// `scene VERB NAME`; a pop goes back to a scene built long before.
SceneRequest parseScene(const TraceLine& line) {
    const auto space = line.rest.find(' ');
    const std::string verb = line.rest.substr(0, space);
    return {verb != "pop", space == std::string::npos ? "" : line.rest.substr(space + 1)};
}

bool listed(std::string_view scene, const Played& sound) {
    for (const SceneSound& entry : SceneSounds::of(scene))
        if (entry.file == sound.file && entry.loop == sound.loop) return true;
    return false;
}

struct Verdict {
    int heard = 0;
    std::vector<std::string> unlisted;  // "TIME "FILE" loop=L in SCENE"
};

// A scene is built, and its "scene" line written, in the middle of a frame of the scene
// that asks for it; the change lands at the next frame. So a sound played in that frame
// before the line may be the new scene's (its init) or the running one's; any other sound
// is the running scene's.
void checkFrame(const std::vector<TraceLine>& frame, std::string& running, Verdict& verdict) {
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const std::optional<Played> sound = parsePlay(frame[i]);
        if (!sound) continue;
        ++verdict.heard;
        std::string building;
        for (std::size_t j = i + 1; j < frame.size() && building.empty(); ++j) {
            if (frame[j].category != "scene") continue;
            const SceneRequest request = parseScene(frame[j]);
            if (!request.builds) break;
            building = request.scene;
        }
        if (listed(running, *sound) || (!building.empty() && listed(building, *sound))) continue;
        std::string where = running.empty() ? "no scene" : running;
        if (!building.empty()) where += " or " + building;
        verdict.unlisted.push_back(frame[i].time + " \"" + sound->file +
                                   "\" loop=" + (sound->loop ? "1" : "0") + " in " + where);
    }
    for (const TraceLine& line : frame)
        if (line.category == "scene") running = parseScene(line).scene;
}

Verdict checkTrace(std::istream& trace) {
    Verdict verdict;
    std::string running;
    std::vector<TraceLine> frame;
    std::string text;
    while (std::getline(trace, text)) {
        std::optional<TraceLine> line = parseLine(text);
        if (!line) continue;
        if (!frame.empty() && frame.front().time != line->time) {
            checkFrame(frame, running, verdict);
            frame.clear();
        }
        frame.push_back(std::move(*line));
    }
    checkFrame(frame, running, verdict);
    return verdict;
}

Verdict checkTrace(const std::string& text) {
    std::istringstream in(text);
    return checkTrace(in);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The check itself, on traces small enough to read: it must see a sound a list lacks, tell
// a loop from a one-shot, and give a sound to the scene that played it.
TEST(SceneSoundsCheck, FindsTheSoundsAScenesListLacks) {
    struct Case {
        const char* what;
        const char* trace;
        std::vector<std::string> unlisted;
    };
    const Case cases[] = {
        {"sounds in their scenes' lists",
         "0.000 scene run SplashActivity\n"
         "0.550 music play \"BG_Change.m4a\" loop=1\n"
         "0.550 effect play 1 \"zuvinoparlet.m4a\" loop=0\n"
         "0.550 scene replace HelloWorld\n"
         "0.567 effect play 2 \"bus_small.m4a\" loop=0\n",
         {}},
        {"another scene's sound",
         "0.000 scene run HelloWorld\n"
         "1.000 effect play 1 \"ECG.m4a\" loop=1\n",
         {"1.000 \"ECG.m4a\" loop=1 in HelloWorld"}},
        {"a loop played once, music played without its loop",
         "0.000 scene run PlayArea_1\n"
         "1.000 effect play 1 \"ECG.m4a\" loop=0\n"
         "2.000 scene replace SplashActivity\n"
         "2.017 music play \"BG_Change.m4a\" loop=0\n",
         {"1.000 \"ECG.m4a\" loop=0 in PlayArea_1",
          "2.017 \"BG_Change.m4a\" loop=0 in SplashActivity"}},
        {"after its line a frame is still the leaving scene's, and the next frame is not",
         "0.000 scene run HelloWorld\n"
         "1.000 scene replace LevelScreen\n"
         "1.000 effect play 1 \"pop up button sound.m4a\" loop=0\n"
         "1.017 effect play 2 \"pop up button sound.m4a\" loop=0\n",
         {"1.017 \"pop up button sound.m4a\" loop=0 in LevelScreen"}},
        {"a pop builds nothing: the frame's sounds are the leaving scene's",
         "0.000 scene run PaintView\n"
         "1.000 effect play 1 \"ECG.m4a\" loop=1\n"
         "1.000 scene pop PlayArea_1\n",
         {"1.000 \"ECG.m4a\" loop=1 in PaintView"}},
    };
    for (const Case& c : cases) {
        const Verdict verdict = checkTrace(std::string(c.trace));
        EXPECT_EQ(verdict.unlisted, c.unlisted) << c.what;
        EXPECT_GT(verdict.heard, 0) << c.what;
    }
}

class SceneSoundsTour : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() / ("zuv_scene_sounds_" + std::to_string(getpid()));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    int playTour() const { return enginetest::playTour(trace()); }
    fs::path trace() const { return directory_ / "tour.trace"; }

    fs::path directory_;
};

TEST_F(SceneSoundsTour, EveryScreenPlaysOnlyWhatItsListHolds) {
    ASSERT_EQ(playTour(), 0);
    std::ifstream lines(trace());
    std::ostringstream text;
    text << lines.rdbuf();
    EXPECT_EQ(text.str().find("has no sound list"), std::string::npos)
        << "every screen's scene() asks for a list under the screen's own name";
    const Verdict verdict = checkTrace(text.str());
    EXPECT_GT(verdict.heard, 0) << "the tour plays sounds";
    EXPECT_TRUE(verdict.unlisted.empty())
        << "not in the list of the scene playing them:" << joined(verdict.unlisted);
}

// The end-to-end tests keep these traces equal to what the game does, tool by tool.
TEST(SceneSoundsRecorded, EveryRecordedSessionPlaysOnlyWhatTheListsHold) {
    int sessions = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(ZUV_SOURCE_DIR) / "tests" / "e2e" / "expected")) {
        if (entry.path().extension() != ".trace") continue;
        std::ifstream file(entry.path());
        std::ostringstream text;
        text << file.rdbuf();
        if (text.str().find(" scene run SplashActivity\n") == std::string::npos) continue;
        ++sessions;
        const Verdict verdict = checkTrace(text.str());
        EXPECT_TRUE(verdict.unlisted.empty())
            << entry.path().filename().string() << ":" << joined(verdict.unlisted);
    }
    EXPECT_GT(sessions, 0) << "the game's recorded sessions are found";
}

// A list's name the pack does not make is never decoded ahead; a sound the pack makes but no
// list holds is one a screen plays undecoded, wherever no trace has reached it yet.
TEST(SceneSoundsTable, TheListsHoldEverySoundOfTheTableLoopsFirst) {
    const sounds::SoundTable table =
        sounds::readSoundTable(fs::path(ZUV_SOURCE_DIR) / "assets" / "sounds" / "sounds.tsv");
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    std::set<std::string, std::less<>> made;
    for (const sounds::SoundLine& line : table.lines)
        made.insert(line.name);

    std::set<std::string, std::less<>> listedSomewhere;
    for (const std::string_view scene : SceneSounds::scenes()) {
        bool oneShotSeen = false;
        for (const SceneSound& sound : SceneSounds::of(scene)) {
            EXPECT_TRUE(made.contains(sound.file))
                << scene << " lists \"" << sound.file << "\", which sounds.tsv does not make";
            EXPECT_FALSE(sound.loop && oneShotSeen)
                << scene << " lists the loop \"" << sound.file << "\" after a one-shot";
            oneShotSeen = oneShotSeen || !sound.loop;
            listedSomewhere.insert(std::string(sound.file));
        }
    }
    for (const std::string& name : made)
        EXPECT_TRUE(listedSomewhere.contains(name)) << "no screen's list holds \"" << name << "\"";
}

}  // namespace
