// The scar cream: the tube from panel page 2 is dragged onto a scar, where it waits; a touch
// on it squeezes a blob of cream that wipes the scar away. One scar per use; the fifth
// counts as treatment 5. The patient says its scars will go once the third is gone.

#include <algorithm>
#include <array>

#include "GameState.h"
#include "engine/base/Log.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kCreamTreatment = 5;
constexpr float kOffScreen = 10000;
constexpr float kIconX = 125, kIconY = 78;  // plus the panel offset
constexpr float kBlobX = 682, kBlobY = 463;
// The blob's position stays put when its anchor changes. At 0.9 the picture hangs below that
// point, as from the nozzle; at 0.1 it stands mostly above it and shrinks towards its lower end.
constexpr float kBlobAnchorX = 0.5f, kBlobAnchorHeld = 0.9f, kBlobAnchorWiping = 0.1f;
// Design-unit offsets: the blob and the probe from the finger, the tube from its scar, the
// blob from the tube while it waits and where the wipe ends.
constexpr float kBlobDx = 80, kBlobDy = 5;
constexpr float kProbeDx = 70;
constexpr float kOnScarDx = 80, kOnScarDy = 74;
constexpr float kWipeEndDy = 73;
constexpr int kTubeZ = 10, kBlobDraggedZ = 200;
constexpr int kIconFront = 100, kToolBack = 1;
constexpr float kSqueezeSeconds = 1.0f;
constexpr float kWipeSeconds = 0.6f;
constexpr float kScarShrinkSeconds = 0.2f;
constexpr float kTubeHomeWait = 0.6f, kTubeHomeSeconds = 0.3f;
constexpr float kHideDelay = 0.9f;
constexpr float kNormalDelay = 1.0f;
constexpr int kScarsForVoice = 3;
constexpr int kVoiceSaid = 10;  // past any count the squeezes reach
// Scar_Creamed holds 0 for a scar still to do, 1 once it is creamed and 10 after the reward. Any
// value but 0 keeps the arrow away from that scar.
constexpr int32_t kCreamed = 1, kRewarded = 10;
// Scar 2 first, then 1, 3, 4 and 5 (indices into Cut_Injury).
constexpr std::array<int, 5> kScarHintOrder = {1, 0, 2, 3, 4};
// The arrow runs from above the icon to beside the scar.
constexpr float kArrowAboveIcon = 100, kArrowBesideScar = 100;
// One use runs through these in order: Cream_Action sets dragging, Cream_Onto_Scar waiting,
// Cream_Squeeze squeezing, Cream_Animation wiped, and Cream_Hide returns to idle. Cream_Release
// goes straight back to idle.
constexpr int kCreamIdle = 0, kCreamDragging = 1, kCreamOnScar = 2, kCreamSqueezing = 3,
              kCreamWiped = 4;
}  // namespace

// The blob starts at scale 0, so it stays unseen until Cream_Squeeze grows it. The probe is never
// shown: only its bounding box matters, as the spot that has to meet a scar.
void PlayArea_1::Cream_Create() {
    const engine::Point blob = design(kBlobX, kBlobY);
    Cream_Blob = ORPImage::imageAdd(this, "cream.png", blob.x, blob.y);
    Cream_Blob->applyScale(0);
    Cream_Blob->applyAnchorPoint(kBlobAnchorX, kBlobAnchorHeld);

    Cream_Probe = ORPImage::imageAdd(this, "cream_intersect.png", blob.x, blob.y);
    applyFit(Cream_Probe);
    Cream_Probe->applyHidden(true);

    Cream_Tube = ORPImage::imageAdd("Tube-Use.png");
    Cream_Tube->setPosition(design(kIconX, kIconY + static_cast<float>(Y_Offset)));
    applyFit(Cream_Tube);
    addChild(Cream_Tube, kTubeZ);
    Cream_Tube->applyHidden(true);
}

// Takes the first scar in the hint order that is still 0. With scars 2 and 1 done, entries 1 and 0
// are skipped and the arrow points at index 2, the third scar.
void PlayArea_1::Cream_Point_Hint() {
    Indication_Hide();
    const auto next = std::find_if(kScarHintOrder.begin(), kScarHintOrder.end(),
                                   [this](int scar) { return Scar_Creamed[scar] == 0; });
    if (next == kScarHintOrder.end()) return;  // every scar creamed: no arrow
    const engine::Point icon = Cream_Icon->fetchPosition();
    const engine::Point scar = Cut_Injury[static_cast<std::size_t>(*next)]->fetchPosition();
    pointToolArrow({icon.x, icon.y + kArrowAboveIcon * fitY()},
                   {scar.x - kArrowBesideScar * fitX(), scar.y});
}

// Cream_Flag is among the refusals, so a second press during a drag or a wipe cannot restart the
// use and lose the scar being treated.
void PlayArea_1::Cream_Action(engine::Ref*) {
    if (Which_Page != 2 || Syrup_Flag != 0 || Thermometer_Flag != 0 || Stethoscope_Flag != 0 ||
        Cream_Flag != 0 || Toothpaste_Flag != 0 || Zoom_Open != 0 || Dropper_Flag != 0 ||
        Toy_Flag != 0 || Oxygen_Flag != 0 || Design_Menu_Open != 0)
        return;
    // The ids of the last tool's sound and voice are kept so that picking a new tool cuts them off
    // instead of talking over them.
    ORPSound::stopEffect(Tool_Sound_Id);
    ORPSound::stopEffect(Tool_Voice_Id);
    Tool_Sound_Id = ORPSound::playEffect("all selection tool sound.m4a");
    Tool_Voice_Id = ORPSound::playEffect("tube for scar.m4a");
    engine::log("Cream detected");
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();

    reorderTools({Cream_Icon}, kIconFront);
    reorderTools({Dropper_Icon, Brush_Icon}, kToolBack);
    Cream_Blob->applyScale(0);
    Cream_Blob->applyAnchorPoint(kBlobAnchorX, kBlobAnchorHeld);
    Cream_Flag = kCreamDragging;

    Cream_Point_Hint();
    Tool_Face(&PlayArea_1::tiredExpression);
}

// Moves the icon, the tube, the blob and the probe together. The icon takes the touch in page 2's
// own space, the others take Touch_Location. If the probe meets two scars in one call, the loop
// runs on and the higher index is the one kept.
void PlayArea_1::Cream_Drag() {
    const engine::Point at = Touch_Location;
    Cream_Blob->setPosition({at.x - kBlobDx * fitX(), at.y - kBlobDy * fitY()});
    reorderChild(Cream_Blob, kBlobDraggedZ);
    Cream_Icon->setPosition(Page2_Touch);
    Cream_Tube->setPosition(at);
    Cream_Probe->setPosition({at.x - kProbeDx * fitX(), at.y});
    // Creamed scars are parked off-screen, so only those still to do can be met.
    for (std::size_t i = 0; i < Cut_Injury.size(); ++i)
        if (Cream_Probe->boundingBox().intersects(Cut_Injury[i]->boundingBox()))
            Cream_Onto_Scar(static_cast<int>(i));
}

// Swaps the icon for the tube and pins it beside the scar, then leaves the flag at waiting.
// Cream_Scar_Index is what tells Cream_Animation later which scar to wipe.
void PlayArea_1::Cream_Onto_Scar(int scar) {
    Indication_Hide();
    Tool_In_Use = true;
    if (Scrolling_View) Scrolling_View->SetTouchOff(true);
    SettingHide();
    Cream_Flag = kCreamOnScar;
    Cream_Icon->applyHidden(true);
    Cream_Tube->applyHidden(false);
    const engine::Point at = Cut_Injury[static_cast<std::size_t>(scar)]->fetchPosition();
    const engine::Point onScar{at.x + kOnScarDx * fitX(), at.y + kOnScarDy * fitY()};
    Cream_Icon->setPosition(onScar);
    Cream_Tube->setPosition(onScar);
    // The offsets cancel sideways: 80 - 80 = 0 across and 74 - 5 = 69 up, so the blob sits
    // straight above the scar by 69 design units.
    Cream_Blob->setPosition({onScar.x - kBlobDx * fitX(), onScar.y - kBlobDy * fitY()});
    Cream_Scar_Index = scar;
}

void PlayArea_1::Cream_Squeeze() {
    Cream_Blob->applyAction(ORPScaleTo::applyScale(kSqueezeSeconds, fitX(), fitY()));
    ORPSound::playEffect("tube .m4a");
    Cream_Flag = kCreamSqueezing;
    // The delay equals the growing time, so the wipe starts when the blob has reached full size.
    scheduleOnce(&PlayArea_1::Cream_Animation, kSqueezeSeconds);
}

void PlayArea_1::Cream_Animation(float) {
    ++Cream_Count;
    ORPSound::playEffect("tube .m4a");
    const engine::Point icon = Cream_Icon->fetchPosition();
    Cream_Blob->applyAnchorPoint(kBlobAnchorX, kBlobAnchorWiping);
    // The wipe ends at 74 - 73 = 1 design unit above the scar's centre, so the blob slides down
    // over the scar while it shrinks to nothing.
    Cream_Blob->applyAction(ORPSpawn::applySpawn(
        ORPMoveTo::applyMove(kWipeSeconds, icon.x - kBlobDx * fitX(), icon.y - kWipeEndDy * fitY()),
        ORPScaleTo::applyScale(kWipeSeconds, 0)));

    const std::size_t scar = static_cast<std::size_t>(Cream_Scar_Index);
    const engine::Point parked = design(kOffScreen, kOffScreen);
    // The scar shrinks first and is moved away only afterwards, or it would vanish at once.
    // Parking it far off keeps its box from meeting the probe in later drags.
    Cut_Injury[scar]->applyAction(
        ORPSequence::applySequence(ORPScaleTo::applyScale(kScarShrinkSeconds, 0),
                                   ORPMoveTo::applyMove(0, parked.x, parked.y)));
    Scar_Creamed[scar] = kCreamed;

    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    // The wait of 0.6 s matches the wipe and the flight takes 0.3 s, so both are home at 0.9 s,
    // just when Cream_Hide swaps the tube for the icon. Change these times together.
    for (ORPImage* tube : {Cream_Icon, Cream_Tube})
        tube->applyAction(
            ORPSequence::applySequence(ORPDelayTime::applyDelayTime(kTubeHomeWait),
                                       ORPMoveTo::applyMove(kTubeHomeSeconds, home.x, home.y)));
    Cream_Flag = kCreamWiped;
    scheduleOnce(&PlayArea_1::Cream_Hide, kHideDelay);
    scheduleOnce(&PlayArea_1::NormalExpression, kNormalDelay);
}

void PlayArea_1::Cream_Hide(float) {
    Tool_In_Use = false;
    Random_Faces();
    if (Scrolling_View) Scrolling_View->SetTouchOff(false);
    SettingShow();
    Cream_Icon->applyHidden(false);
    Cream_Tube->applyHidden(true);
    Cream_Blob->applyScale(0);
    Cream_Blob->applyAnchorPoint(kBlobAnchorX, kBlobAnchorHeld);
    Cream_Flag = kCreamIdle;
    // The count is pushed to 10 after the line is spoken, so the fourth and fifth squeezes make it
    // 11 and 12 and the voice is not repeated.
    if (Cream_Count == kScarsForVoice) {
        ORPSound::playEffect("I think my scares will go off.m4a");
        Cream_Count = kVoiceSaid;
    }
    // The reward needs every entry to be exactly 1. Filling them with 10 afterwards makes this
    // test fail on later calls, so the treatment is counted once.
    if (std::all_of(Scar_Creamed.begin(), Scar_Creamed.end(),
                    [](int32_t creamed) { return creamed == kCreamed; })) {
        engine::log("Cream Completed");
        Reward(kCreamTreatment);
        Scar_Creamed.fill(kRewarded);
    }
}

// Ends a use without creaming anything: Scar_Creamed and Cream_Count stay as they were.
void PlayArea_1::Cream_Release() {
    Indication_Hide();
    Tool_In_Use = false;
    Cream_Flag = kCreamIdle;
    Cream_Icon->applyHidden(false);
    Cream_Tube->applyHidden(true);
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    for (ORPImage* tube : {Cream_Icon, Cream_Tube}) {
        // A move still running would pull against the flight home, so it is stopped first.
        tube->stopAllActions();
        tube->applyAction(ORPMoveTo::applyMove(kTubeHomeSeconds, home.x, home.y));
    }
    Release_Panel();
    Random_Faces();
}
