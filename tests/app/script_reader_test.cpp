// The script reader: every command reads into what the player needs, and a malformed
// line rejects the whole script with a message naming the file and the line, so nothing
// runs half a script.

#include <gtest/gtest.h>

#include <string>

#include "Script.h"

namespace {

ScriptCommand only(const std::string& line) {
    const Script script = parseScript(line, "t.script");
    EXPECT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.commands.size(), 1u);
    return script.commands.empty() ? ScriptCommand{} : script.commands.front();
}

TEST(ScriptReader, ReadsEveryCommandWithItsLineNumber) {
    const Script script = parseScript(
        "# a comment line\n"
        "\n"
        "wait 0.5\r\n"
        "frames 3   # trailing comment\n"
        "   down 2 100 200\n"
        "move 2 -10.5 1e3\n"
        "up 2 0 0\n"
        "tap 384 512\n"
        "drag 0 0 768 1024 0.25\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "java onEvent\n"
        "snapshot out/shot.png\n"
        "state\n"
        "quit",
        "t.script");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.commands.size(), 14u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].verb, ScriptVerb::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[1].verb, ScriptVerb::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].verb, ScriptVerb::Down);
    EXPECT_EQ(c[2].touchId, 2);
    EXPECT_EQ(c[2].from.x, 100);
    EXPECT_EQ(c[2].from.y, 200);
    EXPECT_EQ(c[3].verb, ScriptVerb::Move);
    EXPECT_EQ(c[3].from.x, -10.5);
    EXPECT_EQ(c[3].from.y, 1000);
    EXPECT_EQ(c[4].verb, ScriptVerb::Up);
    EXPECT_EQ(c[5].verb, ScriptVerb::Tap);
    EXPECT_EQ(c[6].verb, ScriptVerb::Drag);
    EXPECT_EQ(c[6].to.x, 768);
    EXPECT_EQ(c[6].to.y, 1024);
    EXPECT_EQ(c[6].frames, 15);
    EXPECT_EQ(c[7].verb, ScriptVerb::KeyBack);
    EXPECT_EQ(c[8].verb, ScriptVerb::Background);
    EXPECT_EQ(c[9].verb, ScriptVerb::Foreground);
    EXPECT_EQ(c[10].verb, ScriptVerb::Java);
    EXPECT_EQ(c[10].name, "onEvent");
    EXPECT_EQ(c[10].argument, "");
    EXPECT_EQ(c[11].verb, ScriptVerb::Snapshot);
    EXPECT_EQ(c[11].name, "out/shot.png");
    EXPECT_EQ(c[12].verb, ScriptVerb::State);
    EXPECT_EQ(c[13].verb, ScriptVerb::Quit);
    EXPECT_EQ(c[13].line, 16);
}

TEST(ScriptReader, SecondsRoundToTheNearestFrame) {
    EXPECT_EQ(only("wait 0").frames, 0);
    EXPECT_EQ(only("wait 0.008").frames, 0);   // 0.48 of a frame
    EXPECT_EQ(only("wait 0.0084").frames, 1);  // 0.504 of a frame
    EXPECT_EQ(only("wait 1").frames, 60);
    EXPECT_EQ(only("wait 86400").frames, kMaxScriptFrames);
    // A drag always moves at least once, so its last move lands on the end point.
    EXPECT_EQ(only("drag 1 2 3 4 0").frames, 1);
}

TEST(ScriptReader, JavaTakesTheRestOfTheLineAsItsArgument) {
    const ScriptCommand command = only("java  onMessage   hello   there  # not this");
    EXPECT_EQ(command.name, "onMessage");
    EXPECT_EQ(command.argument, "hello   there");
    EXPECT_EQ(only("java onCode a#b").argument, "a#b") << "# inside a word is no comment";
}

struct BadLine {
    std::string line;
    std::string what;  // the message after "script t.script:4: "
    friend void PrintTo(const BadLine& bad, std::ostream* out) { *out << bad.line; }
};

class MalformedScriptLine : public testing::TestWithParam<BadLine> {};

// The bad line sits after three good ones, so the message must name line 4 and no command
// of the good lines may survive.
TEST_P(MalformedScriptLine, RejectsTheScriptNamingTheLine) {
    const Script script =
        parseScript("wait 1\n# fine\nstate\n" + GetParam().line + "\nquit\n", "t.script");
    EXPECT_FALSE(script.ok());
    EXPECT_TRUE(script.commands.empty());
    EXPECT_EQ(script.error, "script t.script:4: " + GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptReader, MalformedScriptLine,
    testing::Values(
        BadLine{"jump 1 2", "unknown command \"jump\""},
        BadLine{"Wait 1", "unknown command \"Wait\""},
        BadLine{"wait", "missing argument: expected \"wait S\""},
        BadLine{"wait 1 2", "extra argument: expected \"wait S\""},
        BadLine{"wait abc", "wait: \"abc\" is not a number"},
        BadLine{"wait 1s", "wait: \"1s\" is not a number"},
        BadLine{"wait nan", "wait: \"nan\" is not a number"},
        BadLine{"wait inf", "wait: \"inf\" is not a number"},
        BadLine{"wait +1", "wait: \"+1\" is not a number"},
        BadLine{"wait -1", "wait: \"-1\" seconds is outside 0 to 86400"},
        BadLine{"wait 1e300", "wait: \"1e300\" seconds is outside 0 to 86400"},
        BadLine{"frames 1.5", "frames: \"1.5\" is not a whole number from 0 to 5184000"},
        BadLine{"frames -1", "frames: \"-1\" is not a whole number from 0 to 5184000"},
        BadLine{"frames 99999999999999999999",
                "frames: \"99999999999999999999\" is not a whole number from 0 to 5184000"},
        BadLine{"down 1 2", "missing argument: expected \"down ID X Y\""},
        BadLine{"down 1 2 3 4", "extra argument: expected \"down ID X Y\""},
        BadLine{"down x 1 2", "down: touch id \"x\" is not a whole number"},
        BadLine{"down 2147483648 1 2", "down: touch id \"2147483648\" is not a whole number"},
        BadLine{"move 1 2 3e", "move: \"3e\" is not a number"},
        BadLine{"up 1 0x10 3", "up: \"0x10\" is not a number"},
        BadLine{"tap 1", "missing argument: expected \"tap X Y\""},
        BadLine{"tap 1 2 3", "extra argument: expected \"tap X Y\""},
        BadLine{"tap 1,2 3", "tap: \"1,2\" is not a number"},
        BadLine{"drag 0 0 1 1", "missing argument: expected \"drag X1 Y1 X2 Y2 S\""},
        BadLine{"drag 0 0 1 y 1", "drag: \"y\" is not a number"},
        BadLine{"drag 0 0 1 1 -1", "drag: \"-1\" seconds is outside 0 to 86400"},
        BadLine{"key", "missing argument: expected \"key back\""},
        BadLine{"key menu", "key: unknown key \"menu\" (only back)"},
        BadLine{"key back now", "extra argument: expected \"key back\""},
        BadLine{"background now", "extra argument: expected \"background\""},
        BadLine{"java", "missing argument: expected \"java NAME [ARG]\""},
        BadLine{"java # only a comment", "missing argument: expected \"java NAME [ARG]\""},
        BadLine{"snapshot", "missing argument: expected \"snapshot FILE.png\""},
        BadLine{"snapshot shot.jpg", "snapshot: \"shot.jpg\" is not a .png file name"},
        BadLine{"snapshot .png", "snapshot: \".png\" is not a .png file name"},
        BadLine{"snapshot a.png b.png", "extra argument: expected \"snapshot FILE.png\""},
        BadLine{"state now", "extra argument: expected \"state\""},
        BadLine{"quit now", "extra argument: expected \"quit\""}));

TEST(ScriptReader, AFileThatCannotBeReadIsAnError) {
    const Script missing = readScript("/nonexistent/dir/x.script");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, "script /nonexistent/dir/x.script: cannot be read");
    EXPECT_FALSE(readScript(testing::TempDir()).ok()) << "a directory is not a script";
}

TEST(ScriptReader, AnEmptyScriptHasNoCommands) {
    const Script script = parseScript("", "t.script");
    EXPECT_TRUE(script.ok());
    EXPECT_TRUE(script.commands.empty());
}

}  // namespace
