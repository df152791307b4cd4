// The command line: every option lands in its field, defaults come from the option table,
// and anything malformed ends with exit code 2 and a message naming what is wrong, before
// an application is made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "FrontEnd.h"
#include "engine/base/Random.h"

namespace {

// Takes the arguments without the program name, unlike runWith, which builds a full argv.
CommandLineResult parse(std::vector<std::string_view> arguments) {
    return parseCommandLine(arguments);
}

// runFrontEnd as main() calls it; an application being made fails the test.
int runWith(std::vector<std::string> arguments) {
    // The program name goes in before the pointers are taken: inserting later could move the
    // strings and leave argv pointing at their old places.
    arguments.insert(arguments.begin(), "zuvinoparlet");
    // Each pointer leads into a string of arguments, which lives until the front end returns. No
    // null pointer closes the list as it does in main's argv, so its length is known from the
    // count alone.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // The factory is the tripwire: if a bad command line or --help got as far as making an
    // application, the failure is recorded here and a null pointer handed back.
    return runFrontEnd(static_cast<int>(argv.size()), argv.data(), [] {
        ADD_FAILURE() << "no application may be made";
        return std::unique_ptr<engine::Application>();
    });
}

TEST(CommandLine, DefaultsComeFromTheTable) {
    const CommandLineResult result = parse({});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(result.options.headless);
    EXPECT_FALSE(result.options.help);
    EXPECT_EQ(result.options.seed, engine::Random::kDefaultSeed);
    // An unset scale is told apart from any number the user could give, so it is an empty optional
    // and not a default value.
    EXPECT_FALSE(result.options.scale.has_value());
    EXPECT_TRUE(result.options.scriptPath.empty());
    EXPECT_TRUE(result.options.tracePath.empty());
}

// A directory that exists wherever the tests run.
const std::string kAssetsDirectory = ZUV_SOURCE_DIR "/assets";

TEST(CommandLine, EveryOptionLandsInItsField) {
    // The assets path has to be a real directory because the parser looks at the disk; the script,
    // trace and settings names are only stored, and need not exist.
    const CommandLineResult result =
        parse({"--headless", "--script", "a.script", "--trace", "out.trace", "--seed", "0",
               "--language", "fr", "--scale", "1.5", "--assets", kAssetsDirectory, "--settings",
               "s.xml", "--screen", "paint", "--check"});
    ASSERT_TRUE(result.ok()) << result.error;
    const RunOptions& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "a.script");
    EXPECT_EQ(o.tracePath, "out.trace");
    // Zero is a seed like any other and must not be taken for "no seed given".
    EXPECT_EQ(o.seed, 0u);
    EXPECT_EQ(o.language, "fr");
    // 1.5 has an exact binary form, so plain equality holds. An optional left empty would compare
    // unequal and fail here too.
    EXPECT_EQ(o.scale, 1.5f);
    EXPECT_EQ(o.assetsDirectory, kAssetsDirectory);
    EXPECT_EQ(o.settingsPath, "s.xml");
    EXPECT_EQ(o.startScreen, "paint");
    EXPECT_TRUE(o.checkInvariants);
}

TEST(CommandLine, TheMonkeyTakesItsEventsAndStartScreen) {
    const CommandLineResult result =
        parse({"--headless", "--monkey", "1000000", "--screen", "room", "--keep-going"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.monkeyEvents, 1000000);
    EXPECT_EQ(result.options.startScreen, "room");
    EXPECT_TRUE(result.options.keepGoing);
    // Walks the parser's own list of screens, so a name added there is tried here without a change
    // to this test.
    for (const char* screen : kStartScreens)
        EXPECT_TRUE(parse({"--headless", "--screen", screen}).ok()) << screen;
    EXPECT_EQ(parse({}).options.monkeyEvents, 0) << "no monkey unless asked for";
}

TEST(CommandLine, AnalyticsEndpointsAreHostAndPortOnly) {
    // An IPv6 address needs its brackets, or its colons could not be told from the one before the
    // port. 65535 is the highest port there is.
    for (const char* endpoint : {"127.0.0.1:9", "[::1]:8080", "collect.example.org:65535"}) {
        const auto parsed = parse({"--analytics-endpoint", endpoint});
        ASSERT_TRUE(parsed.ok()) << endpoint << ": " << parsed.error;
        EXPECT_EQ(parsed.options.analyticsEndpoint, endpoint);
    }
    const auto defaults = parse({});
    // The application name and property have defaults while the endpoint has none, so the empty
    // endpoint is what keeps analytics off.
    EXPECT_TRUE(defaults.options.analyticsEndpoint.empty()) << "nothing is sent unless configured";
    EXPECT_FALSE(defaults.options.analyticsAppName.empty());
    EXPECT_FALSE(defaults.options.analyticsPropertyId.empty());
}

TEST(CommandLine, NumbersAtTheEdgesOfTheirRanges) {
    // 4294967295 is 2^32 - 1, the largest value 32 bits hold; the malformed cases below try the
    // next number up.
    EXPECT_EQ(parse({"--seed", "4294967295"}).options.seed, 4294967295u);
    // Both ends of the scale's range belong to it: 0.25 and 8 pass, while 0.24 and 9 are among the
    // refused cases.
    EXPECT_EQ(parse({"--scale", "8"}).options.scale, 8.0f);
    EXPECT_EQ(parse({"--scale", "0.25"}).options.scale, 0.25f);
    EXPECT_EQ(parse({"--draw-threads", "1"}).options.drawThreads, 1);
    EXPECT_EQ(parse({"--draw-threads", "16"}).options.drawThreads, 16);
    EXPECT_EQ(parse({"--seed", "1", "--seed", "2"}).options.seed, 2u) << "the last one wins";
}

// One refused command line with a piece of the message it must produce. Only a piece is compared,
// so the rest of the wording may change freely.
struct BadCommandLine {
    std::vector<std::string> arguments;
    std::string messagePart;  // what the message must name
    // GoogleTest finds this by argument-dependent lookup and uses it to show a failing case. The
    // brackets make empty and padded arguments visible: --trace with an empty value prints as
    // [--trace][].
    friend void PrintTo(const BadCommandLine& bad, std::ostream* out) {
        for (const auto& argument : bad.arguments)
            *out << "[" << argument << "]";
    }
};

class MalformedCommandLine : public testing::TestWithParam<BadCommandLine> {};

TEST_P(MalformedCommandLine, ExitsWithTwoAndSaysWhy) {
    // The capture surrounds just the run and is closed before any expectation, so the message can
    // be compared and also shown on failure.
    testing::internal::CaptureStderr();
    // Goes through the front end and not only the parser, which checks the exit code, the text on
    // standard error and that no application is made, all in one run.
    const int code = runWith(GetParam().arguments);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kUsageExitCode);
    EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
}

// The numeric cases sit just outside the accepted ranges (4294967296, 17 threads, 0.24) or are not
// clean numbers: trailing letters, a leading space, a fraction for a whole number. Options that
// need --headless are given it when another fault is meant, so that the complaint about the
// missing --headless does not come up instead. When adding a case, keep it to one fault, or the
// message may name the other one.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, MalformedCommandLine,
    testing::Values(
        BadCommandLine{{"--bogus"}, "unknown option \"--bogus\""},
        BadCommandLine{{"-h"}, "unknown option \"-h\""},
        BadCommandLine{{"stray"}, "unexpected argument \"stray\""},
        BadCommandLine{{"--headless", "--seed"}, "--seed needs a value N"},
        BadCommandLine{{"--script"}, "--script needs a value FILE"},
        BadCommandLine{{"--seed", "-1"}, "--seed \"-1\""},
        BadCommandLine{{"--seed", "4294967296"}, "--seed \"4294967296\""},
        BadCommandLine{{"--seed", "12x"}, "--seed \"12x\""},
        BadCommandLine{{"--seed", " 12"}, "--seed \" 12\""},
        BadCommandLine{{"--seed", "1.0"}, "--seed \"1.0\""},
        BadCommandLine{{"--scale", "0"}, "--scale \"0\""},
        BadCommandLine{{"--scale", "-2"}, "--scale \"-2\""},
        BadCommandLine{{"--scale", "nan"}, "--scale \"nan\""},
        BadCommandLine{{"--scale", "inf"}, "--scale \"inf\""},
        BadCommandLine{{"--scale", "9"}, "--scale \"9\""},
        BadCommandLine{{"--scale", "2x"}, "--scale \"2x\""},
        // Positive as a double yet nothing as a float, or too few pixels to show anything.
        BadCommandLine{{"--scale", "1e-300"}, "--scale \"1e-300\": expected a number from 0.25"},
        BadCommandLine{{"--scale", "0.001"}, "--scale \"0.001\": expected a number from 0.25"},
        BadCommandLine{{"--scale", "0.24"}, "--scale \"0.24\""},
        BadCommandLine{{"--draw-threads", "0"}, "--draw-threads \"0\": expected a whole number"},
        BadCommandLine{{"--draw-threads", "17"}, "--draw-threads \"17\""},
        BadCommandLine{{"--draw-threads", "-1"}, "--draw-threads \"-1\""},
        // Art that cannot be found would only show as stand-ins, with no word about why.
        BadCommandLine{{"--assets", "/nonexistent/zuvinoparlet-art"},
                       "--assets \"/nonexistent/zuvinoparlet-art\": expected a directory, and "
                       "nothing is there"},
        BadCommandLine{{"--assets", ZUV_SOURCE_DIR "/README.md"},
                       "expected a directory, not a file"},
        BadCommandLine{{"--headless", "--monkey", "0"}, "--monkey \"0\""},
        BadCommandLine{{"--headless", "--monkey", "-5"}, "--monkey \"-5\""},
        BadCommandLine{{"--headless", "--screen", "garden"}, "expected one of splash, home"},
        // The monkey and the start screens are headless, and the monkey makes its own input
        // over launches that each start alike.
        BadCommandLine{{"--monkey", "10"}, "--monkey plays headless only"},
        BadCommandLine{{"--screen", "room"}, "--screen needs --headless"},
        BadCommandLine{{"--check"}, "--check needs --headless"},
        BadCommandLine{{"--headless", "--keep-going"}, "--keep-going goes with --monkey"},
        BadCommandLine{{"--headless", "--monkey", "10", "--script", "a.script"},
                       "leave out --script"},
        BadCommandLine{{"--headless", "--monkey", "10", "--settings", "s.xml"},
                       "leave out --settings"},
        BadCommandLine{{"--headless", "--monkey", "10", "--audio-out", "a.wav"},
                       "--audio-out records a script's run"},
        BadCommandLine{{"--trace", ""}, "--trace \"\""},
        // The endpoint starts a URL: only a host and a port may come in.
        BadCommandLine{{"--analytics-endpoint", "evil.com/x?:80"}, "--analytics-endpoint"},
        BadCommandLine{{"--analytics-endpoint", "user@host:80"}, "--analytics-endpoint"},
        BadCommandLine{{"--analytics-endpoint", "host:0"}, "--analytics-endpoint"},
        BadCommandLine{{"--analytics-endpoint", "host:70000"}, "--analytics-endpoint"},
        BadCommandLine{{"--analytics-endpoint", ":80"}, "--analytics-endpoint"},
        BadCommandLine{{"--analytics-endpoint", "host"}, "--analytics-endpoint"},
        // An error after --help still counts: the command line was wrong.
        BadCommandLine{{"--help", "--bogus"}, "unknown option"}));

TEST(CommandLine, HelpListsEveryOptionAndExitsZero) {
    // Help that was asked for goes to standard output with exit code 0; complaints go to standard
    // error with kUsageExitCode.
    testing::internal::CaptureStdout();
    const int code = runWith({"--help"});
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    // The value names are part of the searched text, so an option listed without its FILE or N
    // fails as well.
    for (const char* option :
         {"--headless", "--script FILE", "--trace FILE", "--seed N", "--language CODE", "--scale S",
          "--draw-threads N", "--assets DIR", "--settings FILE", "--monkey EVENTS", "--screen NAME",
          "--check", "--keep-going", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The help must show the default seed, taken here from the constant so that changing it needs
    // no edit in this test.
    EXPECT_NE(help.find(std::to_string(engine::Random::kDefaultSeed)), std::string::npos);
}

}  // namespace
