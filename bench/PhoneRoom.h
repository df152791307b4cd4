#pragma once
// The treatment room as the room benchmarks draw it: one patient's room running on the
// phone's engine (PhoneEngine.h), its help skipped and settled, and the slide that keeps
// everything it draws moving.

#include "GameState.h"
#include "PhoneEngine.h"
#include "engine/core/Director.h"
#include "playarea/PlayArea_1.h"

namespace phoneengine {

inline constexpr int kRoomSettleFrames = 180;  // the pager's slide-in and the skip's fades are over

// Runs the patient's room on a started engine; with boardOpen the injury board is open over it.
inline PlayArea_1* settleRoom(int patient, bool boardOpen = false) {
    Character_Selected = patient;
    engine::Scene* scene = PlayArea_1::scene();
    engine::Director::instance().runWithScene(scene);
    step(1);
    auto* room = dynamic_cast<PlayArea_1*>(scene->children().front());
    room->SkipAction();
    step(kRoomSettleFrames);
    if (boardOpen) {
        room->InjuryBoard_Show();
        step(kRoomSettleFrames);
    }
    return room;
}

// Moves the running screen by a pixel at the phone's scale and back, a call at a time, so that
// nothing it draws stays put from one frame to the next.
inline void slideRunningScreen() {
    engine::Node* screen = engine::Director::instance().runningScene()->children().front();
    screen->setPositionX(screen->position().x == 0 ? 0.5f : 0);
}

}  // namespace phoneengine
