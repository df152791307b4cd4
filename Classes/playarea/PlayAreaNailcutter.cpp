// The nail cutter (being written)

#include "kit/ORPImage.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Nailcutter_Create() {}
void PlayArea_1::Nailcutter_Action(engine::Ref*) {}
void PlayArea_1::Nailcutter_Zoom_Show() {}
void PlayArea_1::Nailcutter_Zoom_Hide(float) {}
void PlayArea_1::Nailcutter_Animation() {}
void PlayArea_1::Nailcutter_Animation_Stop(float) {}
void PlayArea_1::Nailcutter_Drag() {}
void PlayArea_1::Nailcutter_Cut() {}
void PlayArea_1::Nailcutter_Release() {}
