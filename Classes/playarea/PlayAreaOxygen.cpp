// The oxygen mask (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Oxygen_Machine_Create() {
    Oxygen_Mask = ORPImage::imageAdd(this, "Oxzen-Mask.png", 10000, 10000);
}
void PlayArea_1::Oxygen_Machine_Action() {}
void PlayArea_1::Oxygen_Animation_Stop(float) {}
