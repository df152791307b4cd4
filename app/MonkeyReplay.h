#pragma once
// The replay of the monkey's launch that is playing: its lines go to the file before they
// play, so a launch that crashes leaves behind the script that replays the crash. A launch
// that ends well removes its file; one that breaks an invariant has it written again whole,
// headed by what broke, with its last lines marked.

#include <fstream>
#include <string>
#include <vector>

#include "Script.h"

class MonkeyReplay {
public:
    // replayCommand: how to play the file, for its header and for the messages.
    MonkeyReplay(std::string path, std::string title, std::string replayCommand);
    MonkeyReplay(const MonkeyReplay&) = delete;
    MonkeyReplay& operator=(const MonkeyReplay&) = delete;

    void append(const std::vector<ScriptCommand>& lines);  // before they play
    void discard();                                        // the launch ended well
    // The lines played, headed by what broke; false when the file cannot be written.
    [[nodiscard]] bool rewrite(const std::string& broken, const std::vector<ScriptCommand>& played);

    const std::string& path() const { return path_; }
    const std::string& replayCommand() const { return replayCommand_; }

private:
    std::string path_;
    std::string title_;
    std::string replayCommand_;
    std::ofstream out_;
};
