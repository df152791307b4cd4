#pragma once
// ORPActionEffects plays the kit's ready-made effects on a node: entrances from one window
// size away, exits to one window size away, a pulse, a shake and a wobble. Each effect is
// computed from the window size and the node's position when it starts, and runs at once.

#include "engine/scene/Node.h"

class ORPImage;
class ORPButtonImage;
class ORPButton;

enum ActionEffects {
    EnterFromTop = 0,
    EnterFromBottom = 1,
    EnterFromLeft = 2,
    EnterFromRight = 3,
    ExitToTop = 4,
    ExitToBottom = 5,
    ExitToLeft = 6,
    ExitToRight = 7,
    Pulse = 8,
    Shake = 9,
    Wobble = 10,
};

class ORPActionEffects {
public:
    ORPActionEffects() = delete;

    // Effect kind on node, after delay, with steps of duration; a kind outside 0..10 does
    // nothing. Shake ignores duration, Wobble ignores delay.
    static void ORPEntryAction(engine::Node* node, float duration, float delay, int kind);
    static void ORPEntryAction(engine::Node* node, float duration, int kind);  // no delay
    static void ORPEntryAction(engine::Node* node, int kind);                  // at once, no delay
    static void ORPEntryAction(ORPImage* node, float duration, float delay, int kind);
    static void ORPEntryAction(ORPImage* node, float duration, int kind);
    static void ORPEntryAction(ORPImage* node, int kind);
    static void ORPEntryAction(ORPButtonImage* node, float duration, float delay, int kind);
    static void ORPEntryAction(ORPButtonImage* node, float duration, int kind);
    static void ORPEntryAction(ORPButtonImage* node, int kind);
    static void ORPEntryAction(ORPButton* node, float duration, float delay, int kind);
    static void ORPEntryAction(ORPButton* node, float duration, int kind);
    static void ORPEntryAction(ORPButton* node, int kind);
};
