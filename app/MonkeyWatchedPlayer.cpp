#include "MonkeyWatchedPlayer.h"

#include <utility>

#include "engine/platform/NativeEntryPoints.h"

WatchedPlayer::WatchedPlayer(const HeadlessHooks& hooks, MonkeyWatch& watch)
    : hooks_(hooks), watch_(watch), player_(hooks_) {
    hooks_.afterFrame = [this, before = std::move(hooks_.afterFrame)](double dt) {
        if (before) before(dt);
        watch_.afterFrame();
    };
}

PlayResult WatchedPlayer::play(const Script& script) {
    PlayResult result;
    linesPlayed_ = 0;
    // Played a line at a time, the script is checked whole first, as a plain play does.
    result.error = findUnknownHostCall(script, engine::NativeEntryPoints::instance().names());
    if (!result.error.empty()) {
        result.end = PlayEnd::Failed;
        return result;
    }
    Script line{script.fileName, {}, {}};
    for (const ScriptCommand& command : script.commands) {
        line.commands.assign(1, command);
        watch_.beginCommand(command);
        result = player_.play(line);
        watch_.endCommand();
        ++linesPlayed_;
        // Nothing the player does may end the game: only the host closes it.
        if (result.end == PlayEnd::DirectorEnded) watch_.report("the game ended the director");
        if (result.end != PlayEnd::Finished || !watch_.broken().empty()) break;
    }
    return result;
}
