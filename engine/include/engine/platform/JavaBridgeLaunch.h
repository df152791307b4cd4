#pragma once
// How the Java host starts the native side. The game registers its application object when
// the library is loaded; the host's renderer then reports its surface, first when it comes
// up and again whenever its graphics context was recreated. The first report creates the
// view with the surface size and launches the application; every later one only tells the
// engine it is in front again. The application then lives until the library is unloaded
// (or a test resets the launch). Engine thread only, except setApplicationFactory().

#include <functional>
#include <memory>

#include "engine/core/Application.h"

namespace engine {

using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

// The application the first surface launches (null: none registered).
void setApplicationFactory(ApplicationFactory factory);

class HostLaunch {
public:
    // Posted to the engine thread when the host's renderer comes back.
    static constexpr const char* kComeToForeground = "event_come_to_foreground";

    // The renderer's surface is ready: launches the application the first time, afterwards
    // posts kComeToForeground for the next frame.
    static void surfaceReady(int width, int height);
    static bool hasView();              // the first surface was taken
    static Application* application();  // the launched application, or null
    static void reset();                // no view, no application (the factory stays)
};

}  // namespace engine
