#pragma once
// What the game tells the monkey, beyond what the engine knows: where a child's fingers go
// on the screen running now, and what must hold there. The front ends know no game, so the
// game supplies one (monkeyHooks().gameGuide); without one the monkey aims at named nodes
// and checks only the engine's invariants.

#include <string>
#include <vector>

#include "DesignUnits.h"

// Where fingers go, in design units: points off the window are left out by the monkey.
struct MonkeyAims {
    struct Path {
        DesignPoint from;  // a tool, or a thing to drag
        DesignPoint to;    // where it does its work
    };
    std::vector<DesignPoint> spots;  // what can be pressed or taken now, shown
    std::vector<Path> paths;         // each tool to where it is brought
};

class MonkeyGameGuide {
public:
    virtual ~MonkeyGameGuide() = default;
    // After every frame the director ran; fingersDown: the fingers on the screen after it.
    virtual void frame(int fingersDown) = 0;
    // What is broken now, in a few words naming the screen; empty when everything holds.
    virtual std::string check(int fingersDown) = 0;
    // Where fingers go on the screen touches reach now.
    virtual MonkeyAims aims() = 0;
};
