#pragma once
// Watches a headless run for the faults careless or hostile input could cause. Every second
// of virtual time it checks that every node's transform is finite, that the scene stack is
// one or two scenes deep with a named screen on top, that the director still runs, that the
// process stays within kResidentLimitBytes, and whatever the game's guide adds. It learns
// which fingers are down from the commands played, so one watch serves the monkey and a
// script replayed with --check alike. The first fault found is kept, stamped with its time.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "MonkeyGameGuide.h"
#include "Script.h"

// Far above what any screen needs, even under the sanitizers: past it memory is running away.
inline constexpr std::size_t kResidentLimitBytes = std::size_t{2} << 30;

class MonkeyWatch {
public:
    explicit MonkeyWatch(MonkeyGameGuide* game);  // not owned; null: the engine's checks only

    void beginCommand(const ScriptCommand& command);  // before it plays: its fingers
    void endCommand();                                // after it played
    void afterFrame();                                // after every frame the player ran

    const std::string& broken() const { return broken_; }  // "12.350 s: what"; empty: all holds
    void report(const std::string& what);  // a fault seen outside the checks; the first one stays
    int fingersDown() const;
    const std::set<std::string>& screensVisited() const { return screensVisited_; }

private:
    void check();

    MonkeyGameGuide* game_;
    std::set<int> fingers_;
    int passingFingers_ = 0;  // tap and drag: a finger down while the line plays
    uint64_t framesSeen_ = 0;
    uint64_t lastDirectorFrame_ = 0;
    std::set<std::string> screensVisited_;
    std::string broken_;
};
