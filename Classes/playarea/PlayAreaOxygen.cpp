// The oxygen machine: a touch on the mask hanging on it puts the mask on the patient's face
// for 8 s while oxygen streams, with the room's touches off. The first time counts as
// treatment 4; later uses only replay the mask.

#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kOxygenTreatment = 4;
constexpr float kMachineX = 687, kMachineY = 462;
constexpr float kMaskX = 682, kMaskY = 463;
constexpr float kMaskOnX = 348, kMaskOnY = 456;
constexpr float kMaskOnAnchorX = 0.12f, kMaskOnAnchorY = 0.5f;
constexpr float kOxygenX = 344, kOxygenY = 497;
// The stop moves the stream here, far outside the room, so every use has to set the real position
// again before it restarts the system.
constexpr float kOxygenParked = 100000;
// Both nodes are children of the room, so with 11 over 10 the machine is drawn in front of the
// worn mask.
constexpr int kMaskOnZ = 10, kMachineInUseZ = 11;
constexpr float kMaskOnSeconds = 8.0f;
}  // namespace

// Builds all four nodes once. The worn mask starts hidden and the stream stopped, so a use only
// toggles visibility and restarts the particles instead of creating anything.
void PlayArea_1::Oxygen_Machine_Create() {
    const engine::Point machine = design(kMachineX, kMachineY);
    Oxygen_Machine = ORPImage::imageAdd(this, "Oxzen-Machin.png", machine.x, machine.y);
    applyFit(Oxygen_Machine);

    const engine::Point mask = design(kMaskX, kMaskY);
    Oxygen_Mask = ORPImage::imageAdd(this, "Oxzen-Mask.png", mask.x, mask.y);
    applyFit(Oxygen_Mask);

    const engine::Point maskOn = design(kMaskOnX, kMaskOnY);
    Oxygen_Mask_Use = ORPImage::imageAdd(this, "Oxzen-Mask-Use.png", maskOn.x, maskOn.y);
    applyFit(Oxygen_Mask_Use);
    Oxygen_Mask_Use->applyAnchorPoint(kMaskOnAnchorX, kMaskOnAnchorY);
    Oxygen_Mask_Use->applyHidden(true);

    const engine::Point oxygen = design(kOxygenX, kOxygenY);
    Oxygen_Particle = ORPParticle::particleAdd(this, "oxygen_particle.plist", oxygen.x, oxygen.y);
    applyFit(Oxygen_Particle);
    Oxygen_Particle->stopSystem();
}

void PlayArea_1::Oxygen_Machine_Action() {
    // The guard stands before the first change of state, so a refused touch leaves nothing to
    // undo. Oxygen_Flag is in the list too, which keeps a second start from cutting into a running
    // one.
    if (Syrup_Flag != 0 || Thermometer_Flag != 0 || Stethoscope_Flag != 0 || Cream_Flag != 0 ||
        Toothpaste_Flag != 0 || Zoom_Open != 0 || Dropper_Flag != 0 || Toy_Flag != 0 ||
        Oxygen_Flag != 0 || Injection_Flag != 0 || Shake_Flag != 0 || Nailcutter_Flag != 0 ||
        Music_Flag != 0 || Design_Menu_Open != 0)
        return;
    Music_Animation_Stop();
    Tool_In_Use = true;
    ORPSound::playEffect("all selection tool sound.m4a");
    ORPSound::playEffect("Oxygen Mask.m4a");
    Oxygen_Flag = 1;

    Oxygen_Mask->applyHidden(true);
    Oxygen_Mask_Use->applyHidden(false);
    reorderChild(Oxygen_Mask_Use, kMaskOnZ);
    reorderChild(Oxygen_Machine, kMachineInUseZ);

    Oxygen_Particle->setPosition(design(kOxygenX, kOxygenY));
    Oxygen_Particle->resetSystem();

    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
    // Nothing may interrupt the breathing.
    setTouchEnabled(false);

    // Dropping a stop that is still pending makes the full 8 s count from this use.
    unschedule(&PlayArea_1::Oxygen_Animation_Stop);
    scheduleOnce(&PlayArea_1::Oxygen_Animation_Stop, kMaskOnSeconds);
    Hold_Faces();
}

// Timer callback that undoes the action's changes; the unused float is the elapsed time the
// scheduler passes.
void PlayArea_1::Oxygen_Animation_Stop(float) {
    Oxygen_Mask->applyHidden(false);
    Oxygen_Mask_Use->applyHidden(true);
    Oxygen_Particle->setPosition(design(kOxygenParked, kOxygenParked));
    Oxygen_Particle->stopSystem();
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    SettingShow();
    Tool_In_Use = false;
    Back_To_Normal();
    Oxygen_Flag = 0;
    // Set before Reward, so treatment 4 is counted once however often the mask is replayed.
    if (!Oxygen_Done) {
        Oxygen_Done = true;
        Reward(kOxygenTreatment);
    }
    // Touches return after Oxygen_Flag and Tool_In_Use are cleared, so the next touch meets a room
    // that is free again.
    setTouchEnabled(true);
    unschedule(&PlayArea_1::Oxygen_Animation_Stop);
    Release_Held_Tools();
}
