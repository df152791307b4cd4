// The toothbrush (being written)

#include "kit/ORPImage.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Toothpaste_Create() {}
void PlayArea_1::Toothpaste_Action(engine::Ref*) {}
void PlayArea_1::Toothpaste_Zoom_Show() {}
void PlayArea_1::Toothpaste_Zoom_Hide(float) {}
void PlayArea_1::Toothpaste_Drag() {}
void PlayArea_1::Toothpaste_Brush() {}
void PlayArea_1::Toothpaste_Release() {}
void PlayArea_1::Toothpaste_Lift() {}
