/*
 * Plays a script against a recorder instead of the engine and keeps what the player would have
 * delivered as a list of frame-stamped events. readHostTimeline parses the script, turns down
 * unplayable commands before the player starts, then gives the player callbacks that lead into
 * TimelineRecorder. The recorder writes straight into the HostTimeline, whose running frame count
 * is also the clock for the stamps. describeHostEvent stands apart and only formats a finished
 * event.
 */
#include "HostScriptTimeline.h"

#include <fstream>

#include "HeadlessHooks.h"
#include "ScriptPlayer.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"

namespace {

// Single-point verbs are judged by their from end alone; a drag or moves line counts if either end
// names a node.
bool namesANode(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
        case ScriptVerb::Tap:
            return !command.from.node.empty();
        case ScriptVerb::Drag:
        case ScriptVerb::Moves:
            return !command.from.node.empty() || !command.to.node.empty();
        default:
            return false;
    }
}

// Why the host cannot play this line; empty when it can.
std::string refusal(const ScriptCommand& command) {
    if (namesANode(command)) {
        return "the host plays touches at points only: a node (@NAME) can be looked up on the "
               "engine thread alone";
    }
    if (command.verb == ScriptVerb::Resize || command.verb == ScriptVerb::Click)
        return "resize and click are lines of the desktop window, which the host does not have";
    return {};
}

// Blank lines are kept, so the script's line n is at index n - 1. A file that does not open gives
// an empty list.
std::vector<std::string> sourceLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

const char* phaseWord(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Cancelled:
            return "cancelled";
    }
    return "cancelled";
}

// Collects what the player delivers, each stamped with the frame it comes before.
class TimelineRecorder {
public:
    // Holds the timeline by reference, so the timeline must outlive the recorder. Scale and crop
    // are read once here; a later change of the view would not reach the recorded touches.
    TimelineRecorder(HostTimeline& timeline, std::vector<std::string> lines)
        : timeline_(timeline), lines_(std::move(lines)) {
        const auto& director = engine::Director::instance();
        fitScale_ = director.fitScale();
        crop_ = director.cropPerSide();
    }

    // The callbacks capture this, so the recorder must stay in place for as long as the player may
    // call them.
    ScriptDelivery delivery() {
        ScriptDelivery delivery;
        delivery.touch = [this](engine::TouchPhase phase, int id, engine::Point view) {
            HostEvent& event = add(HostEvent::Kind::Touch);
            event.phase = phase;
            event.id = id;
            // Scale first, then take off the cropped margin, which is in pixels: with scale 2 and
            // crop 10 by 0, the point (100, 50) becomes (190, 100).
            event.pixels = {view.x * fitScale_ - crop_.width, view.y * fitScale_ - crop_.height};
        };
        delivery.backKey = [this] { add(HostEvent::Kind::BackKey); };
        delivery.engineLine = [this](const ScriptCommand& command) { engineLine(command); };
        return delivery;
    }

    // Counting after a frame's events were added gives them the number of frames already run: a
    // touch, two frames and another touch are stamped 0 and 2.
    bool frame() {
        ++timeline_.frames;
        return true;
    }

private:
    // The reference points into the vector and is good only until the next add, so callers fill
    // the event in at once.
    HostEvent& add(HostEvent::Kind kind) {
        HostEvent& event = timeline_.events.emplace_back();
        event.frame = timeline_.frames;
        event.kind = kind;
        return event;
    }

    void engineLine(const ScriptCommand& command) {
        if (command.verb == ScriptVerb::Background) {
            add(HostEvent::Kind::Pause);
        } else if (command.verb == ScriptVerb::Foreground) {
            add(HostEvent::Kind::Resume);
        } else if (command.verb == ScriptVerb::Java) {
            HostEvent& event = add(HostEvent::Kind::Java);
            event.name = command.name;
            event.text = command.argument;
        } else {
            const auto index = static_cast<std::size_t>(command.line - 1);
            add(HostEvent::Kind::Line).text = index < lines_.size() ? lines_[index] : "";
        }
    }

    HostTimeline& timeline_;
    std::vector<std::string> lines_;
    float fitScale_ = 1;
    engine::Size crop_;
};

}  // namespace

std::optional<HostTimeline> readHostTimeline(const std::string& path, std::string& error) {
    const Script script = readScript(path);
    if (!script.ok()) {
        error = script.error;
        return std::nullopt;
    }
    // Checked over the whole script first, so the error names the earliest refused line.
    for (const ScriptCommand& command : script.commands) {
        const std::string why = refusal(command);
        if (why.empty()) continue;
        error = scriptError(script.fileName, command.line, why);
        return std::nullopt;
    }
    HostTimeline timeline;
    TimelineRecorder recorder(timeline, sourceLines(path));
    const HeadlessHooks noHooks;
    ScriptPlayer player(
        noHooks, [&recorder] { return recorder.frame(); }, recorder.delivery());
    const PlayResult played = player.play(script);
    // Any end other than Failed keeps the timeline recorded up to there.
    if (played.end == PlayEnd::Failed) {
        error = played.error;
        return std::nullopt;
    }
    return timeline;
}

std::string describeHostEvent(const HostEvent& event) {
    // int64_t is long on some platforms and long long on others; the cast makes it match %lld.
    const auto frame = static_cast<long long>(event.frame);
    switch (event.kind) {
        case HostEvent::Kind::Touch:
            // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001.
            return engine::formatText("%lld %s %d %.9g %.9g", frame, phaseWord(event.phase),
                                      event.id, static_cast<double>(event.pixels.x),
                                      static_cast<double>(event.pixels.y));
        case HostEvent::Kind::BackKey:
            return engine::formatText("%lld back", frame);
        case HostEvent::Kind::Pause:
            return engine::formatText("%lld pause", frame);
        case HostEvent::Kind::Resume:
            return engine::formatText("%lld resume", frame);
        case HostEvent::Kind::Java:
            // An empty argument adds no trailing space.
            return engine::formatText("%lld java %s", frame, event.name.c_str()) +
                   (event.text.empty() ? "" : " " + event.text);
        case HostEvent::Kind::Line:
            break;
    }
    return engine::formatText("%lld line ", frame) + event.text;
}
