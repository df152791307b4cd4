// The toy strip (being written)

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Toy_Action(engine::Ref*) {}
void PlayArea_1::Toy_Select(engine::Node*) {}
void PlayArea_1::Toy_Close(engine::Ref*) {}
void PlayArea_1::Toy_Touch_Enable(float) {}
void PlayArea_1::Enable_Toy(float) {}
void PlayArea_1::Toy_Touch_Down() {}
void PlayArea_1::Toy_Drag() {}
void PlayArea_1::Toy_Release() {}
