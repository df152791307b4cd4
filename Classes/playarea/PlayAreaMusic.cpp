// The music show (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Music_Create() {}
void PlayArea_1::Music_Action(engine::Ref*) {}
void PlayArea_1::Music_Animation_Stop(float) {}
