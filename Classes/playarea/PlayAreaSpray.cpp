// The allergy spray (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Spray_Create() {}
void PlayArea_1::Spray_Action(engine::Ref*) {}
void PlayArea_1::Spray_Drag() {}
void PlayArea_1::Spray_Release() {}
