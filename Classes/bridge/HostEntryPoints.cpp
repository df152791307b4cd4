/*
 * Carries out three calls from the Java host: one passes its text on as a view-scale request, the
 * other two show a message and store whether an ad is available. Start-up calls registerAll before
 * the first scene runs, which makes the three reachable by name.
 */
#include "bridge/HostEntryPoints.h"

#include <string>

#include "ScaleMyView.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NativeEntryPoints.h"
#include "engine/platform/Settings.h"

namespace hostentry {
namespace {

void announceAdAvailability(const char* message, bool available) {
    engine::MessageBox::show(message, message);
    engine::Settings& settings = engine::Settings::instance();
    // demoClass::isAdcolonyAdAvailable reads this value back through its own copy of the key, so
    // the two strings must stay equal.
    settings.setBool(kAdAvailableKey, available);
    // A failed flush has logged why; the value stays in memory for this run.
    (void)settings.flush();
}

}  // namespace

void ScaleMyView(std::string_view value) {
    ViewScale::requestFromText(value);
}

void isAdColonyAdAvailable() {
    announceAdAvailability(kAdAvailableMessage, true);
}

void AdColonyVideoShown() {
    announceAdAvailability(kVideoShownMessage, false);
}

void registerAll() {
    auto& entryPoints = engine::NativeEntryPoints::instance();
    entryPoints.add("ScaleMyView", [](const std::string& value) { ScaleMyView(value); });
    entryPoints.add("isAdColonyAdAvailable", [](const std::string&) { isAdColonyAdAvailable(); });
    entryPoints.add("AdColonyVideoShown", [](const std::string&) { AdColonyVideoShown(); });
}

}  // namespace hostentry
