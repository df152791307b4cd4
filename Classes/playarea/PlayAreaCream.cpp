// The scar cream (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Cream_Create() {
    Cream_Tube = ORPImage::imageAdd(this, "Tube-Use.png", 10000, 10000);
}
void PlayArea_1::Cream_Action(engine::Ref*) {}
void PlayArea_1::Cream_Animation(float) {}
void PlayArea_1::Cream_Hide(float) {}
void PlayArea_1::Cream_Drag() {}
void PlayArea_1::Cream_Squeeze() {}
void PlayArea_1::Cream_Release() {}
