// The allergy spray: held from panel page 1 and moved over the patient, it streams
// particles from its nozzle and every allergy spot under the spray cone shrinks away; the
// tenth spot counts as treatment 3 while the finger is still down. It never sets
// Tool_In_Use nor turns the room's touches off, so the face keeps following the finger.

#include <algorithm>

#include "GameState.h"
#include "engine/base/Log.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kSprayTreatment = 3;
constexpr float kParticleParked = 100000;  // window points
constexpr int kParticleZ = 500;
constexpr float kProbeParkedX = 11100, kProbeParkedY = 10000;
constexpr float kIconX = 670, kIconY = 142;  // plus the panel offset
// Design-unit offsets: the nozzle from the bottle, the spray cone from the finger, the
// arrow's start above the icon and its end beside the first spot.
constexpr float kNozzleDx = -8, kNozzleDy = 72;
constexpr float kConeDx = -60, kConeDy = 70;
constexpr float kArrowAboveIcon = 100, kArrowBesideSpot = 80;
constexpr float kSpotShrinkSeconds = 0.3f;
constexpr float kIconHomeSeconds = 0.3f;
constexpr int kIconFront = 100, kToolBack = 1;
constexpr int32_t kSprayed = 1, kRewarded = 10;
}  // namespace

void PlayArea_1::Spray_Create() {
    Spray_Particle =
        ORPParticle::particleAdd(nullptr, "spray_particle.plist", kParticleParked, kParticleParked);
    applyFitToSizes(Spray_Particle);
    Spray_Particle->stopSystem();
    panelPageOne()->addChild(Spray_Particle, kParticleZ);

    Spray_Probe = ORPImage::imageAdd(this, "Spray_Particle_Image.png");
    applyFit(Spray_Probe);
    Spray_Probe->setPosition(design(kProbeParkedX, kProbeParkedY));
    Spray_Probe->applyHidden(true);
    Spray_Sound_Ready = true;
}

void PlayArea_1::Spray_Action(engine::Ref*) {
    if (Which_Page != 1 || Syrup_Flag != 0 || Thermometer_Flag != 0 || Stethoscope_Flag != 0 ||
        Zoom_Open != 0 || Toy_Flag != 0 || Oxygen_Flag != 0)
        return;
    const engine::Point icon = Spray_Icon->fetchPosition();
    if (Allergy_Sprayed[0] == 0) {
        Indication_Hide();
        const engine::Point spot = Pimple[0]->fetchPosition();
        pointToolArrow({icon.x, icon.y + kArrowAboveIcon * fitY()},
                       {spot.x - kArrowBesideSpot * fitX(), spot.y});
    }
    ORPSound::stopEffect(Tool_Sound_Id);
    ORPSound::stopEffect(Tool_Voice_Id);
    Tool_Sound_Id = ORPSound::playEffect("all selection tool sound.m4a");
    Tool_Voice_Id = ORPSound::playEffect("spray gor the allergy.m4a");

    reorderTools({Thermometer_Icon, Stethoscope_Stand, Syrup_Spoon, Syrup_Spoon_Icon}, kToolBack);
    reorderTools({Spray_Icon}, kIconFront);

    Spray_Particle->resetSystem();
    engine::log("Spray detected");
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
    Spray_Flag = 1;
    Spray_Icon->imageChange("Spray_Botel-1.png");
    Spray_Particle->setPosition({icon.x + kNozzleDx * fitX(), icon.y + kNozzleDy * fitY()});

    Tool_Face(&PlayArea_1::WeiredExpression);
}

void PlayArea_1::Spray_Drag() {
    Spray_Icon->setPosition(Page1_Touch);
    Spray_Particle->setPosition(
        {Page1_Touch.x + kNozzleDx * fitX(), Page1_Touch.y + kNozzleDy * fitY()});
    Spray_Probe->setPosition(
        {Touch_Location.x + kConeDx * fitX(), Touch_Location.y + kConeDy * fitY()});
    // The loop sounds from the first move of each press until the finger lifts.
    if (Spray_Sound_Ready) {
        Spray_Sound_Id = ORPSound::playEffect("spray.m4a", true);
        Spray_Sound_Ready = false;
    }
    for (std::size_t i = 0; i < Pimple.size(); ++i) {
        if (Allergy_Sprayed[i] != 0) continue;
        if (!Spray_Probe->boundingBox().intersects(Pimple[i]->boundingBox())) continue;
        Indication_Hide();
        Pimple[i]->stopAllActions();
        Pimple[i]->applyAction(ORPScaleTo::applyScale(kSpotShrinkSeconds, 0));
        Allergy_Sprayed[i] = kSprayed;
    }
    if (std::all_of(Allergy_Sprayed.begin(), Allergy_Sprayed.end(),
                    [](int32_t sprayed) { return sprayed == kSprayed; })) {
        Reward(kSprayTreatment);
        Allergy_Sprayed.fill(kRewarded);
    }
}

void PlayArea_1::Spray_Release() {
    Indication_Hide();
    Tool_In_Use = false;
    ORPSound::stopEffect(Spray_Sound_Id);
    Spray_Sound_Ready = true;
    Spray_Flag = 0;
    Spray_Particle->stopSystem();
    Spray_Probe->setPosition(design(kProbeParkedX, kProbeParkedY));
    Spray_Icon->imageChange("Spray_Botel-2.png");
    Spray_Icon->stopAllActions();
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    Spray_Icon->applyAction(ORPMoveTo::applyMove(kIconHomeSeconds, home.x, home.y));
    Release_Panel();
    Random_Faces();
}
