// The injection (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Injection_Create() {
    Injection_Push_Area = ORPImage::imageAdd(this, "injection_indication_iphone.png", 10000, 10000);
}
void PlayArea_1::Injection_Action(engine::Ref*) {}
void PlayArea_1::Injection_Hide() {}
void PlayArea_1::Injection_MenuHide(float) {}
void PlayArea_1::Injection_Drag() {}
void PlayArea_1::Injection_Ready_Push() {}
void PlayArea_1::Injection_Push(const engine::Touch*) {}
void PlayArea_1::Injection_Release() {}
