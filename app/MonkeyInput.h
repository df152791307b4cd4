#pragma once
// The monkey's hands: seeded random gestures on whatever screen runs, each as the script
// lines that play it. Most touches start where the game's aims say a child's fingers go,
// or on a node the screen shows by name (NodeLookup.h), the rest anywhere in the window;
// many drags bring a tool along one of the aims' paths. Gestures are taps, drags, holds,
// flicks, two to four fingers, pinches, quiet spells, the back key, and the app sent to the
// background and brought back; each lifts every finger it put down.

#include <cstdint>
#include <random>
#include <vector>

#include "DesignUnits.h"
#include "MonkeyGameGuide.h"
#include "Script.h"
#include "engine/scene/Scene.h"

class MonkeyInput {
public:
    explicit MonkeyInput(uint32_t seed);

    // The next gesture, aimed at the scene touches reach now (null: anywhere) and at the
    // game's aims there.
    [[nodiscard]] std::vector<ScriptCommand> nextGesture(const engine::Scene* scene,
                                                         const MonkeyAims& aims);

    // Whether a line is input (a touch, a key, a change of lifecycle) rather than a pause.
    static bool isEvent(const ScriptCommand& command);

private:
    using Lines = std::vector<ScriptCommand>;

    DesignPoint somewhere();  // a point a finger goes down on
    DesignPoint near(DesignPoint at, double spread);
    int between(int lo, int hi);
    double uniform(double lo, double hi);
    bool chance(double p);

    void tap(Lines& lines);
    void drag(Lines& lines);
    void hold(Lines& lines);
    void flick(Lines& lines);
    void fingers(Lines& lines, int count);
    void pinch(Lines& lines);
    void pause(Lines& lines);
    void backgroundAndBack(Lines& lines);

    std::mt19937 rng_;
    std::discrete_distribution<int> gestures_;
    std::vector<DesignPoint> named_;       // the scene's named nodes, visible and in the window
    std::vector<DesignPoint> spots_;       // the aims' spots in the window
    std::vector<MonkeyAims::Path> paths_;  // the aims' paths that start in the window
};
