// The plaster belt (being written)

#include "kit/ORPImage.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::PlasterMenu_Create() {
    Belt_Panel = ORPImage::imageAdd(this, "Bealt Penal .png", 10000, 10000);
}
void PlayArea_1::Plaster_Create() {
    Plaster_Belt = ORPImage::imageAdd(this, "belt_iphone.png", 10000, 10000);
}
void PlayArea_1::PlasterMenu_Action() {}
void PlayArea_1::PlasterMenu_Hide() {}
void PlayArea_1::Create_Plaster_View_Paint() {}
void PlayArea_1::func_PencilThumbAction(engine::Ref*) {}
void PlayArea_1::scissorbtn_Action(engine::Ref*) {}
void PlayArea_1::eraserbtn_Action(engine::Ref*) {}
void PlayArea_1::correctbtn_Action(engine::Ref*) {}
void PlayArea_1::maskedSpriteWithSprite(ORPImage*, ORPImage*, float, float) {}
void PlayArea_1::Plaster_Open_Design() {}
void PlayArea_1::Plaster_Take_Panel() {}
void PlayArea_1::Plaster_Drag() {}
void PlayArea_1::Plaster_Paint(const engine::Touch*) {}
void PlayArea_1::Plaster_Cut() {}
void PlayArea_1::Plaster_Scissor_End() {}
void PlayArea_1::Plaster_Release() {}
