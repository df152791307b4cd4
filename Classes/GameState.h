#pragma once
// The game-wide variables the screens share. They live for the whole process and are never
// saved; only the writers the screens name change them. Engine thread only (the view-scale
// request from the Java host has its own publication, next to ScaleMyView).

#include <array>

#include "engine/base/Geometry.h"

class PageScrollLayer;

inline constexpr int kTreatmentCount = 12;

extern int Character_Selected;  // the chosen patient, 1 to 4
extern int sound_flag;          // 1 sound on, 0 off
extern int Which_Page;          // the page the play area's tool panel shows at rest
// One flag per treatment: 0 thermometer, 1 syrup, 2 stethoscope, 3 spray, 4 oxygen,
// 5 cream, 6 eye drops, 7 toothbrush, 8 nail cutter, 9 injection, 10 ice bag, 11 X-ray.
extern std::array<bool, kTreatmentCount> Injury_Complete;
extern PageScrollLayer* Scrolling_View;  // the play area's tool panel; not owned
extern unsigned int BG_Line_Sound;       // id of the looping heart-monitor effect
extern float getposX, getposY;           // where the finger lifted when a scrolling menu last fired
extern int checkwinsize;                 // screen-shape code: stays 100
extern int I5_Height;                    // tall-phone offset: stays 0
extern engine::Size s;                   // the window size, recorded by the page scroll layer

// Every variable back to its value at process start (tests, and a relaunch by the host).
void resetGameState();
