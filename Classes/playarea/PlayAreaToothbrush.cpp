// The toothbrush: taken from panel page 2 and dragged to the lips, it opens a magnified view
// of the teeth. Every move of the big brush over them fills the bar by half a percent and
// wears the dirt away by one opacity step; the full bar closes the view and counts as
// treatment 7. A later use opens the view again, but it closes by itself without a reward.

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "kit/ORPActions.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr int kBrushTreatment = 7;
constexpr int kBrushPage = 2;
constexpr int kIdle = 0, kDragging = 1, kAtMouth = 2, kBrushing = 3, kFinished = 4;
constexpr int kZoomZ = 200, kBrushZ = 500;
constexpr float kIconX = 627, kIconY = 97;  // plus the panel offset
constexpr float kCentreX = 384, kCentreY = 512;
constexpr float kFaceX = 384, kFaceY = 591;
constexpr float kTeethX = 382, kTeethY = 531;
constexpr float kMagnifierX = 384, kMagnifierY = 434;
constexpr float kBrushX = 412, kBrushY = 353;
constexpr float kBarX = 368, kBarY = 850;
// The bubbles foam at the brush's head, this far from the finger in design units.
constexpr float kBubblesDx = 150, kBubblesDy = 30;
constexpr float kZoomSeconds = 0.3f;
constexpr float kIconHomeSeconds = 0.3f;
constexpr float kFinishedCloseDelay = 0.5f;
constexpr float kRepeatCloseDelay = 2.0f;
constexpr float kBarStep = 0.5f, kBarFull = 100;
// Taken off the 8-bit opacity and cut to the whole number below: one step per move.
constexpr float kDirtStep = 0.2f;
constexpr int kToolBack = 1, kIconFront = 2;
constexpr const char* kBrushSound = "tooth brush.m4a";
}  // namespace

void PlayArea_1::Toothpaste_Create() {
    Toothpaste_Zoom = ORPLayer::layerAdd(nullptr);
    addChild(Toothpaste_Zoom, kZoomZ);
    Toothpaste_Zoom->applyScale(0);

    const auto fitted = [this](const char* file, float x, float y) {
        ORPImage* image = ORPImage::imageAdd(Toothpaste_Zoom, file);
        image->setPosition(design(x, y));
        applyFit(image);
        return image;
    };
    fitted("black-background.png", kCentreX, kCentreY);
    fitted("Zoom-View-With-Thith-Face.png", kFaceX, kFaceY);
    fitted("Zoom-View-With-Thith.png", kTeethX, kTeethY);
    Teeth_Dirty = fitted("Zoom-View-With-Thith-2.png", kTeethX, kTeethY);
    ORPImage* magnifier = ORPImage::imageAdd(Toothpaste_Zoom, "Magnifying-Glass.png");
    magnifier->setPosition(design(kMagnifierX, kMagnifierY));
    magnifier->applyScale(fitAverage());

    const engine::Point brush = design(kBrushX, kBrushY);
    Brush_Bubbles =
        ORPParticle::particleAdd(Toothpaste_Zoom, "spongeBubbles.plist", brush.x, brush.y);
    applyFitToSizes(Brush_Bubbles);
    // They foam while the view is open; in the closed view they would run for nothing and
    // draw from the room's random source every frame.
    Brush_Bubbles->stopSystem();

    Big_Brush = ORPImage::imageAdd("big_brush.png");
    Big_Brush->setPosition(brush);
    applyFit(Big_Brush);
    Toothpaste_Zoom->addChild(Big_Brush, kBrushZ);

    fitted("progressbar_line.png", kBarX, kBarY);
    Brush_Progress = engine::ProgressTimer::create(ORPImage::imageAdd("progressbar.png"));
    Brush_Progress->setType(engine::ProgressTimer::Type::Bar);
    Brush_Progress->setMidpoint({0, 1});
    Brush_Progress->setBarChangeRate({1, 0});  // fills from the left
    Brush_Progress->setPercentage(0);
    Brush_Progress->setPosition(design(kBarX, kBarY));
    applyFit(Brush_Progress);
    Toothpaste_Zoom->addChild(Brush_Progress);

    Teeth_Area = fitted("teeth_intersect.png", kTeethX, kTeethY);
    Teeth_Area->applyHidden(true);
}

void PlayArea_1::Toothpaste_Action(engine::Ref*) {
    if (Which_Page != kBrushPage || Zoom_Open != 0 || Dropper_Flag != 0 || Cream_Flag != 0 ||
        Toy_Flag != 0 || Oxygen_Flag != 0)
        return;
    ORPSound::playEffect("all selection tool sound.m4a");
    engine::log("Toothpaste detected");
    Scrolling_View->SetTouchOff(true);
    SettingHide();
    reorderTools({Cream_Icon, Dropper_Icon}, kToolBack);
    reorderTools({Brush_Icon}, kIconFront);
    Toothpaste_Flag = kDragging;
    Tool_Face(&PlayArea_1::WeiredExpression);
}

void PlayArea_1::Toothpaste_Drag() {
    Brush_Icon->setPosition(Page2_Touch);
    if (!Brush_Icon->boundingBox().intersects(Lips->boundingBox())) return;
    Toothpaste_Flag = kAtMouth;
    Toothpaste_Zoom_Show();
    Scrolling_View->SetTouchOff(true);
    SettingHide();
}

void PlayArea_1::Toothpaste_Zoom_Show() {
    Zoom_Open = 1;
    Toothpaste_Zoom->stopAllActions();
    Toothpaste_Zoom->runAction(ORPScaleTo::applyScale(kZoomSeconds, 1.0f));
    Brush_Bubbles->resetSystem();
    Toothpaste_Flag = kBrushing;
}

void PlayArea_1::Toothpaste_Brush() {
    const engine::Point at = Touch_Location;
    Big_Brush->setPosition(at);
    Brush_Bubbles->setPosition({at.x + kBubblesDx * fitX(), at.y + kBubblesDy * fitY()});
    if (Brush_Done) {
        // Rescheduling keeps the first timer running: the view closes 2 s after the first move.
        scheduleOnce(&PlayArea_1::Toothpaste_Zoom_Hide, kRepeatCloseDelay);
        return;
    }
    if (!Big_Brush->boundingBox().intersects(Teeth_Area->boundingBox())) {
        Brush_Progress->stopAllActions();
        Teeth_Dirty->stopAllActions();
        ORPSound::stopEffect(Brush_Sound_Id);
        Brush_Sound_On = false;
        return;
    }
    if (!Brush_Sound_On) {
        Brush_Sound_Id = ORPSound::playEffect(kBrushSound, true);
        Brush_Sound_On = true;
    }
    Brush_Progress->setPercentage(Brush_Progress->percentage() + kBarStep);
    Teeth_Dirty->applyAlpha(Teeth_Dirty->fetchAlpha() - kDirtStep);
    if (Brush_Progress->percentage() == kBarFull && Brush_Completed == 0) {
        Teeth_Dirty->applyHidden(true);
        Brush_Progress->stopAllActions();
        Brush_Progress->setPercentage(kBarFull);
        engine::log("Brush compelted");
        Brush_Completed = 1;
        Toothpaste_Flag = kFinished;
        Brush_Done = true;
        Brush_Reward_Pending = true;
        scheduleOnce(&PlayArea_1::Toothpaste_Zoom_Hide, kFinishedCloseDelay);
    }
}

void PlayArea_1::Toothpaste_Zoom_Hide(float) {
    Back_To_Normal();
    Brush_Sound_On = false;
    ORPSound::stopEffect(Brush_Sound_Id);
    Zoom_Open = 0;
    Toothpaste_Zoom->stopAllActions();
    Toothpaste_Zoom->runAction(ORPScaleTo::applyScale(kZoomSeconds, 0));
    Brush_Bubbles->stopSystem();
    Toothpaste_Flag = kIdle;
    Brush_Icon->setPosition(design(kIconX, kIconY + static_cast<float>(Y_Offset)));
    SettingShow();
    Scrolling_View->SetTouchOff(false);
    if (Brush_Reward_Pending) {
        Reward(kBrushTreatment);
        Brush_Reward_Pending = false;
    }
}

void PlayArea_1::Toothpaste_Release() {
    Tool_In_Use = false;
    Toothpaste_Flag = kIdle;
    Brush_Icon->stopAllActions();
    const engine::Point home = design(kIconX, kIconY + static_cast<float>(Y_Offset));
    Brush_Icon->applyAction(ORPMoveTo::applyMove(kIconHomeSeconds, home.x, home.y));
    Release_Panel();
    Random_Faces();
}

void PlayArea_1::Toothpaste_Lift() {
    ORPSound::stopEffect(Brush_Sound_Id);
    Brush_Sound_On = false;
}
