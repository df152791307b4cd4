// The X-ray viewer (being written)

#include "kit/ORPImage.h"
#include "playarea/PlayArea_1.h"


void PlayArea_1::Xray_Create() {
    Fracture_Target = ORPImage::imageAdd(this, "bus_hidden.png", 10000, 10000);
}
void PlayArea_1::Xray_Action(engine::Ref*) {}
void PlayArea_1::clearTexture(float) {}
void PlayArea_1::drawTexture(float) {}
void PlayArea_1::Xray_Hide() {}
void PlayArea_1::Xray_Move() {}
void PlayArea_1::Xray_Tap_Fracture() {}
void PlayArea_1::Xray_Release() {}
