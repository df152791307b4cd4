// The ice bag (being written)

#include "kit/ORPImage.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Shake_Create() {}
void PlayArea_1::Shake_Action(engine::Ref*) {}
void PlayArea_1::Shake_Action_Finish(float) {}
void PlayArea_1::Shake_MenuHide() {}
void PlayArea_1::Shake_Drag() {}
void PlayArea_1::Shake_Release() {}
