// The script reader: every command reads into what the player needs, and a malformed
// line rejects the whole script with a message naming the file and the line, so nothing
// runs half a script.

#include <gtest/gtest.h>

#include <string>

#include "Script.h"

namespace {

// Reads a script of one line and returns its single command. It uses EXPECT because ASSERT needs a
// function that returns void, so a failed read carries on to the return.
ScriptCommand only(const std::string& line) {
    const Script script = parseScript(line, "t.script");
    EXPECT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.commands.size(), 1u);
    // A rejected line leaves no commands, and front() on an empty vector is undefined, so a
    // default command is returned and the caller's own checks fail normally.
    return script.commands.empty() ? ScriptCommand{} : script.commands.front();
}

// The script has 20 lines, but the comment and the blank line give no command, so 18 commands are
// expected. It also mixes in a CRLF line end, leading spaces, a trailing comment and a last line
// with no newline.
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
        "pixel 12.5 -3\n"
        "state\n"
        "nodes\n"
        "resize 700 480\n"
        "click 0 369\n"
        "quit",
        "t.script");
    ASSERT_TRUE(script.ok()) << script.error;
    // Stops the test on a wrong count, since the checks below index up to c[17].
    ASSERT_EQ(script.commands.size(), 18u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].verb, ScriptVerb::Wait);
    EXPECT_EQ(c[0].line, 3);
    // Seconds become frames at 60 a second: 0.5 * 60 = 30.
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[1].verb, ScriptVerb::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].verb, ScriptVerb::Down);
    EXPECT_EQ(c[2].touchId, 2);
    EXPECT_EQ(c[2].from.point.x, 100);
    EXPECT_EQ(c[2].from.point.y, 200);
    EXPECT_EQ(c[3].verb, ScriptVerb::Move);
    // Halves such as -10.5 and 12.5 are exact in binary, so plain equality is enough.
    EXPECT_EQ(c[3].from.point.x, -10.5);
    // Coordinates may be written with an exponent: 1e3 is 1000.
    EXPECT_EQ(c[3].from.point.y, 1000);
    EXPECT_EQ(c[4].verb, ScriptVerb::Up);
    EXPECT_EQ(c[5].verb, ScriptVerb::Tap);
    EXPECT_EQ(c[6].verb, ScriptVerb::Drag);
    EXPECT_EQ(c[6].to.point.x, 768);
    EXPECT_EQ(c[6].to.point.y, 1024);
    // The drag's last word is its seconds: 0.25 * 60 = 15 frames.
    EXPECT_EQ(c[6].frames, 15);
    EXPECT_EQ(c[7].verb, ScriptVerb::KeyBack);
    EXPECT_EQ(c[8].verb, ScriptVerb::Background);
    EXPECT_EQ(c[9].verb, ScriptVerb::Foreground);
    EXPECT_EQ(c[10].verb, ScriptVerb::Java);
    EXPECT_EQ(c[10].name, "onEvent");
    // The argument of a java line is optional and reads as an empty string when left out.
    EXPECT_EQ(c[10].argument, "");
    EXPECT_EQ(c[11].verb, ScriptVerb::Snapshot);
    EXPECT_EQ(c[11].name, "out/shot.png");
    EXPECT_EQ(c[12].verb, ScriptVerb::Pixel);
    EXPECT_EQ(c[12].from.point.x, 12.5);
    EXPECT_EQ(c[12].from.point.y, -3);
    EXPECT_EQ(c[13].verb, ScriptVerb::State);
    EXPECT_EQ(c[14].verb, ScriptVerb::Nodes);
    EXPECT_EQ(c[15].verb, ScriptVerb::Resize);
    // resize and click fill windowX and windowY, whole numbers kept apart from the fractional
    // points that the touch commands use.
    EXPECT_EQ(c[15].windowX, 700);
    EXPECT_EQ(c[15].windowY, 480);
    EXPECT_EQ(c[16].verb, ScriptVerb::Click);
    EXPECT_EQ(c[16].windowX, 0);
    EXPECT_EQ(c[16].windowY, 369);
    EXPECT_EQ(c[17].verb, ScriptVerb::Quit);
    EXPECT_EQ(c[17].line, 20);
}

// Half a frame is about 0.00833 s, and 0.008 and 0.0084 lie on either side of it. A reader that
// cut fractions off would give 0 for both, and one that rounded up would give 1 for both.
TEST(ScriptReader, SecondsRoundToTheNearestFrame) {
    EXPECT_EQ(only("wait 0").frames, 0);
    EXPECT_EQ(only("wait 0.008").frames, 0);   // 0.48 of a frame
    EXPECT_EQ(only("wait 0.0084").frames, 1);  // 0.504 of a frame
    EXPECT_EQ(only("wait 1").frames, 60);
    // The longest wait is a day: 86400 * 60 = 5184000 frames, the same limit that the frames
    // command names in its error message.
    EXPECT_EQ(only("wait 86400").frames, kMaxScriptFrames);
    // A drag always moves at least once, so its last move lands on the end point.
    EXPECT_EQ(only("drag 1 2 3 4 0").frames, 1);
}

// The spaces around the name and before the comment are dropped, while the run of three spaces
// inside the argument is kept as written.
TEST(ScriptReader, JavaTakesTheRestOfTheLineAsItsArgument) {
    const ScriptCommand command = only("java  onMessage   hello   there  # not this");
    EXPECT_EQ(command.name, "onMessage");
    EXPECT_EQ(command.argument, "hello   there");
    // A # starts a comment only at the beginning of a word, so a#b reaches the argument whole.
    EXPECT_EQ(only("java onCode a#b").argument, "a#b") << "# inside a word is no comment";
}

// A script line with the positions it must read into. In an expected position an empty node name
// means a plain point; with a name, the point is the offset from that node, 0 0 when none is
// written.
struct PositionLine {
    std::string line;
    ScriptPosition from;
    ScriptPosition to;  // drag's end; else unused
    // Makes a failing case show its script line, since these cases have no names of their own.
    friend void PrintTo(const PositionLine& c, std::ostream* out) { *out << c.line; }
};

class ScriptPositions : public testing::TestWithParam<PositionLine> {};

// Compares field by field, so a failure tells whether the name, x or y was misread.
void expectPosition(const ScriptPosition& read, const ScriptPosition& expected) {
    EXPECT_EQ(read.node, expected.node);
    EXPECT_EQ(read.point.x, expected.point.x);
    EXPECT_EQ(read.point.y, expected.point.y);
}

// A position is "X Y" or one @NAME word, so the words of a line vary with how it is written.
TEST_P(ScriptPositions, ReadAsPointsOrNodeNamesWithOffsets) {
    const ScriptCommand command = only(GetParam().line);
    expectPosition(command.from, GetParam().from);
    // For a moves line, from is the first finger's position and to is the second's. Other verbs
    // have one position, so to is not compared for them.
    if (command.verb == ScriptVerb::Drag || command.verb == ScriptVerb::Moves)
        expectPosition(command.to, GetParam().to);
}

// A sign both ends the name and starts an offset: @Cut_Injury[1]+70-10 is the node Cut_Injury[1]
// with offset 70, -10, the index staying in the name. A sign right after e or E belongs to the
// exponent instead, so @A+1e-3-2E+1 splits into +1e-3 and -2E+1, giving 0.001 and -20.
INSTANTIATE_TEST_SUITE_P(
    ScriptReader, ScriptPositions,
    testing::Values(PositionLine{"tap @Radio_Icon", {"Radio_Icon", {0, 0}}, {}},
                    PositionLine{"tap @Cut_Injury[1]+70-10", {"Cut_Injury[1]", {70, -10}}, {}},
                    PositionLine{"tap @Toy_Thumb[8]  # a comment", {"Toy_Thumb[8]", {0, 0}}, {}},
                    PositionLine{"down 2 @Radio_Icon+0+0", {"Radio_Icon", {0, 0}}, {}},
                    PositionLine{"up 1 @X-5+12.5", {"X", {-5, 12.5}}, {}},
                    PositionLine{"move 1 @A+1e-3-2E+1", {"A", {0.001, -20}}, {}},
                    PositionLine{"drag @Injection_Icon @Injection_Mark+0-70 1",
                                 {"Injection_Icon", {0, 0}},
                                 {"Injection_Mark", {0, -70}}},
                    PositionLine{"drag @A 100 200 1", {"A", {0, 0}}, {"", {100, 200}}},
                    PositionLine{"drag 1 2 @B-1-2 1", {"", {1, 2}}, {"B", {-1, -2}}},
                    PositionLine{"pixel @Radio_Icon", {"Radio_Icon", {0, 0}}, {}},
                    PositionLine{"moves 1 @S-30+0 2 400 171", {"S", {-30, 0}}, {"", {400, 171}}},
                    PositionLine{"moves 1 10 20 2 @S+30+0", {"", {10, 20}}, {"S", {30, 0}}},
                    PositionLine{"pixel @Cut_Injury[1]-4+2.5", {"Cut_Injury[1]", {-4, 2.5}}, {}}));

// A node name takes one word where a point takes two, so the words after it move forward. With two
// names a drag's seconds are the fourth word, not the sixth, and the second id of a moves line is
// the fourth word, not the fifth. Reading by fixed place would pick up the wrong word.
TEST(ScriptReader, NodeWordsLeaveTheOtherArgumentsInPlace) {
    EXPECT_EQ(only("drag @A @B 0.5").frames, 30);
    EXPECT_EQ(only("down 7 @A").touchId, 7);
    EXPECT_EQ(only("moves 3 @A 4 @B").touchId, 3);
    EXPECT_EQ(only("moves 3 @A 4 @B").secondTouchId, 4);
}

// A line that must be refused. It is a std::string rather than a C string so that a case can hold
// a zero byte.
struct BadLine {
    std::string line;
    std::string what;  // the message after "script t.script:4: "
    friend void PrintTo(const BadLine& bad, std::ostream* out) { *out << bad.line; }
};

// Each case is run through the same five-line script and must reject all of it.
class MalformedScriptLine : public testing::TestWithParam<BadLine> {};

// The bad line sits after three good ones, so the message must name line 4 and no command
// of the good lines may survive.
TEST_P(MalformedScriptLine, RejectsTheScriptNamingTheLine) {
    const Script script =
        parseScript("wait 1\n# fine\nstate\n" + GetParam().line + "\nquit\n", "t.script");
    EXPECT_FALSE(script.ok());
    // Both wait and state would have left a command here if the reader kept what it had read
    // before the error.
    EXPECT_TRUE(script.commands.empty());
    EXPECT_EQ(script.error, "script t.script:4: " + GetParam().what);
}

// Numbers are strict: a leading plus, hex, nan, inf and trailing letters are refused, and
// 2147483648, one past the largest 32-bit int, is refused rather than wrapped. A name fills a
// whole position, so "tap @A 5" has an extra argument, while in "tap 5 @A" the name stands where Y
// belongs and is not a number. The case with a zero byte gives its length, 9, because the string
// would otherwise end after "key ". A backslash is doubled in messages, so typed \x1b differs from
// an escaped byte, and UTF-8 letters stay as they are.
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
        BadLine{"moves 1 2 3 4 5",
                "missing argument: expected \"moves ID1 X1 Y1 ID2 X2 Y2\""},
        BadLine{"moves 1 2 3 y 5 6", "moves: touch id \"y\" is not a whole number"},
        BadLine{"moves 1 2 3 1 5 6", "moves: the two fingers are one"},
        BadLine{"moves 1 @A 2 @B 3", "extra argument: expected \"moves ID1 X1 Y1 ID2 X2 Y2\""},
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
        BadLine{"pixel", "missing argument: expected \"pixel X Y\""},
        BadLine{"pixel 1", "missing argument: expected \"pixel X Y\""},
        BadLine{"pixel 1 2 3", "extra argument: expected \"pixel X Y\""},
        BadLine{"pixel @A 2", "extra argument: expected \"pixel X Y\""},
        BadLine{"pixel x 2", "pixel: \"x\" is not a number"},
        BadLine{"pixel 1 nan", "pixel: \"nan\" is not a number"},
        BadLine{"pixel 1 @A", "pixel: \"@A\" is not a number"},
        BadLine{"pixel @A+1", "pixel: \"@A+1\" is not @NAME or @NAME+DX+DY"},
        BadLine{"state now", "extra argument: expected \"state\""},
        BadLine{"nodes all", "extra argument: expected \"nodes\""},
        BadLine{"tap @", "tap: \"@\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @+1+2", "tap: \"@+1+2\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+1", "tap: \"@A+1\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+1+", "tap: \"@A+1+\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+x+1", "tap: \"@A+x+1\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+nan+1", "tap: \"@A+nan+1\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+1-inf", "tap: \"@A+1-inf\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A++1+2", "tap: \"@A++1+2\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+1--2", "tap: \"@A+1--2\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A+1+2+3", "tap: \"@A+1+2+3\" is not @NAME or @NAME+DX+DY"},
        BadLine{"tap @A 5", "extra argument: expected \"tap X Y\""},
        BadLine{"tap 5 @A", "tap: \"@A\" is not a number"},
        BadLine{"down 1 @A 2", "extra argument: expected \"down ID X Y\""},
        BadLine{"drag @A @B", "missing argument: expected \"drag X1 Y1 X2 Y2 S\""},
        BadLine{"drag @A 1 @B 1", "drag: \"@B\" is not a number"},
        BadLine{"drag @A @B+1 1", "drag: \"@B+1\" is not @NAME or @NAME+DX+DY"},
        BadLine{"resize 700", "missing argument: expected \"resize W H\""},
        BadLine{"resize 700 480 1", "extra argument: expected \"resize W H\""},
        BadLine{"resize 0 480", "resize: \"0\" is not a whole number from 1 to 16384"},
        BadLine{"resize 700 -480", "resize: \"-480\" is not a whole number from 1 to 16384"},
        BadLine{"resize 700.5 480", "resize: \"700.5\" is not a whole number from 1 to 16384"},
        BadLine{"resize 16385 480", "resize: \"16385\" is not a whole number from 1 to 16384"},
        BadLine{"resize @A 480", "resize: \"@A\" is not a whole number from 1 to 16384"},
        BadLine{"click 95", "missing argument: expected \"click X Y\""},
        BadLine{"click 95 369 1", "extra argument: expected \"click X Y\""},
        BadLine{"click @A", "missing argument: expected \"click X Y\""},
        BadLine{"click -1 369", "click: \"-1\" is not a whole number from 0 to 16384"},
        BadLine{"click 95 1e3", "click: \"1e3\" is not a whole number from 0 to 16384"},
        BadLine{"click 95 99999999999",
                "click: \"99999999999\" is not a whole number from 0 to 16384"},
        BadLine{"quit now", "extra argument: expected \"quit\""},
        // What a line holds is shown escaped, so a terminal never acts on its bytes.
        BadLine{"jump\x1b[2J", "unknown command \"jump\\x1b[2J\""},
        BadLine{"wait 1\x07\x7f", "wait: \"1\\x07\\x7f\" is not a number"},
        BadLine{std::string("key \0back", 9), "key: unknown key \"\\x00back\" (only back)"},
        BadLine{"jump\\x1b", "unknown command \"jump\\\\x1b\""},
        BadLine{"saut\xC3\xA9", "unknown command \"saut\xC3\xA9\""}));

// The name of the file goes into the same messages as its lines, so its control bytes need the
// same escaping: tab and newline as \t and \n, others as \x and two hex digits.
TEST(ScriptReader, FileNamesInMessagesAreEscapedToo) {
    EXPECT_EQ(parseScript("jump", "a\tb\n\x1b[31m.script").error,
              "script a\\tb\\n\\x1b[31m.script:1: unknown command \"jump\"");
    // A file that cannot be read has no line to blame, so the message carries only the name,
    // escaped in the same way.
    EXPECT_EQ(readScript("/nonexistent/\x1b]0;x\x07.script").error,
              "script /nonexistent/\\x1b]0;x\\x07.script: cannot be read");
}

// The entry points exist once the application has launched; before any line runs, every
// java line is checked against them, so an unknown name stops the run before it starts.
TEST(ScriptReader, HostCallsAreCheckedAgainstTheKnownEntryPoints) {
    // A script that reads without error, and what the check of its java lines must answer.
    struct Case {
        std::string text;
        std::string error;  // empty: every name is known
    };
    // Names are compared by case, so scaleMyView in the third case does not match ScaleMyView.
    const std::vector<std::string> known = {"ScaleMyView", "isAdColonyAdAvailable"};
    const Case cases[] = {
        {"wait 1\njava ScaleMyView 100\njava isAdColonyAdAvailable\n", ""},
        {"state\n", ""},
        {"wait 1\njava ScaleMyView 1\n\njava scaleMyView 2\njava nope\n",
         "script t.script:4: java: no native entry point named \"scaleMyView\""},
        {"java \x1b[2J\n", "script t.script:1: java: no native entry point named \"\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Script script = parseScript(c.text, "t.script");
        // The reader accepts a java line with any name, even one made of control bytes. Only
        // findUnknownHostCall judges names, so it has to be called as a separate step before the
        // script is played.
        ASSERT_TRUE(script.ok()) << script.error;
        EXPECT_EQ(findUnknownHostCall(script, known), c.error);
    }
    // With no known entry points every java line is unknown; an empty list does not switch the
    // check off.
    EXPECT_EQ(findUnknownHostCall(parseScript("java ScaleMyView\n", "t.script"), {}),
              "script t.script:1: java: no native entry point named \"ScaleMyView\"");
}

// Failing to read comes back as a script whose ok() is false and whose error is set, the same way
// as a malformed line, so a caller needs one check for both.
TEST(ScriptReader, AFileThatCannotBeReadIsAnError) {
    const Script missing = readScript("/nonexistent/dir/x.script");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, "script /nonexistent/dir/x.script: cannot be read");
    // On Linux a directory can be opened for reading and fails only when it is read, so checking
    // the open alone would let it pass as an empty script.
    EXPECT_FALSE(readScript(testing::TempDir()).ok()) << "a directory is not a script";
}

// A rejected script has no commands either, so ok() is what tells the two apart, not an empty
// list.
TEST(ScriptReader, AnEmptyScriptHasNoCommands) {
    const Script script = parseScript("", "t.script");
    EXPECT_TRUE(script.ok());
    EXPECT_TRUE(script.commands.empty());
}

}  // namespace
