// The paint view as a screen: the order it is built in, the patient, the tool buttons, the
// panels, the settings fold-out, the ways out and the pupils that follow the finger.
#include "paint/PaintView.h"

#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "BackKey.h"
#include "DesignSpace.h"
#include "GameState.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/scene/RenderTexture.h"
#include "kit/MemberNames.h"
#include "kit/ORPActions.h"
#include "kit/ORPArray.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPParticle.h"
#include "kit/ORPScrollview.h"
#include "kit/ORPSound.h"
#include "kit/ORPSoundSwitch.h"
#include "kit/ORPString.h"
#include "kit/ORPTimer.h"
#include "kit/SceneSounds.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"

namespace {
// The name has to match the entry in the PaintView list of SceneSounds.cpp, or the first press is
// played without having been prefetched.
constexpr const char* kButtonSound = "Button.m4a";
// Two separate orders: kCanvasZ counts among the children of characterLayer, the others among the
// children of the view. The canvas lies above body and ears (1) but under eyes, lips and nose (4
// to 6), so those features stay clear of paint.
constexpr int kCharacterLayerZ = 1, kCanvasZ = 2, kBrushZ = -1, kOverlayZ = 4, kHairZ = 7;
constexpr int kCanvasWidth = 768, kCanvasHeight = 1024;  // points
constexpr int kToolButtonZ = 20, kPanelBarZ = 11, kPanelBarCutZ = 30, kParticleZ = 40;
constexpr float kBrushScale = 0.5f;
// Share of the way from a pupil's home to the finger: a finger 100 points away moves the pupil by
// 4.
constexpr float kPupilLean = 0.04f;
constexpr float kPupilHomeSeconds = 0.2f;
constexpr float kEyeballScale = 0.8f;
constexpr float kBlinkFrameSeconds = 0.1f, kBlinkPause = 3.0f;

// The tool buttons slide in from the left, one after another.
constexpr float kToolStartX = -200, kToolX = 50, kToolSlideSeconds = 0.2f;
// Factors on top of the fitted button scale, not absolute scales.
constexpr float kToolPressScale = 1.2f, kToolPressSeconds = 0.2f;
constexpr float kToolBounceScale = 1.1f, kToolBounceSeconds = 0.1f;

// The panels along the bottom edge.
constexpr float kPanelX = 385, kPencilPanelY = 64, kItemPanelY = 54;
constexpr float kPanelSpacing = 50;  // design units between items
// The panels sit between the two bars, 11 below and 30 above, so the upper bar is drawn over them.
constexpr int kColorPanelZ = 20, kBrushPanelZ = 19, kShapePanelZ = 22;
constexpr int kClipArt1PanelZ = 23, kClipArt2PanelZ = 24;

// The settings fold-out: every button starts under the gear.
constexpr float kSettingsX = 140, kSettingsY = 848, kBackX = 650;
// The order falls from the gear down, so the gear covers the buttons folded beneath it.
constexpr int kSettingsZ = 50, kHomeZ = 49, kSoundZ = 48, kLevelZ = 47, kBackZ = 46;
constexpr float kFoldStepSeconds = 0.1f;
// Longer than the unfolding, whose slowest button needs five steps of 0.1 s, so the buttons take
// presses only once they have arrived.
constexpr float kSettingsLockSeconds = 1.0f;
constexpr float kNavigateDelay = 0.5f;
constexpr int kNavigateHome = 1, kNavigateLevel = 2;

// Positions in this file are mostly written in design units; this turns them into the points that
// nodes are placed with.
engine::Point at(float x, float y) {
    return DesignSpace::point(x, y);
}

// The array is started by its first element, so an empty list of names gives null. The name goes
// through a "%s" format, so a percent sign in it is not read as a format.
ORPArray* fileNames(const std::vector<std::string>& names) {
    ORPArray* list = nullptr;
    for (const std::string& name : names) {
        ORPString* text = ORPString::stringWithFormat("%s", name.c_str());
        if (!list)
            list = ORPArray::setObjects(text);
        else
            list->setObject(text);
    }
    return list;
}

// The eyelid frames 5 up to 10 and back down to 5.
std::vector<std::string> blinkFrames(int patient, const char* side) {
    // Eleven names: the lowest and highest lid are the turning points, and 10 appears once so that
    // the lid does not rest there for two frames.
    std::vector<std::string> names;
    for (const int n : {5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5})
        names.push_back(engine::formatText("Paint_char%d_eye_ani_%s_%d.png", patient, side, n));
    return names;
}

// An eyelid whose animation cannot be made simply keeps its still image. Otherwise eleven frames
// of 0.1 s and a pause of 3 s repeat about every 4.1 s.
void blinkForever(ORPImage* eyelid, const std::vector<std::string>& frames) {
    if (engine::FrameAnimation* blink =
            ORPFrameAnimation::applyFrame(kBlinkFrameSeconds, fileNames(frames))) {
        eyelid->applyAction(ORPRepeatForever::applyRepeatForever(
            ORPSequence::applySequence(blink, ORPDelayTime::applyDelayTime(kBlinkPause))));
    }
}

// A button with one image for both states, uniformly scaled, in a container of its own.
template <class Handler>
ORPButton* addButton(PaintView* view, ORPButtonImage*& button, const char* image, Handler handler,
                     engine::Point where, int z) {
    // The image button is stored through the reference, so the member passed in is set by this
    // call. The position and the z order go to the container, which is what the callers slide,
    // hide and switch; the image button itself is what gets scaled.
    button = ORPButtonImage::imageAdd(image, image, view, handler);
    button->applyScale(DesignSpace::fitAverage());
    ORPButton* menu = ORPButton::btnAdd(button, view, where.x, where.y);
    view->reorderChild(menu, z);
    return menu;
}

// Only x varies, as the settings buttons share one height. Each slide takes one fold step and
// overshoots a little before settling.
engine::FiniteTimeAction* slideTo(float x) {
    const engine::Point to = at(x, kSettingsY);
    return ORPEaseBackOut::applyAction(ORPMoveTo::applyMove(kFoldStepSeconds, to.x, to.y));
}

// Pauses are counted in whole fold steps, so buttons with different sequences stay in time with
// one another.
engine::FiniteTimeAction* foldPause(int steps = 1) {
    return ORPDelayTime::applyDelayTime(kFoldStepSeconds * static_cast<float>(steps));
}
}  // namespace

PaintView* PaintView::create() {
    return engine::makeAutoreleased<PaintView>();
}

engine::Scene* PaintView::scene() {
    // Asked for before the view is built, so that decoding is under way when the first button is
    // pressed.
    SceneSounds::prefetch("PaintView");
    return ORPScreenScene<PaintView>("PaintView");
}

// The order matters: parts are created before they are placed, panels before they are hidden, and
// the pupils' homes are read after placing. A false return leaves the view partly built, with the
// later members not yet set.
bool PaintView::init() {
    if (!Layer::init()) return false;
    demoClass::ShowFullScreenAd();
    setKeyEventsEnabled(true);
    winSize = engine::Director::instance().winSize();
    rainbowR = 255;
    rainbowG = 0;
    rainbowB = 0;
    rainbowPhase = 1;
    touchCount = 1;

    I5_Height = 0;
    const engine::Point middle = at(384, 512);
    paintBackground = ORPImage::imageAdd(this, "paint_bg.png", middle.x, middle.y);
    DesignSpace::applyFit(paintBackground);
    demoClass::ShowFullScreenAd();

    characterLayer = ORPLayer::layerAdd(this);
    characterLayer->applyPosition(0, 0);
    reorderChild(characterLayer, kCharacterLayerZ);
    fun_setCharacter();
    // Needs the images that fun_setCharacter has just created.
    fun_setCharacterPosition();

    // Parks the brush image far outside the window, and its negative z puts it beneath the view's
    // other children as well.
    const engine::Point farAway = at(100000, 1000000);
    brush = ORPImage::imageAdd(this, "paint_shape7.png", farAway.x, farAway.y);
    brush->applyScaleX(DesignSpace::fitX() * kBrushScale);
    brush->applyScaleY(DesignSpace::fitY() * kBrushScale);
    brush->applyColor(255, 0, 0);
    reorderChild(brush, kBrushZ);

    canvas = engine::RenderTexture::create(kCanvasWidth, kCanvasHeight);
    // A render texture can fail to be created, and without it there is nothing to paint on, so the
    // whole view is given up.
    if (!canvas) return false;
    // Half the size in plain points, not design units: the centre is at 384, 512, so the canvas
    // covers 0 to 768 and 0 to 1024 of the character layer.
    canvas->setPosition(kCanvasWidth / 2.0f, kCanvasHeight / 2.0f);
    characterLayer->addChild(canvas, kCanvasZ);

    // Stands over the whole character layer, canvas included, but under the hair, and is chosen by
    // the same patient number as the parts.
    cutOverlay =
        ORPImage::imageAdd(engine::formatText("Cut_Bg_Char_%d.png", Character_Selected).c_str());
    DesignSpace::applyFit(cutOverlay);
    cutOverlay->applyPosition(winSize.width / 2, winSize.height / 2);
    addChild(cutOverlay, kOverlayZ);

    fun_setButtons();
    const engine::Point barAt = at(383, 52);
    panelBar = ORPImage::imageAdd("Horizontal_panel.png");
    panelBarCut = ORPImage::imageAdd("Horizontal_panel_cut.png");
    // Both bars share one position. The lower one is widened by 1.02 and the cut one by 1.2, and
    // their z orders put the scrolling panels between them.
    for (auto [bar, widen, z] :
         {std::tuple{panelBar, 1.02f, kPanelBarZ}, std::tuple{panelBarCut, 1.2f, kPanelBarCutZ}}) {
        bar->applyPosition(barAt.x, barAt.y);
        bar->applyScaleX(DesignSpace::fitX() * widen);
        bar->applyScaleY(DesignSpace::fitY());
        addChild(bar, z);
    }

    fun_CreateScroll();
    // All five panels have to exist by now, as each one is used without a null check.
    Hide_All_Panel();
    fun_setSettings();

    const engine::Point particleAt = at(384, -20);
    finishParticle = ORPParticle::particleAdd(nullptr, "PaintView_FinishParticle.plist",
                                              particleAt.x, particleAt.y);
    DesignSpace::applyFit(finishParticle);
    // Stopped at once, so the particles stay off until something starts the system.
    finishParticle->stopSystem();
    addChild(finishParticle, kParticleZ);

    // The resting places for the pupils that follow the finger. Read any earlier, they would not
    // be the places set by fun_setCharacterPosition.
    leftPupilHome = eyeball_L->fetchPosition();
    rightPupilHome = eyeball_R->fetchPosition();
    // A delay of zero hands the call to the timer instead of making it here, so it comes after the
    // rest of this method.
    ORPTimer::ORPScheduleOnce(this, &PaintView::fun_LoadSound, 0);
    setTouchEnabled(true);
    // Opens with the same panels and mode as the paint button, but without going through
    // chooseTool, which would also play the button sound and bounce the button.
    for (ORPScroll* panel : {colorPanel, brushPanel})
        showPanel(panel);
    multiColor = 1;
    paintMode = Paint;

    GoogleAnalytics::addTo(this, "Paint_View");
    ScaleMyView_Init();
    scheduleScaleMyView();
    // Comes last because it lists members that the steps above create.
    Name_Nodes();
    return true;
}

// ---- the patient ----

void PaintView::fun_setCharacter() {
    // Builds the images only; where they stand is left to fun_setCharacterPosition. The helper
    // puts each part into characterLayer with the fitted scale, and the z order given there
    // decides what covers what: body and ears, then face, then the eyes and lips, then the nose.
    const int p = Character_Selected;
    const auto part = [this, p](const std::string& name, int z) {
        ORPImage* image =
            ORPImage::imageAdd(engine::formatText("Paint_char%d_%s.png", p, name.c_str()).c_str());
        DesignSpace::applyFit(image);
        characterLayer->addChild(image, z);
        return image;
    };
    // One eye: its eyelid, blinking from its first frame, its white and its smaller pupil.
    const auto eye = [&part, p](const std::string& side, int firstLid, ORPImage*& lid,
                                ORPImage*& white, ORPImage*& pupil,
                                std::vector<std::string>& frames) {
        // For patient 2 the left lid starts as Paint_char2_eye_ani_L_1.png. The left eye starts
        // from frame 1 and the right from frame 5, while the blink of both runs through 5 to 10.
        lid = part("eye_ani_" + side + "_" + std::to_string(firstLid), 5);
        white = part("white_part_" + side, 4);
        // Same z as the white, so being added after it is what keeps the pupil on top.
        pupil = part("eyeball_" + side, 4);
        // Replaces the scale that the helper has just set, so it has to come after it.
        pupil->applyScale(DesignSpace::fitAverage() * kEyeballScale);
        frames = blinkFrames(p, side.c_str());
        blinkForever(lid, frames);
    };
    body = part("body", 1);
    // The one part whose file name starts in lower case.
    face = ORPImage::imageAdd(engine::formatText("paint_char%d_face.png", p).c_str());
    DesignSpace::applyFit(face);
    characterLayer->addChild(face, 2);
    // Anchored at the middle of its lower edge, so a taller face grows upwards from the chin while
    // its place stays put.
    face->applyAnchorPoint(0.5f, 0);
    // Each ear is anchored on the edge towards the face: when it is widened it grows outwards and
    // stays attached.
    ear_L = part("ear_L", 1);
    ear_L->applyAnchorPoint(1, 0.5f);
    ear_R = part("ear_R", 1);
    ear_R->applyAnchorPoint(0, 0.5f);
    lips = part("lips_14", 5);
    nose = part("nose", 6);
    eye("L", 1, eye_ani_L, white_part_L, eyeball_L, leftBlinkFrames);
    eye("R", 5, eye_ani_R, white_part_R, eyeball_R, rightBlinkFrames);

    // Over the canvas: the hair hides paint that strays above the forehead.
    hair = ORPImage::imageAdd(engine::formatText("Paint_char%d_hair.png", p).c_str());
    DesignSpace::applyFit(hair);
    // A child of the view and not of characterLayer, since only there can it be above the canvas
    // and the cut overlay. The layer stands at 0, 0, so both use the same coordinates.
    addChild(hair, kHairZ);
}

namespace {
// Where each part stands, by patient (index patient - 1).
struct PartPlaces {
    // The table below fills these by position, so a change of order here has to be made in every
    // row. Lips and nose are missing because they stand in the same place for all patients.
    engine::Point body, face, ear_L, ear_R, eye_ani_L, white_part_L, eyeball_L, eye_ani_R,
        white_part_R, eyeball_R, hair;
};
// In design units, each row in the order of the struct. Patients 1, 3 and 4 have the same eye
// places; patient 2 has each eye 10 units further out, such as the left lid at 306 instead of 316
// and the right at 503 instead of 493.
constexpr std::array<PartPlaces, 4> kPartPlaces = {{
    {{389, 196},
     {399, 371},
     {239, 520},
     {573, 523},
     {316, 542},
     {309, 532},
     {314, 531},
     {493, 542},
     {496, 534},
     {491, 531},
     {403, 660}},
    {{396, 209},
     {404, 368},
     {220, 542},
     {585, 545},
     {306, 542},
     {299, 532},
     {304, 531},
     {503, 542},
     {506, 534},
     {501, 531},
     {402, 627}},
    {{397, 212},
     {403, 370},
     {237, 525},
     {567, 531},
     {316, 542},
     {309, 532},
     {314, 531},
     {493, 542},
     {496, 534},
     {491, 531},
     {393, 738}},
    {{394, 214},
     {405, 372},
     {225, 518},
     {579, 528},
     {316, 542},
     {309, 532},
     {314, 531},
     {493, 542},
     {496, 534},
     {491, 531},
     {405, 621}},
}};
constexpr engine::Point kLipsAt{409, 423}, kNoseAt{407, 463};
// Multiplies the fitted scale, so 1.1 makes the ears a tenth larger in both directions.
constexpr float kEarWiden = 1.1f;
constexpr float kFaceWidenX = 1.1f, kFaceWidenY = 1.2f;  // the fourth patient's face
}  // namespace

void PaintView::fun_setCharacterPosition() {
    // A number outside 1 to 4 takes the places of the first patient, which keeps the table index
    // within 0 to 3: a selection of 0 or 5 reads row 0.
    const int p = Character_Selected >= 1 && Character_Selected <= 4 ? Character_Selected : 1;
    const PartPlaces& places = kPartPlaces[static_cast<std::size_t>(p - 1)];
    // The home is read back from the part after it has been placed, so it holds points on the
    // screen and not the design units of the table.
    const auto place = [](ORPImage* part, engine::Point designAt, engine::Point& home) {
        const engine::Point where = at(designAt.x, designAt.y);
        part->applyPosition(where.x, where.y);
        home = part->fetchPosition();
    };
    place(body, places.body, bodyHome);
    place(face, places.face, faceHome);
    place(ear_L, places.ear_L, ear_LHome);
    place(ear_R, places.ear_R, ear_RHome);
    place(lips, kLipsAt, lipsHome);
    place(nose, kNoseAt, noseHome);
    place(eye_ani_L, places.eye_ani_L, eye_ani_LHome);
    place(white_part_L, places.white_part_L, white_part_LHome);
    place(eyeball_L, places.eyeball_L, eyeball_LHome);
    place(eye_ani_R, places.eye_ani_R, eye_ani_RHome);
    place(white_part_R, places.white_part_R, white_part_RHome);
    place(eyeball_R, places.eyeball_R, eyeball_RHome);
    place(hair, places.hair, hairHome);
    // The fourth patient gets a larger face and leaves the ears at their fitted size; the other
    // three get larger ears and keep the face as it is.
    if (p == 4) {
        face->applyScaleX(DesignSpace::fitX() * kFaceWidenX);
        face->applyScaleY(DesignSpace::fitY() * kFaceWidenY);
    } else {
        for (ORPImage* ear : {ear_L, ear_R}) {
            ear->applyScaleX(DesignSpace::fitX() * kEarWiden);
            ear->applyScaleY(DesignSpace::fitY() * kEarWiden);
        }
    }
}

// ---- tool buttons ----

void PaintView::fun_setButtons() {
    // The first two fields are references to members of the view, so filling a row's button and
    // menu sets the members themselves.
    struct Tool {
        ORPButtonImage*& button;
        ORPButton*& menu;
        const char* image;
        void (PaintView::*press)(engine::Ref*);
        float y;
        float delay;
    };
    // The buttons stand 125 units apart, from 725 down to 225. Each delay grows by 0.2 s, the
    // length of one slide, so a button sets off as the one above arrives and the last is in place
    // after 1 s.
    const Tool tools[] = {
        {paintButton, paintMenu, "Tool_paint.png", &PaintView::fun_btnPaintAction, 725, 0},
        {shapeButton, shapeMenu, "Tool_shape.png", &PaintView::fun_btnShapeAction, 600, 0.2f},
        {clipArt1Button, clipArt1Menu, "Tool_Clipart1.png", &PaintView::fun_btnClipArt1Action, 475,
         0.4f},
        {clipArt2Button, clipArt2Menu, "Tool_Clipart2.png", &PaintView::fun_btnClipArt2Action, 350,
         0.6f},
        {cleanButton, cleanMenu, "Tool_Clean.png", &PaintView::fun_btnCleanAction, 225, 0.8f},
    };
    for (const Tool& tool : tools) {
        // Created left of the window at x -200; the slide then brings the container in, not the
        // image button.
        tool.menu = addButton(this, tool.button, tool.image, tool.press, at(kToolStartX, tool.y),
                              kToolButtonZ);
        const engine::Point to = at(kToolX, tool.y);
        engine::FiniteTimeAction* slide =
            ORPEaseBackOut::applyAction(ORPMoveTo::applyMove(kToolSlideSeconds, to.x, to.y));
        // The first button has no delay and gets the bare slide, without a pause of zero in front.
        tool.menu->applyAction(tool.delay > 0 ? ORPSequence::applySequence(
                                                    ORPDelayTime::applyDelayTime(tool.delay), slide)
                                              : slide);
    }
}

// Takes 0.7 s: 0.2 s up to 1.2, then five steps of 0.1 s between 1 and 1.1, ending at 1.
void PaintView::pressToolButton(ORPButtonImage* button) {
    ORPSound::playEffect(kButtonSound);
    const float k = DesignSpace::fitAverage();
    const auto scaleTo = [k](float seconds, float factor) {
        return ORPScaleTo::applyScale(seconds, k * factor);
    };
    // A second press during the bounce would otherwise run two scalings at once. The steps are
    // absolute scales, so an interrupted bounce still ends at the normal size.
    button->stopAllActions();
    button->applyAction(ORPSequence::applySequence(
        scaleTo(kToolPressSeconds, kToolPressScale), scaleTo(kToolBounceSeconds, 1),
        scaleTo(kToolBounceSeconds, kToolBounceScale), scaleTo(kToolBounceSeconds, 1),
        scaleTo(kToolBounceSeconds, kToolBounceScale), scaleTo(kToolBounceSeconds, 1)));
}

// Undoes what Hide_All_Panel does: visible, touchable and scrolled back to its start.
void PaintView::showPanel(ORPScroll* panel) {
    panel->applyHidden(false);
    panel->touchOff(false);
    panel->resetPosition();
}

// A tool button: its press, its own panels shown alone, its mode.
void PaintView::chooseTool(ORPButtonImage* button, int mode,
                           std::initializer_list<ORPScroll*> panels) {
    // Hiding comes before showing, so a panel that is already open is closed and opened again at
    // its start position. The mode changes together with the panels, so the two agree.
    pressToolButton(button);
    Hide_All_Panel();
    for (ORPScroll* panel : panels)
        showPanel(panel);
    paintMode = mode;
}

void PaintView::fun_btnPaintAction(engine::Ref*) {
    // The only tool with two panels: the tips and the pencils beneath them are shown as a pair.
    chooseTool(paintButton, Paint, {colorPanel, brushPanel});
}

void PaintView::fun_btnShapeAction(engine::Ref*) {
    chooseTool(shapeButton, Shapes, {shapePanel});
}

void PaintView::fun_btnClipArt1Action(engine::Ref*) {
    chooseTool(clipArt1Button, ClipArt1, {clipArt1Panel});
}

void PaintView::fun_btnClipArt2Action(engine::Ref*) {
    chooseTool(clipArt2Button, ClipArt2, {clipArt2Panel});
}

// ---- panels ----

void PaintView::fun_CreateScroll() {
    // Scales the gap with the window's width and drops the fraction: a window 1.5 times as wide as
    // the design gives 75.
    const int spacing = static_cast<int>(kPanelSpacing * winSize.width / DesignSpace::kWidth);
    // A null handler makes an image that reports no press, and a tag of 0 means that no tag is
    // set.
    const auto item = [this](const std::string& image, int tag,
                             void (PaintView::*press)(engine::Ref*)) {
        ORPButtonImage* button = press ? ORPButtonImage::imageAdd(image, image, this, press)
                                       : ORPButtonImage::imageAdd(image, image);
        DesignSpace::applyFit(button);
        if (tag) button->applyTag(tag);
        return button;
    };
    // Takes at least one button, as the first one starts the array. The array is kept in a counted
    // reference of the view, while the panel is returned for the caller to store.
    const auto panel = [this, spacing](engine::RefPtr<ORPArray>& icons, auto& buttons, float y,
                                       int z) {
        icons = ORPArray::setObjects(buttons.front());
        for (std::size_t i = 1; i < buttons.size(); ++i)
            icons->setObject(buttons[i]);
        ORPScroll* made = ORPScroll::create(icons.get(), spacing, at(kPanelX, y), SlideHorizontal);
        addChild(made, z);
        return made;
    };

    // Pencil n: 1 the eraser, 2 multicolour, 3 to 24 the solid colours.
    const auto pencilImage = [](int n, const char* plain) {
        // The plain name is used for the solid colours only, which lets the tips and the pencils
        // share this choice while having different pictures.
        return std::string(n == kEraserPencil       ? "eraser.png"
                           : n == kMulticolorPencil ? "multicolor.png"
                                                    : plain);
    };
    // Pencil numbers start at 1 and array places at 0, so pencil 3, the first solid colour, is at
    // index 2.
    for (int n = 1; n <= kPencilCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        colorButtons[i] = item(pencilImage(n, "pencil-icon01.png"), 0, nullptr);
        // The eraser and the multicolour pencil have pictures of their own and are left untinted.
        if (n > kMulticolorPencil) {
            const engine::Color3B tint = pencilColor(n);
            colorButtons[i]->applyColor(tint.r, tint.g, tint.b);
        }
        // The tips are drawn over the pencils beneath and take no presses of their own.
        colorButtons[i]->applyEnabled(false);
        // The tag carries the pencil number, so one handler serves the whole row: pencil 3 has
        // kPencilTagBase + 3.
        brushButtons[i] = item(pencilImage(n, "pencil-icon02.png"), kPencilTagBase + n,
                               &PaintView::fun_BrushAction);
    }
    // Both rows use the same count, gap and height, and the colour row has the higher z, which is
    // what lays the tips over the pencils.
    colorPanel = panel(colorIcons, colorButtons, kPencilPanelY, kColorPanelZ);
    brushPanel = panel(brushIcons, brushButtons, kPencilPanelY, kBrushPanelZ);

    // Shapes and both clip-art sets have the same number of items, so one loop builds all three.
    // Each set has its own tag base, and item k has the base plus k.
    for (int k = 1; k <= kItemCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        shapeButtons[i] = item(engine::formatText("paint_shape%d.png", k), kShapeTagBase + k,
                               &PaintView::fun_ShapeAction);
        clipArt1Buttons[i] = item(engine::formatText("ClipArt1_%d.png", k), kClipArt1TagBase + k,
                                  &PaintView::fun_ClipArt1Action);
        clipArt2Buttons[i] = item(engine::formatText("ClipArt2_%d.png", k), kClipArt2TagBase + k,
                                  &PaintView::fun_ClipArt2Action);
    }
    shapePanel = panel(shapeIcons, shapeButtons, kItemPanelY, kShapePanelZ);
    clipArt1Panel = panel(clipArt1Icons, clipArt1Buttons, kItemPanelY, kClipArt1PanelZ);
    clipArt2Panel = panel(clipArt2Icons, clipArt2Buttons, kItemPanelY, kClipArt2PanelZ);
}

void PaintView::Hide_All_Panel() {
    // Touches are switched off as well as the picture, because the panels lie over one another at
    // the bottom edge and a hidden one must not take a press meant for the one shown.
    for (ORPScroll* panel : {colorPanel, brushPanel, shapePanel, clipArt1Panel, clipArt2Panel}) {
        panel->applyHidden(true);
        panel->touchOff(true);
        panel->resetPosition();
    }
}

// ---- settings and ways out ----

void PaintView::fun_setSettings() {
    // The home, sound and level buttons start exactly beneath the gear, hidden by it through their
    // lower z order.
    const engine::Point gear = at(kSettingsX, kSettingsY);
    settingsMenu = addButton(this, settingsButton, "Menu_Setting.png",
                             &PaintView::fun_SettingAction, gear, kSettingsZ);
    homeMenu =
        addButton(this, homeButton, "Menu_Home.png", &PaintView::fun_HomeAction, gear, kHomeZ);
    soundMenu = addButton(this, soundButton, "Menu_SoundOn.png", &PaintView::fun_SoundAction, gear,
                          kSoundZ);
    levelMenu =
        addButton(this, levelButton, "Menu_Level.png", &PaintView::fun_MenuAction, gear, kLevelZ);
    // The back button stands apart at the right, takes no part in the folding and keeps its
    // touches on.
    backMenu = addButton(this, backButton, "Menu_prvs.png", &PaintView::fun_NextAction,
                         at(kBackX, kSettingsY), kBackZ);
    // The fold starts closed, so the buttons beneath the gear must not take presses yet.
    fun_settingTouchOff();
}

void PaintView::fun_SettingAction(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    // Ends whatever a previous press left running; otherwise opening and closing slides would pull
    // at the same button.
    for (ORPButton* menu : {settingsMenu, homeMenu, soundMenu, levelMenu})
        menu->stopAllActions();
    if (settingsOpen == 0) {
        settingsOpen = 1;
        // The three buttons end at 245, 360 and 470. Home is shown at once, while the other two
        // travel further and show themselves only at 0.2 s and 0.4 s, so they seem to come out one
        // from behind the other.
        homeMenu->applyAction(ORPSequence::applySequence(ORPShow::create(), slideTo(245)));
        soundMenu->applyAction(
            ORPSequence::applySequence(slideTo(163), foldPause(), ORPShow::create(), slideTo(360)));
        levelMenu->applyAction(ORPSequence::applySequence(
            slideTo(163), foldPause(), slideTo(343), foldPause(), ORPShow::create(), slideTo(470)));
        // Cancelled before it is scheduled again, so the full second is counted from this press.
        ORPTimer::ORPUnschedule(this, &PaintView::fun_settingTouchOn);
        ORPTimer::ORPScheduleOnce(this, &PaintView::fun_settingTouchOn, kSettingsLockSeconds);
        return;
    }
    settingsOpen = 0;
    // Closes in the reverse order: level is hidden after 0.2 s, sound after 0.3 s and home after
    // 0.4 s. The slides after a hide are not seen; they bring all three to x 263, from where the
    // next opening starts.
    homeMenu->applyAction(
        ORPSequence::applySequence(foldPause(3), slideTo(263), ORPHide::create()));
    soundMenu->applyAction(ORPSequence::applySequence(foldPause(2), slideTo(403), ORPHide::create(),
                                                      foldPause(), slideTo(263)));
    levelMenu->applyAction(ORPSequence::applySequence(foldPause(), slideTo(533), ORPHide::create(),
                                                      foldPause(), slideTo(363), foldPause(),
                                                      slideTo(263)));
    // Without this, opening and closing within a second would let the pending call switch the
    // folded buttons back on.
    ORPTimer::ORPUnschedule(this, &PaintView::fun_settingTouchOn);
    ORPTimer::ORPUnschedule(this, &PaintView::fun_settingTouchOff);
    ORPTimer::ORPScheduleOnce(this, &PaintView::fun_settingTouchOff, 0);
}

void PaintView::fun_settingTouchOn(float) {
    // The gear is left out here and in fun_settingTouchOff, so the fold can be opened or closed
    // while its buttons are locked.
    for (ORPButton* menu : {homeMenu, soundMenu, levelMenu})
        menu->applyTouchEnabled(true);
}

void PaintView::fun_settingTouchOff(float) {
    for (ORPButton* menu : {homeMenu, soundMenu, levelMenu})
        menu->applyTouchEnabled(false);
}

void PaintView::fun_HomeAction(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    ORPSoundSwitch::animatePress(SoundSwitchScene::PaintView, homeButton);
    // Only notes where to go; the change of screen waits half a second so that the press animation
    // can be seen.
    navigateTarget = kNavigateHome;
    // Drops a change that is still waiting, so the half second starts again from this press.
    ORPTimer::ORPUnschedule(this, &PaintView::fun_Navigate);
    ORPTimer::ORPScheduleOnce(this, &PaintView::fun_Navigate, kNavigateDelay);
}

void PaintView::fun_MenuAction(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    ORPSoundSwitch::animatePress(SoundSwitchScene::PaintView, levelButton);
    navigateTarget = kNavigateLevel;
    ORPTimer::ORPScheduleOnce(this, &PaintView::fun_Navigate, kNavigateDelay);
}

void PaintView::fun_SoundAction(engine::Ref*) {
    ORPSoundSwitch::press(SoundSwitchScene::PaintView, soundButton);
}

// The target is read now, not when the button was pressed: the last press wins. The room
// the view was pushed over goes too: it would never be shown again.
void PaintView::fun_Navigate(float) {
    // Any other target value leaves the view where it is.
    if (navigateTarget == kNavigateHome) ORPNavigation::presentViewAlone(HelloWorld::scene());
    if (navigateTarget == kNavigateLevel) ORPNavigation::presentViewAlone(LevelScreen::scene());
}

void PaintView::fun_LoadSound(float) {
    // Passes on the sound button, so it can only run after fun_setSettings has created it.
    ORPSoundSwitch::sceneBuilt(SoundSwitchScene::PaintView, soundButton);
}

void PaintView::fun_NextAction(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    // Goes back to the screen beneath, which is still there, unlike fun_Navigate, which presents
    // the new screen alone. It happens at once, with no delay for an animation.
    ORPNavigation::popView();
    ORPSound::resumeEffect(BG_Line_Sound);
}

void PaintView::keyBackClicked() {
    // Reached because init switches key events on; what the key does is decided in BackKey, by
    // screen.
    BackKey(BackKeyScreen::PaintView);
}

// ---- pupils ----

void PaintView::fun_eyeRotateInit() {
    fun_eyeRotateStart();
}

void PaintView::fun_eyeRotateStart() {
    // Measured from the home and not from where the pupil is now, so repeated calls do not add up.
    // With a home of 314, 531 and a finger at 514, 331 the pupil stands at 322, 523.
    const auto lean = [this](engine::Point home) {
        return home + (touchPoint - home) * kPupilLean;
    };
    eyeball_L->setPosition(lean(leftPupilHome));
    eyeball_R->setPosition(lean(rightPupilHome));
}

void PaintView::fun_eyeRotateStop() {
    for (auto [pupil, home] :
         {std::pair{eyeball_L, leftPupilHome}, std::pair{eyeball_R, rightPupilHome}}) {
        // A return that is still running is stopped first, so that only one move at a time acts on
        // the pupil.
        pupil->stopAllActions();
        pupil->applyAction(ORPMoveTo::applyMove(kPupilHomeSeconds, home.x, home.y));
    }
}

// ---- names ----

void PaintView::Name_Nodes() {
    // Each member is listed by hand, so a node added to the view has to be added to one of these
    // lists as well.
    NAME_MEMBERS(canvas, paintBackground, cutOverlay, characterLayer, body, face, ear_L, ear_R,
                 lips, nose, eye_ani_L, white_part_L, eyeball_L, eye_ani_R, white_part_R, eyeball_R,
                 hair);
    NAME_MEMBERS(paintButton, paintMenu, shapeButton, shapeMenu, clipArt1Button, clipArt1Menu,
                 clipArt2Button, clipArt2Menu, cleanButton, cleanMenu, panelBar, panelBarCut,
                 brush);
    NAME_MEMBERS(brushButtons, brushPanel, colorButtons, colorPanel, shapeButtons, shapePanel,
                 clipArt1Buttons, clipArt1Panel, clipArt2Buttons, clipArt2Panel);
    NAME_MEMBERS(settingsButton, settingsMenu, levelButton, levelMenu, soundButton, soundMenu,
                 backButton, backMenu, homeButton, homeMenu, finishParticle);
}
