// Property lists: every value kind reads into the tree, and every kind of broken or hostile
// document is refused with exactly one log line naming the file, never a crash.

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Base64.h"
#include "engine/render/PropertyList.h"
#include "support/TraceLines.h"

namespace engine {
namespace {

// Feeds sound and broken documents to the property list reader, through parse() for text built
// here and through readFile() and load() for names, and checks the resulting tree or the refusal.
// The fixture captures the trace around each test, so logged() shows what the reader reported
// during that test. The table of broken documents reuses that fixture, with one test per entry.
// The Base64 table at the end calls the decoder directly and needs no capture.
const std::string kFixtures = std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/text/";

// The body goes in unescaped, so a caller can pass broken markup as easily as good.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Gives arrays inside one another with the innermost empty: nested(2) is
// <array><array></array></array>, and nested(0) is an empty string.
std::string nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml;
}

class PropertyListTest : public ::testing::Test {
protected:
    // Capture has to start before the test body runs, since logged() reads back only what was
    // traced. Expected refusals are kept off stderr meanwhile.
    void SetUp() override {
        setLogToStderr(false);
        Trace::instance().startCapture();
    }
    void TearDown() override {
        Trace::instance().stopCapture();
        setLogToStderr(true);
    }
    // Lines add up over the whole test, so a test with two failing reads sees two lines.
    std::vector<std::string> logged() { return enginetest::tracedLines("log"); }
};

TEST_F(PropertyListTest, ReadsEveryValueKindInFileOrder) {
    const std::optional<PlistValue> root = PropertyList::readFile(kFixtures + "every_kind.plist");
    // The checks below dereference root, so the test must stop here if the read failed.
    ASSERT_TRUE(root);
    EXPECT_TRUE(logged().empty());
    ASSERT_TRUE(root->isDict());

    // XML text cannot hold a raw & or an opening <, so this value also shows that the reader turns
    // markup back into plain characters.
    EXPECT_EQ(*root->find("name")->string(), "Tom & Jerry <3");
    EXPECT_EQ(*root->find("empty")->string(), "");
    EXPECT_DOUBLE_EQ(*root->find("ratio")->real(), -0.25);
    EXPECT_DOUBLE_EQ(*root->find("big")->real(), 1500);
    EXPECT_TRUE(*root->find("yes")->boolean());
    EXPECT_FALSE(*root->find("no")->boolean());
    EXPECT_EQ(*root->find("blob")->data(), (PlistValue::Data{'H', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(root->find("when")->date()->text, "2024-05-01T10:00:00Z");
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(*root->find("count")->integer(), 7);
    EXPECT_EQ(root->find("missing"), nullptr);

    const PlistValue::Array& list = *root->find("list")->array();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(*list[0].integer(), 1);
    EXPECT_EQ(*list[1].string(), "two");
    EXPECT_TRUE(list[2].array()->empty());
    EXPECT_DOUBLE_EQ(*list[3].find("inner")->real(), 3);

    // Comparing whole vectors checks the order as well as the names: "count" must stay between
    // "big" and "yes" even though its value comes from the later entry.
    std::vector<std::string> keys;
    for (const PlistEntry& entry : *root->dict())
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "empty", "ratio", "big", "count", "yes", "no",
                                              "blob", "when", "list"}));
}

TEST_F(PropertyListTest, NumbersReadFromRealsIntegersAndNumericStrings) {
    // Covers spaces and a plus sign around a real, and an exponent in a string: -4e1 is -40. A
    // string that is no number and a boolean both give nothing, not zero.
    const auto root = PropertyList::parse(
        plist("<dict><key>r</key><real> +2.5 </real><key>i</key><integer>9</integer>"
              "<key>s</key><string>-4e1</string><key>t</key><string>ten</string>"
              "<key>b</key><true/></dict>"),
        "n.plist");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->find("r")->number(), 2.5);
    EXPECT_EQ(root->find("i")->number(), 9.0);
    EXPECT_EQ(root->find("s")->number(), -40.0);
    EXPECT_EQ(root->find("t")->number(), std::nullopt);
    EXPECT_EQ(root->find("b")->number(), std::nullopt);
}

TEST_F(PropertyListTest, KeepsCdataAndAcceptsABareTopValue) {
    // The CDATA part and the text after it must join into one string: "a < b" followed by " & c"
    // once the entity is decoded.
    const auto wrapped = PropertyList::parse(
        plist("<array><string><![CDATA[a < b]]> &amp; c</string></array>"), "c.plist");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(*(*wrapped->array())[0].string(), "a < b & c");
    const auto bare =
        PropertyList::parse("<dict><key>k</key><integer>1</integer></dict>", "b.plist");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare->find("k")->integer(), 1);
}

TEST_F(PropertyListTest, NestingUpToTheLimitReads) {
    // The limit is inclusive and the <plist> wrapper does not count towards it. The "too deep"
    // case below adds one more array and must fail.
    const auto deepest = PropertyList::parse(plist(nested(PropertyList::kMaxDepth)), "deep.plist");
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(logged().empty());
}

// The xml is a std::string and not a char pointer because one case holds zero bytes, which would
// end a C string early.
struct BrokenDocument {
    const char* name;
    std::string xml;
    const char* why;  // what the log line must say after the file name
};
// GoogleTest finds this by argument lookup and prints the short name when a case fails, instead of
// dumping the object.
void PrintTo(const BrokenDocument& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only GetParam(); the ::testing::Test base already comes through
// PropertyListTest, and TestWithParam would bring in a second one.
class BrokenPropertyListTest : public PropertyListTest,
                               public ::testing::WithParamInterface<BrokenDocument> {};

TEST_P(BrokenPropertyListTest, GivesOneLogLineAndNoValue) {
    const BrokenDocument& c = GetParam();
    EXPECT_FALSE(PropertyList::parse(c.xml, "x.plist"));
    const std::vector<std::string> lines = logged();
    // Stops the test unless there is exactly one line, which also keeps lines[0] below in range.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("RENDER: cannot read \"x.plist\": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
}

// Each entry breaks one rule. The "not xml" bytes need their explicit length of 10 to keep the two
// trailing zeros. The huge integer has 20 digits, beyond the range of 64 bits. The oversized text
// reaches the limit with its string alone, so the tags push it over, and parse() itself must
// refuse it.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BrokenPropertyListTest,
    ::testing::Values(
        BrokenDocument{"malformed", plist("<dict><key>a</key><string>x</dict>"), "XML error"},
        BrokenDocument{"not xml", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "XML error"},
        BrokenDocument{"empty file", "", "No document element"},
        BrokenDocument{"entity",
                       "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"b\">]>"
                       "<plist><string>&a;</string></plist>",
                       "declares entities"},
        BrokenDocument{"too deep", plist(nested(PropertyList::kMaxDepth + 1)), "nested deeper"},
        BrokenDocument{"key without value", plist("<dict><key>a</key></dict>"), "has no value"},
        BrokenDocument{"two keys", plist("<dict><key>a</key><key>b</key><true/></dict>"),
                       "\"a\" has no value"},
        BrokenDocument{"value without key", plist("<dict><true/></dict>"), "without a key"},
        BrokenDocument{"bad integer", plist("<integer>12abc</integer>"), "bad <integer>"},
        BrokenDocument{"huge integer", plist("<integer>99999999999999999999</integer>"),
                       "bad <integer>"},
        BrokenDocument{"bad real", plist("<real></real>"), "bad <real>"},
        BrokenDocument{"bad data", plist("<data>S*Vs</data>"), "bad <data>"},
        BrokenDocument{"unknown element", plist("<dict><key>a</key><float>1</float></dict>"),
                       "unknown element <float>"},
        BrokenDocument{"element in a string", plist("<string>a<b/>c</string>"), "unexpected <b>"},
        BrokenDocument{"empty plist", plist(""), "empty <plist>"},
        BrokenDocument{"two top values", plist("<true/><false/>"), "more than one value"},
        BrokenDocument{
            "oversized",
            plist("<string>" + std::string(PropertyList::kMaxFileBytes, 'a') + "</string>"),
            "larger than"}),
    [](const auto& testCase) {
        // GoogleTest allows only letters, digits and underscores in these names, so "two keys"
        // becomes two_keys. Names must stay distinct after the replacement. The cast matters
        // because isalnum is undefined for negative char values.
        std::string name = testCase.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(PropertyListTest, EntityFileOnDiskIsRefused) {
    EXPECT_FALSE(PropertyList::readFile(kFixtures + "entity.plist"));
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    // The log names the file without its directory, so the expected text does not depend on where
    // the sources lie.
    EXPECT_EQ(lines[0], "RENDER: cannot read \"entity.plist\": the document declares entities");
}

TEST_F(PropertyListTest, MissingAssetAndMissingFileEachLogOnce) {
    // load() is given a bare asset name and readFile() a full path. The order of the calls fixes
    // the order of the lines checked below.
    EXPECT_FALSE(PropertyList::load("no_such_effect.plist"));
    EXPECT_FALSE(PropertyList::readFile(kFixtures + "no_such_file.plist"));
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "RENDER: cannot read \"no_such_effect.plist\": not found");
    EXPECT_EQ(lines[1].rfind("RENDER: cannot read \"no_such_file.plist\": ", 0), 0u);
}

// Base64 carries the <data> values and embedded textures.
struct Base64Case {
    const char* text;
    // An optional keeps a refusal apart from a valid empty result: the empty text decodes to zero
    // bytes without error.
    std::optional<std::string> bytes;  // nothing: refused
};

TEST(Base64Test, DecodesStandardTextAndRefusesTheRest) {
    // Each character carries six bits. "TWFu" has 24, which make three bytes; "TWE" has 18, which
    // make two with two bits left over; "/+/+" is 63, 62, 63, 62, which regroups into ff, ef, fe.
    const Base64Case cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TWE", "Ma"},  // padding is optional
        {"TQ==", "M"},
        {"T W\nF\tu\r\n", "Man"},  // wrapped lines
        {"/+/+", "\xff\xef\xfe"},
        {"TQ", "M"},
        {"T", std::nullopt},      // six bits cannot make a byte
        {"TWFu=", std::nullopt},  // padding where none belongs
        {"TQ===", std::nullopt},
        {"TQ==TQ==", std::nullopt},  // data after padding
        {"TW-u", std::nullopt},      // URL-safe alphabet is not this one
        {"TWF\x80", std::nullopt},
    };
    for (const Base64Case& c : cases) {
        const Base64Result result = decodeBase64(c.text);
        if (!c.bytes) {
            EXPECT_FALSE(result.bytes) << c.text;
            // A refusal must also give a reason, whose wording is left open here.
            EXPECT_FALSE(result.error.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(result.bytes) << c.text << ": " << result.error;
        // Building the string from both iterators compares the length too, and does not stop at a
        // zero byte.
        EXPECT_EQ(std::string(result.bytes->begin(), result.bytes->end()), *c.bytes) << c.text;
    }
}

}  // namespace
}  // namespace engine
