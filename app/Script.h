#pragma once
// A script for the headless runner, read whole before anything runs, so a malformed line
// stops the run before its first frame rather than halfway. The names of java lines are
// known only once the application has launched and registered its entry points: they are
// checked then, before the first line runs. Messages show control bytes escaped, so a
// terminal never acts on a script's bytes. One command per line; '#' at the start of a
// word starts a comment; blank lines are ignored. Coordinates are design units
// (768 x 1024, y up); times are seconds, played as whole frames of 1/60 s.
//
//   wait S                 run frames until S seconds have passed (S·60 rounded)
//   frames N               run N frames
//   down|move|up ID P      one event for touch ID, dispatched in one frame
//   moves ID1 P1 ID2 P2    two fingers move in one event (one touch set), one frame
//   tap P                  touch 1 goes down, 2 frames, up, 1 frame
//   drag P1 P2 S           touch 1 down, 3 still frames, a move per frame for S s, up
//   key back               the platform back key, one frame
//   background|foreground  the application leaves for the background / comes back
//   java NAME [ARG]        call a native entry point; ARG is the rest of the line
//   snapshot FILE.png      write the current frame
//   pixel P                trace the current frame's pixel at P, drawn as for a snapshot
//   state                  trace the scene stack and the game's state
//   transition KIND S      the game presents a new copy of the screen running now with
//                          scene transition KIND (0 to 33) lasting S seconds; no frame runs;
//                          another KIND is traced and changes nothing
//   effect NAME S          the running screen shows the kit's grid effect NAME (ORPNAME
//                          without ORP: Shaky3D ... Lens3D) over S seconds, with the
//                          runner's sample parameters; no frame runs; another NAME is
//                          traced and changes nothing
//   nodes                  trace "NAME X Y visible=0|1" for every named node, in search order
//   resize W H             window only: the window becomes W x H screen points, one frame
//   click X Y              window only: a left mouse press at window position X Y (screen
//                          points, top-left origin), 2 frames, its release, 1 frame
//   quit                   stop here
//
// A position P is two words "X Y", or one word "@NAME" or "@NAME+DX+DY" (both signs
// written): the centre of the running scene's first node named NAME (see NodeLookup.h)
// plus the offset, looked up when the line runs. A name ends at its first '+' or '-'.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DesignUnits.h"

inline constexpr int kFramesPerSecond = 60;
// Larger than any screen: a bigger size or position is a typo.
inline constexpr int kMaxWindowPoints = 16384;
// A day of frames: longer waits are typos, and bounding them keeps S·60 a safe integer.
inline constexpr int64_t kMaxScriptFrames = int64_t{24} * 3600 * kFramesPerSecond;

enum class ScriptVerb {
    Wait,
    Frames,
    Down,
    Move,
    Moves,
    Up,
    Tap,
    Drag,
    KeyBack,
    Background,
    Foreground,
    Java,
    Snapshot,
    Pixel,
    State,
    Transition,
    Effect,
    Nodes,
    Resize,
    Click,
    Quit,
};

// Where a touch goes: a design point, or a node's centre found when the line runs.
struct ScriptPosition {
    std::string node;   // empty: point is the position itself
    DesignPoint point;  // the position, or the offset from the node's centre
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    int line = 0;
    int64_t frames = 0;     // wait and frames; for drag, the frames that move
    int touchId = 0;        // down, move, up; the first finger of moves
    int secondTouchId = 0;  // the second finger of moves
    ScriptPosition from;    // down, move, up, tap, pixel; drag's start; moves' first finger
    ScriptPosition to;      // drag's end; moves' second finger
    std::string name;       // java NAME; snapshot FILE; effect NAME
    std::string argument;   // java ARG
    int windowX = 0;        // resize's width; click's position, screen points from the left
    int windowY = 0;        // resize's height; click's position, screen points from the top

    // transition's KIND as written, and its S (effect's S too).
    int64_t transitionKind = 0;
    double seconds = 0;
};

struct Script {
    std::string fileName;  // as given, for messages
    std::vector<ScriptCommand> commands;
    std::string error;  // "script FILE:LINE: what is wrong"; empty when well formed
    bool ok() const { return error.empty(); }
};

// Control bytes as C escapes (\x1b, \t) and backslashes doubled, so an escape is never
// ambiguous; other bytes (UTF-8 names included) stay as they are.
[[nodiscard]] std::string escapeControlBytes(std::string_view text);
// Parses a whole script; fileName only names it in messages.
[[nodiscard]] Script parseScript(std::string_view text, std::string fileName);
// "script FILE:LINE: WHAT", its control bytes and backslashes escaped (\x1b, \t, \\).
[[nodiscard]] std::string scriptError(std::string_view fileName, int line, std::string_view what);
// The message for the first java line naming an entry point not in known; empty when none.
[[nodiscard]] std::string findUnknownHostCall(const Script& script,
                                              const std::vector<std::string>& known);
// Reads and parses the file at path.
[[nodiscard]] Script readScript(const std::filesystem::path& path);
// The script of a run: empty when no path is given; when the script is malformed, its
// message goes to stderr and the result is nothing.
[[nodiscard]] std::optional<Script> readRunScript(const std::string& path);
