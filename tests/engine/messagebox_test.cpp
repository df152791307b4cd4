// The platform message box: traced at once from any thread, presented on the engine thread
// at the next frame.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/platform/MessageBox.h"

namespace engine {
namespace {

// Follows a message from show, which writes its trace line at once, to the presenter, which is
// called when the Director steps a frame. The fixture captures the trace and installs a presenter
// that stores title, text and calling thread, so tests can look at both stages separately.
struct Shown {
    std::string title;
    std::string text;
    std::thread::id thread;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace::instance().startCapture();
        MessageBox::setPresenter([this](const std::string& title, const std::string& text) {
            shown_.push_back({title, text, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        // The presenter captured this fixture, so it must be gone before the fixture is destroyed.
        MessageBox::setPresenter(nullptr);
        Director::reset();
        Trace::instance().stopCapture();
    }
    static std::vector<std::string> tracedLines() {
        std::vector<std::string> lines;
        // Drops the field before the first space. A line with no space is kept whole, since npos +
        // 1 wraps to 0.
        for (const auto& line : Trace::instance().captured())
            lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
    std::vector<Shown> shown_;
};

TEST_F(MessageBoxTest, IsTracedAtOnceAndPresentedAtTheNextFrame) {
    MessageBox::show("AdColony ad Available", "AdColony ad Available");
    EXPECT_EQ(tracedLines(), std::vector<std::string>{
                                 R"(messagebox "AdColony ad Available" "AdColony ad Available")"});
    EXPECT_TRUE(shown_.empty());
    Director::instance().step(1.0 / 60);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "AdColony ad Available");
    EXPECT_EQ(shown_[0].text, "AdColony ad Available");
    // A second frame must not present the same message again.
    Director::instance().step(1.0 / 60);
    EXPECT_EQ(shown_.size(), 1u) << "shown once";
}

TEST_F(MessageBoxTest, QuotesAndLineBreaksCannotBreakTheTraceLine) {
    MessageBox::show("say \"hi\"", "two\nlines \\ and\r");
    // In the raw string a line break is a backslash and an n, so one message stays on one trace
    // line.
    EXPECT_EQ(tracedLines(),
              std::vector<std::string>{R"(messagebox "say \"hi\"" "two\nlines \\ and\r")"});
    Director::instance().step(1.0 / 60);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "two\nlines \\ and\r") << "the presenter gets the text as it is";
}

TEST_F(MessageBoxTest, WithoutAPresenterItIsOnlyTraced) {
    // Takes away the presenter from SetUp, so the step below has nobody to call.
    MessageBox::setPresenter(nullptr);
    MessageBox::show("t", "x");
    Director::instance().step(1.0 / 60);
    EXPECT_EQ(tracedLines(), std::vector<std::string>{R"(messagebox "t" "x")"});
}

// The game's natives show it from a Java thread.
class ThreadsMessageBox : public MessageBoxTest {};

TEST_F(ThreadsMessageBox, ShownFromAnotherThreadIsPresentedOnTheEngineThread) {
    std::thread java(
        [] { MessageBox::show("AdColony Video Compelte", "AdColony Video Compelte"); });
    // Joining first guarantees that show has finished before the trace is read.
    java.join();
    EXPECT_EQ(tracedLines().size(), 1u);
    Director::instance().step(1.0 / 60);
    ASSERT_EQ(shown_.size(), 1u);
    // The test's own thread calls step, so it plays the engine thread here.
    EXPECT_EQ(shown_[0].thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
