// The eye dropper (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Dropper_Create() {
    Dropper_Use = ORPImage::imageAdd(this, "Dropper_Anim_7.png", 10000, 10000);
}
void PlayArea_1::Dropper_Action(engine::Ref*) {}
void PlayArea_1::Dropper_Sound() {}
void PlayArea_1::Dropper_Flag_Set(float) {}
void PlayArea_1::Dropper_Hide(float) {}
void PlayArea_1::Dropper_Drag() {}
void PlayArea_1::Dropper_Squeeze() {}
void PlayArea_1::Dropper_Release() {}
