// The story screen: which text each patient shows in each language and how it is drawn, the
// picture and particles, the narration and touches from the first second, leaving for the
// play area at twelve seconds or on a lifted finger, and the back key.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

#include "BackKey.h"
#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Language.h"
#include "engine/scene/Label.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "screens/StoryScene.h"
#include "support/GameTest.h"

namespace {

// Window points of a design point (768 x 1024, y up) in the 320 x 480 window.
engine::Point design(float x, float y) {
    // The axes have different factors, 320/768 (about 0.417) and 480/1024 (about 0.469), so (384,
    // 512) becomes (160, 240), the middle of the window.
    return {x * 320.0f / 768, y * 480.0f / 1024};
}

// The texts as the players have always seen them, stray letters and doubled blanks included.
constexpr std::string_view kRainEnglish =
    "Hey I was enjoying the rain \n,but what went wrong I don't know\nI am feeling feverish, "
    "uh-oh \n need to rush to a doctor";
// Adjacent literals are joined with nothing between them, so the blank that ends a piece belongs
// to the text. The label is compared character for character, and patient 2 expects this same text
// in Russian.
constexpr std::string_view kRainRussian =
    "Эй, я наслаждался дождь  п, но то, что пошло не так, я не знаю  Ni чуствую лихорадит, "
    "э-э-о  п нужно спешить к врачу";
constexpr std::string_view kRainJapanese =
    "ねえ、私は雨の nを楽しんでいたが、私は、 NIは熱っぽい感じて知らないこと間違っていた、おっと "
    "N医者に殺到する必要があります";
constexpr std::string_view kRainSpanish =
    "Hey yo estaba disfrutando de la lluvia  n, pero lo que salió mal No sé  nI estoy "
    "sintiendo febril, uh-oh  n necesito correr a un médico";
constexpr std::string_view kGardenEnglish =
    "I was playing in the garden,\nthe houseflies & germs made me ill,\n let me rush to a "
    "doctor.";
constexpr std::string_view kSnowEnglish =
    "Hey I was enjoying Snowfall,\n I don't know what happened,Uhuhuh\nI am feeling cold and I "
    "am shivering,\nthe snowfall made me sick.";
constexpr std::string_view kSnowSpanish =
    "Hey yo estaba disfrutando de las nevadas,  n No sé lo que pasó, uhuhuh  nI siento frío y "
    "estoy temblando, nevadas  nel me hizo sick.y yo estaba disfrutando de la lluvia  n, pero "
    "lo que salió mal I don 'sé  nI estoy sintiendo febril, uh-oh  n tienen que correr a un "
    "médico";
constexpr std::string_view kBeeEnglish =
    "Something is wrong in my body,oops the honey bee sting me,I need a help from the Doctor.";
constexpr std::string_view kBeeRussian =
    "Со мной что-то не так.\nОй, меня ужалила пчела!\nМне нужна помощь доктора.";
constexpr std::string_view kBeeJapanese =
    "なんだか からだが へんだよ。\nいたっ、ミツバチに さされちゃった！\nおいしゃさんに "
    "たすけてもらわなきゃ。";
constexpr std::string_view kBeeSpanish =
    "Algo no está bien en mi cuerpo.\n¡Ay, me picó una abeja!\nNecesito la ayuda del doctor.";

// One frame, and the rounding of the trace's millisecond stamps.
constexpr double kOneFrame = 1.0 / 60 + 0.001;

// A test starts a story, moves time on with frames or runUntil, and then inspects the scene's
// nodes or searches the captured trace. The helpers read everything captured so far, so a test
// that wants only later lines starts a new capture first.
class StoryTest : public gametest::GameTest {
protected:
    // The story of patient in language, entered and running.
    StoryScene* startStory(int patient, std::string_view language = "en") {
        // Patient and language are globals that the story is built from, and scene() takes no
        // arguments, so both must be set before it is called.
        Character_Selected = patient;
        engine::Language::setOverride(language);
        engine::Scene* scene = StoryScene::scene();
        director().runWithScene(scene);
        frames(1);
        EXPECT_EQ(scene->childCount(), 1u);
        // Null when the scene is empty or its first child is no StoryScene. The check above does
        // not end the test, so callers that use the pointer assert it first. The scene keeps
        // ownership.
        return scene->children().empty() ? nullptr
                                         : dynamic_cast<StoryScene*>(scene->children().front());
    }

    // A finger put down and lifted at a design point, one frame apart.
    void tap(float x, float y) {
        // Two conversions: design units to window points, then window points to the view
        // coordinates that queueTouch expects.
        const engine::Point view = director().convertToView(design(x, y));
        director().queueTouch(engine::TouchPhase::Began, 1, view);
        frames(1);
        director().queueTouch(engine::TouchPhase::Ended, 1, view);
        frames(1);
    }

    // Captured lines (without time stamps) of the given kinds, in order.
    std::vector<std::string> linesOf(std::initializer_list<std::string_view> kinds) const {
        std::vector<std::string> found;
        for (const std::string& line : engine::Trace::instance().captured()) {
            // Drops the time stamp, which ends at the first blank. A line without a blank stays
            // whole, because npos + 1 wraps to 0.
            const std::string text = line.substr(line.find(' ') + 1);
            for (std::string_view kind : kinds) {
                // The blank added to the kind makes the whole first word match, so "music" would
                // not pick up a longer word that begins with it.
                if (text.rfind(std::string(kind) + " ", 0) == 0) found.push_back(text);
            }
        }
        return found;
    }

    // The time stamp of the first captured line that contains what; -1 when none does.
    double timeOf(std::string_view what) const {
        for (const std::string& line : engine::Trace::instance().captured()) {
            // The search covers the whole line, while stod reads the number at its start and stops
            // at the first character that cannot belong to it.
            if (line.find(what) != std::string::npos) return std::stod(line);
        }
        return -1;
    }
};

// What the story label must be for one patient in one language.
struct LabelCase {
    int patient;
    const char* language;
    StoryScene::LabelKind kind;
    std::string_view text;
    const char* font;  // TrueType only
    float fontSize;    // TrueType only
};

using Kind = StoryScene::LabelKind;
// Languages without a text of their own, here fr, de, pt_BR and it, expect the English one, and so
// does patient 3 in Russian. Patient 3 in Japanese expects a label that exists but is empty,
// unlike Kind::None, where there must be no label at all.
const LabelCase kLabelCases[] = {
    {1, "en", Kind::TrueType, kRainEnglish, "GROBOLD.ttf", 30},
    {1, "ru", Kind::TrueType, kRainRussian, "GROBOLD.ttf", 30},
    {1, "ja", Kind::TrueType, kRainJapanese, "GROBOLD.ttf", 30},
    {1, "es", Kind::TrueType, kRainSpanish, "GROBOLD.ttf", 30},
    {1, "fr", Kind::TrueType, kRainEnglish, "GROBOLD.ttf", 30},
    {2, "en", Kind::TrueType, kGardenEnglish, "GROBOLD.ttf", 30},
    {2, "ru", Kind::TrueType, kRainRussian, "GROBOLD.ttf", 30},
    {2, "ja", Kind::TrueType, kRainJapanese, "GROBOLD.ttf", 30},
    {2, "es", Kind::TrueType, kRainSpanish, "GROBOLD.ttf", 30},
    {2, "de", Kind::TrueType, kGardenEnglish, "GROBOLD.ttf", 30},
    {3, "en", Kind::TrueType, kSnowEnglish, "GROBOLD.ttf", 30},
    {3, "ru", Kind::TrueType, kSnowEnglish, "GROBOLD.ttf", 30},
    {3, "ja", Kind::TrueType, "", "GROBOLD.ttf", 30},
    {3, "es", Kind::TrueType, kSnowSpanish, "GROBOLD.ttf", 30},
    {3, "pt_BR", Kind::TrueType, kSnowEnglish, "GROBOLD.ttf", 30},
    {4, "en", Kind::BitmapFont, kBeeEnglish, "", 0},
    {4, "it", Kind::BitmapFont, kBeeEnglish, "", 0},
    {4, "ru", Kind::TrueType, kBeeRussian, "GROBOLD", 35},
    {4, "ja", Kind::TrueType, kBeeJapanese, "GROBOLD", 35},
    {4, "es", Kind::TrueType, kBeeSpanish, "GROBOLD", 35},
    {0, "en", Kind::None, "", "", 0},
    {5, "es", Kind::None, "", "", 0},
};

TEST_F(StoryTest, EachPatientAndLanguageShowsItsTextWithItsLabel) {
    for (const LabelCase& c : kLabelCases) {
        SCOPED_TRACE(std::to_string(c.patient) + " in " + c.language);
        StoryScene* story = startStory(c.patient, c.language);
        ASSERT_NE(story, nullptr);
        engine::Node* label = story->storyLabel();
        // A cast gives null both for a missing label and for one of the other type, so the null
        // assertions below also check the kind of label.
        auto* ttf = dynamic_cast<engine::LabelTTF*>(label);
        auto* bitmap = dynamic_cast<engine::LabelBMFont*>(label);
        switch (c.kind) {
            case Kind::TrueType:
                ASSERT_NE(ttf, nullptr);
                EXPECT_EQ(ttf->string(), c.text);
                EXPECT_EQ(ttf->fontName(), c.font);
                EXPECT_EQ(ttf->fontSize(), c.fontSize);
                EXPECT_EQ(ttf->position(), design(384, 800));
                EXPECT_FLOAT_EQ(ttf->scaleX(), 320.0f / 768);
                // Both axes use the width's factor, so the letters keep their proportions; the
                // picture, in contrast, is stretched by a different factor on each axis.
                EXPECT_FLOAT_EQ(ttf->scaleY(), 320.0f / 768);
                EXPECT_EQ(ttf->color(), engine::kWhite);
                EXPECT_EQ(ttf->opacity(), 255);
                break;
            case Kind::BitmapFont:
                ASSERT_NE(bitmap, nullptr);
                EXPECT_EQ(bitmap->string(), c.text);
                EXPECT_FALSE(bitmap->usesFallback()) << "font.fnt could not be read";
                EXPECT_EQ(bitmap->position(), design(384, 780));
                // 0.6 * 320 / 768 is 0.25, again the same on both axes.
                EXPECT_FLOAT_EQ(bitmap->scaleX(), 0.6f * 320 / 768);
                EXPECT_FLOAT_EQ(bitmap->scaleY(), 0.6f * 320 / 768);
                EXPECT_EQ(bitmap->opacity(), 255);
                break;
            case Kind::None:
                EXPECT_EQ(label, nullptr);
                break;
        }
        // The label's own description agrees with what was built.
        const StoryScene::StoryText told =
            StoryScene::storyTextFor(c.patient, engine::Language::currentCode());
        // The description is asked for with the code that Language reports, not with the table's
        // string, so the override is exercised as well. For Kind::None the text must be empty.
        EXPECT_EQ(told.kind, c.kind);
        EXPECT_EQ(told.text, c.text);
        // The next pass calls runWithScene again, so the director has to be cleared of this story
        // first.
        engine::Director::reset();
    }
}

TEST_F(StoryTest, PictureFillsTheWindowAndParticlesFlyForPatientsOneAndThree) {
    struct Case {
        int patient;
        bool particles;
        engine::Point particleAt;
        bool particlesBeforeLabel;
    };
    // The particle positions are window points, not design units: patient 1 has them at the middle
    // of the top edge, patient 3 at the top right corner.
    const Case cases[] = {
        {1, true, {160, 480}, true},
        {2, false, {}, false},
        {3, true, {320, 480}, false},
        {4, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient);
        StoryScene* story = startStory(c.patient);
        ASSERT_NE(story, nullptr);
        ORPImage* picture = story->picture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(story->children().front(), picture) << "the picture lies beneath the rest";
        EXPECT_EQ(picture->position(), design(384, 512));
        EXPECT_FLOAT_EQ(picture->scaleX(), 320.0f / 768);
        EXPECT_FLOAT_EQ(picture->scaleY(), 480.0f / 1024);
        ORPParticle* particles = story->particles();
        if (!c.particles) {
            EXPECT_EQ(particles, nullptr);
        } else {
            ASSERT_NE(particles, nullptr);
            EXPECT_EQ(particles->position(), c.particleAt);
            EXPECT_FLOAT_EQ(particles->scaleX(), 320.0f / 768);
            EXPECT_FLOAT_EQ(particles->scaleY(), 480.0f / 1024);
            const auto& kids = story->children();
            // Guards the indexes 1 and 2 below. Child order is drawing order, so patient 1's
            // particles pass behind the text and patient 3's in front of it.
            ASSERT_GE(kids.size(), 3u);
            EXPECT_EQ(kids[1], c.particlesBeforeLabel ? particles : story->storyLabel());
            EXPECT_EQ(kids[2], c.particlesBeforeLabel ? story->storyLabel() : particles);
        }
        engine::Director::reset();
    }
    // Asked once after the loop, which never restarts the capture, so a missing asset of an
    // earlier patient is still found.
    EXPECT_EQ(timeOf("has no line in the manifest"), -1) << "every asset has its stand-in";
}

TEST_F(StoryTest, AnUnknownPatientShowsOnlyTheMissingPictureAndStaysSilent) {
    StoryScene* story = startStory(7);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->storyLabel(), nullptr);
    EXPECT_EQ(story->particles(), nullptr);
    // Runs past the first second, when a known patient's narration would start.
    runUntil(2);
    // Only narration files are ruled out; other effect lines, such as a stop, may appear.
    for (const std::string& line : linesOf({"effect"}))
        EXPECT_EQ(line.find("\"story_char_"), std::string::npos) << line;
}

TEST_F(StoryTest, OpensWithTheMusicPausedAndTheAnalyticsHit) {
    startStory(2);
    const std::vector<std::string> lines = linesOf({"music", "effect", "http"});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "music pause");
    EXPECT_NE(lines[1].find("cd=Story_Scene&"), std::string::npos) << lines[1];
    // The exact count makes any further music, effect or http line in the opening frame a failure.
    EXPECT_EQ(lines.size(), 2u) << "no sound before the first second";
}

TEST_F(StoryTest, TheNarrationStartsAtOneSecond) {
    for (int patient = 1; patient <= 4; ++patient) {
        SCOPED_TRACE(patient);
        // Restarted for each patient, so the exact count of two effect lines below covers this
        // story alone.
        engine::Trace::instance().startCapture();
        startStory(patient);
        runUntil(1.5);
        const std::string narration = "\"story_char_" + std::to_string(patient) + ".m4a\" loop=0";
        const std::vector<std::string> effects = linesOf({"effect"});
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_EQ(effects[0], "effect stop-all");
        EXPECT_TRUE(effects[1].starts_with("effect play ")) << effects[1];
        EXPECT_TRUE(effects[1].ends_with(narration)) << effects[1];
        // Together the two checks allow only 1.0 to about 1.018 seconds: never early, and at most
        // one frame plus rounding late.
        EXPECT_GE(timeOf(narration), 1.0);
        EXPECT_NEAR(timeOf(narration), 1.0, kOneFrame);
        engine::Director::reset();
        // The audio engine is a singleton of its own, so it is shut down besides the director to
        // keep one patient's narration out of the next pass.
        engine::AudioEngine::instance().shutdown();
    }
}

// Leaving: music back on, effects silenced, then the play area's turn.
const std::vector<std::string> kLeaving = {
    "music resume",
    "effect stop-all",
};

// The lines from the first of `from` on.
std::vector<std::string> startingAt(const std::vector<std::string>& lines,
                                    const std::string& from) {
    // Gives an empty list when the line is absent, so the callers' size assertion fails instead of
    // a wrong line being compared.
    return {std::find(lines.begin(), lines.end(), from), lines.end()};
}

TEST_F(StoryTest, TheStoryEndsAtTwelveSeconds) {
    startStory(1);
    // Stops just short of the end to show that nothing leaves early; the next call crosses the
    // twelve seconds.
    runUntil(11.9);
    EXPECT_EQ(timeOf("music resume"), -1);
    runUntil(12.1);
    std::vector<std::string> lines = startingAt(linesOf({"music", "effect"}), "music resume");
    ASSERT_GE(lines.size(), 2u);
    // Lines that follow the first two are not this test's concern. The assertion before it
    // matters, because resize would otherwise fill a short list with empty strings.
    lines.resize(2);
    EXPECT_EQ(lines, kLeaving);
    EXPECT_NEAR(timeOf("music resume"), 12.0, kOneFrame);
    EXPECT_EQ(director().runningScene()->name(), "PlayArea_1");
}

TEST_F(StoryTest, ALiftedFingerLeavesFromTheFirstSecondOnAndLogsWhereItWas) {
    startStory(3);
    tap(384, 512);  // in the first second: touches are still off
    EXPECT_EQ(timeOf("music resume"), -1);
    // A touch in the first second must not even be logged, which shows that it was never handled
    // rather than handled without leaving.
    EXPECT_EQ(timeOf("->applyPosition"), -1);

    runUntil(3);
    // Leaves the earlier narration lines out, so the first two lines found below are those of the
    // lift itself.
    engine::Trace::instance().startCapture();
    tap(384, 256);
    std::vector<std::string> lines = linesOf({"music", "effect"});
    ASSERT_GE(lines.size(), 2u);
    lines.resize(2);
    EXPECT_EQ(lines, kLeaving);
    // (384, 256) in design units is (160, 120) in window points. timeOf gives -1 for an absent
    // line, so any stamp from 0 up means it was logged.
    EXPECT_GE(timeOf("->applyPosition(POSX*160, POSY*120);"), 0);
    frames(1);  // the replacement shows from the next frame
    EXPECT_EQ(director().runningScene()->name(), "PlayArea_1");
}

TEST_F(StoryTest, TheBackKeyLeadsToTheLevelScreenAndLeavesTheMusicPaused) {
    // Supplies a bare scene for the back key to lead to. Its name is what the running scene and
    // the trace are checked against.
    setBackKeyScenes(nullptr, [] {
        engine::Scene* level = engine::Scene::create();
        level->setName("LevelScreen");
        return level;
    });
    startStory(2);
    // Between the narration's start at one second and the story's own end at twelve, so only the
    // back key can cause the change of scene.
    runUntil(3);
    director().queueBackKey();
    frames(2);
    EXPECT_EQ(director().runningScene()->name(), "LevelScreen");
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"run StoryScene", "replace LevelScreen"}));
    EXPECT_EQ(timeOf("music resume"), -1);
    // The effects went quiet as it left: the narration's stop comes last.
    EXPECT_EQ(linesOf({"effect"}).back(), "effect stop-all");
    // Goes beyond the twelve seconds at which the story would have left by itself; a timer still
    // alive would resume the music here.
    runUntil(13);
    EXPECT_EQ(timeOf("music resume"), -1) << "the story's timer died with it";
}

TEST_F(StoryTest, AFingerLiftedAsTheBackKeyLeavesDoesNotLeaveAgain) {
    setBackKeyScenes(nullptr, [] {
        engine::Scene* level = engine::Scene::create();
        level->setName("LevelScreen");
        return level;
    });
    startStory(4);
    // Touches count from the first second on, so the lift below would leave for the play area if
    // the back key did not come first.
    runUntil(2);
    const engine::Point view = director().convertToView(design(100, 100));
    director().queueTouch(engine::TouchPhase::Began, 1, view);
    frames(1);
    // Key and lift are queued for the same frame, key first, so the lift arrives when the story is
    // already being replaced.
    director().queueBackKey();
    director().queueTouch(engine::TouchPhase::Ended, 1, view);
    frames(2);
    EXPECT_EQ(director().runningScene()->name(), "LevelScreen");
    // Leaving for the play area resumes the music, so its absence, with a single replacement in
    // the trace, shows that the lift started no second exit.
    EXPECT_EQ(timeOf("music resume"), -1);
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"run StoryScene", "replace LevelScreen"}));
}

}  // namespace
