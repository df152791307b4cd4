/*
 * Saves a drawn frame as a PNG and returns false after logging the reason when the frame is empty
 * or the save reports an error.
 */
#include "Snapshot.h"

#include "engine/base/Log.h"
#include "engine/render/Png.h"

bool writeSnapshot(const engine::Image& frame, const std::string& path) {
    if (frame.empty()) {
        engine::log("RUNNER: snapshot \"%s\": nothing has been drawn yet", path.c_str());
        return false;
    }
    if (const auto error = engine::savePngFile(frame, path)) {
        engine::log("RUNNER: snapshot \"%s\": %s", path.c_str(), error->c_str());
        return false;
    }
    return true;
}
