#pragma once
// What one run of the program was asked to do, as the command line gave it. The defaults
// live in the option table (CommandLine.cpp), not here, so there is one place to read them.

#include <cstdint>
#include <optional>
#include <string>

// What draws the frames: the software rasterizer (the reference) or OpenGL ES 2.0.
enum class RendererKind { Software, Gl };

struct RunOptions {
    bool help = false;
    bool headless = false;
    std::string scriptPath;  // empty: no script
    std::string tracePath;   // empty: the trace goes to stdout
    uint32_t seed = 0;
    std::string language;             // empty: the system's language
    std::optional<float> scale;       // frame buffer pixels per point; empty: the front end's own
    std::optional<int> drawThreads;   // threads drawing each frame; empty: the front end's own
    bool showFps = false;             // the window draws its frame time and rate
    std::string assetsDirectory;      // empty: only the stand-in pack
    std::string settingsPath;         // empty: the engine's default settings file
    std::string analyticsEndpoint;    // "HOST:PORT"; empty: hits are traced, never sent
    std::string analyticsAppName;     // the app name the analytics hits carry
    std::string analyticsPropertyId;  // the analytics property the hits count under
    std::string audioOutPath;         // empty: what the mixer plays is not recorded
    int64_t monkeyEvents = 0;         // random input events to play headless; 0: no monkey
    std::string startScreen;          // a screen name of kStartScreens; empty: launch as usual
    bool checkInvariants = false;     // a script is watched as the monkey watches its input
    bool keepGoing = false;           // the monkey goes on with its next launch after a fault
    RendererKind renderer = RendererKind::Software;
};

// The screens a headless run may start on, each built with the state it needs.
inline constexpr const char* kStartScreens[] = {"splash", "home", "level",
                                                "story",  "room", "paint"};

inline constexpr int kMaxDrawThreads = 16;

inline constexpr float kHeadlessContentScale = 1;
inline constexpr float kWindowContentScale = 2;
