#pragma once
// A script player that tells a MonkeyWatch of every line before and after it plays and of
// every frame, and stops at the first line during which an invariant broke. The monkey plays
// its gestures through it; --check plays a whole script through it.

#include <cstddef>

#include "HeadlessHooks.h"
#include "MonkeyWatch.h"
#include "Script.h"
#include "ScriptPlayer.h"

class WatchedPlayer {
public:
    WatchedPlayer(const HeadlessHooks& hooks, MonkeyWatch& watch);
    WatchedPlayer(const WatchedPlayer&) = delete;
    WatchedPlayer& operator=(const WatchedPlayer&) = delete;

    // Plays the lines in order; a broken invariant ends the play after its line (watch()
    // says what broke), and so does the game ending the director, which counts as broken.
    [[nodiscard]] PlayResult play(const Script& script);
    std::size_t linesPlayed() const { return linesPlayed_; }  // by the last play()
    MonkeyWatch& watch() { return watch_; }

private:
    HeadlessHooks hooks_;  // the launch's, the watch after every frame
    MonkeyWatch& watch_;
    ScriptPlayer player_;
    std::size_t linesPlayed_ = 0;
};
