// The monkey's hands: whatever gesture it makes, every finger it puts down is lifted by the
// gesture's end, no finger moves or lifts that is not down, every touch stays in the window,
// and every line reads back from the script it is written to exactly as it was played, so a
// failure's replay plays what the monkey played. Most touches go where the game aims them.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MonkeyInput.h"
#include "MonkeyScript.h"
#include "Script.h"

namespace {

MonkeyAims someAims() {
    MonkeyAims aims;
    aims.spots = {{100, 100}, {700, 950}, {384, 512}, {5000, 5000}};  // the last off the window
    aims.paths = {{{136, 74}, {400, 520}}, {{650, 140}, {300, 600}}};
    return aims;
}

bool inWindow(const ScriptPosition& at) {
    return at.point.x >= 0 && at.point.x <= kDesignWidth && at.point.y >= 0 &&
           at.point.y <= kDesignHeight;
}

TEST(MonkeyInput, EveryGestureLiftsItsFingersAndReadsBackExactly) {
    for (const uint32_t seed : {1u, 4096u}) {
        MonkeyInput input(seed);
        std::set<int> down;
        for (int gesture = 0; gesture < 1500; ++gesture) {
            const std::vector<ScriptCommand> lines = input.nextGesture(nullptr, someAims());
            ASSERT_FALSE(lines.empty());
            std::string text;
            for (const ScriptCommand& line : lines) {
                switch (line.verb) {
                    case ScriptVerb::Down:
                        ASSERT_TRUE(down.insert(line.touchId).second) << "finger down twice";
                        break;
                    case ScriptVerb::Up:
                        ASSERT_EQ(down.erase(line.touchId), 1u) << "a lift of no finger";
                        break;
                    case ScriptVerb::Move:
                        ASSERT_TRUE(down.count(line.touchId)) << "a move of no finger";
                        break;
                    case ScriptVerb::Moves:
                        ASSERT_TRUE(down.count(line.touchId) && down.count(line.secondTouchId));
                        ASSERT_NE(line.touchId, line.secondTouchId);
                        EXPECT_TRUE(inWindow(line.to));
                        break;
                    default:
                        break;
                }
                EXPECT_TRUE(inWindow(line.from)) << line.from.point.x << " " << line.from.point.y;
                const std::string written = scriptLine(line);
                ASSERT_FALSE(written.empty()) << static_cast<int>(line.verb);
                text += written + "\n";
            }
            ASSERT_TRUE(down.empty()) << "seed " << seed << ", gesture " << gesture;
            const Script read = parseScript(text, "monkey");
            ASSERT_TRUE(read.ok()) << read.error << "\n" << text;
            ASSERT_EQ(read.commands.size(), lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const ScriptCommand& a = lines[i];
                const ScriptCommand& b = read.commands[i];
                EXPECT_EQ(a.verb, b.verb);
                EXPECT_EQ(a.frames, b.frames);
                EXPECT_EQ(a.touchId, b.touchId);
                EXPECT_EQ(a.secondTouchId, b.secondTouchId);
                EXPECT_EQ(a.from.point.x, b.from.point.x);
                EXPECT_EQ(a.from.point.y, b.from.point.y);
                EXPECT_EQ(a.to.point.x, b.to.point.x);
                EXPECT_EQ(a.to.point.y, b.to.point.y);
            }
        }
    }
}

// Without the aims the monkey would tap at nothing most of the time on a screen of a few
// small tools; with them a good share of fingers goes down on what matters.
TEST(MonkeyInput, MostFingersGoWhereTheGameAims) {
    MonkeyInput input(5);
    const MonkeyAims aims = someAims();
    int downs = 0;
    int aimed = 0;
    for (int gesture = 0; gesture < 2000; ++gesture) {
        for (const ScriptCommand& line : input.nextGesture(nullptr, aims)) {
            if (line.verb != ScriptVerb::Down) continue;
            ++downs;
            bool onAim = false;
            for (const DesignPoint& spot : aims.spots)
                onAim = onAim || (std::abs(line.from.point.x - spot.x) <= 16 &&
                                  std::abs(line.from.point.y - spot.y) <= 16);
            for (const MonkeyAims::Path& path : aims.paths)
                onAim = onAim || (std::abs(line.from.point.x - path.from.x) <= 7 &&
                                  std::abs(line.from.point.y - path.from.y) <= 7);
            aimed += onAim ? 1 : 0;
        }
    }
    ASSERT_GT(downs, 1000);
    EXPECT_GT(aimed, downs * 4 / 10);
}

}  // namespace
