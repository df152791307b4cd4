#pragma once
// PaintView is where the child decorates the treated patient: the patient big in the middle,
// a transparent canvas over its body and face that keeps every stroke, five tool buttons on
// the left (paint, shapes, two clip-art sets, clean), a slide panel of the chosen tool's
// items along the bottom, a settings button folding out home, sound and level, and a back
// button that pops back to the treatment room it was pushed from.
//
// One class over two files by concern: PaintView.cpp (scene, patient, buttons, panels,
// settings, ways out, pupils, names) and PaintViewPainting.cpp (brush, colours, strokes,
// clip-art stamps, pinch, clean). Member names are the screen's own design names; every
// member node carries its member's name for scripts (arrays with their 0-based index), and
// each stamp is named "stamp[N]" after its place in the order of placing.
//
// Positions are design units (768 x 1024, y up) turned into window points when placing;
// "fit" scales x by window width / 768 and y by window height / 1024, "average" is one
// uniform scale, the mean of the two.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ScaleMyView.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine
class ORPArray;
class ORPButton;
class ORPButtonImage;
class ORPImage;
class ORPLayer;
class ORPParticle;
class ORPScroll;

class PaintView : public ScaleMyViewScreen<engine::Layer> {
public:
    static constexpr int kPencilCount = 24;  // eraser, multicolour, 22 solid colours
    static constexpr int kEraserPencil = 1;
    static constexpr int kMulticolorPencil = 2;
    static constexpr int kItemCount = 10;  // shapes and each clip-art set
    static constexpr int kPencilTagBase = 2000;
    static constexpr int kShapeTagBase = 1000;
    static constexpr int kClipArt1TagBase = 3000;
    static constexpr int kClipArt2TagBase = 4000;
    static constexpr int kFirstStampTag = 999999;
    static constexpr int kRainbowStepsPerTurn = 1530;
    static constexpr float kDragFloorY = 165;  // design units: stamps are not dragged below

    enum PaintMode : int { Paint = 1, Shapes = 2, ClipArt1 = 3, ClipArt2 = 4 };

    static PaintView* create();     // built and autoreleased; null when init fails
    static engine::Scene* scene();  // a scene named "PaintView" holding a new paint view
    PaintView() = default;          // for create(); use create()
    bool init() override;

    // ---- building (PaintView.cpp) ----
    void fun_setCharacter();          // the patient's parts, blinking
    void fun_setCharacterPosition();  // each part at its place for the patient, then home
    void fun_setButtons();            // the five tool buttons slide in one after another
    void fun_setSettings();           // settings with home, sound and level under it; back
    void fun_CreateScroll();          // the five panels
    void Hide_All_Panel();            // every panel hidden, its touch off, back at its start
    void Name_Nodes();                // every member node named after its member

    // ---- tool buttons ----
    void fun_btnPaintAction(engine::Ref* sender);     // colour and pencil panels, paint mode
    void fun_btnShapeAction(engine::Ref* sender);     // shape panel, shape mode
    void fun_btnClipArt1Action(engine::Ref* sender);  // first clip-art panel
    void fun_btnClipArt2Action(engine::Ref* sender);  // second clip-art panel
    void fun_btnCleanAction(engine::Ref* sender);     // canvas cleared, stamps sent away

    // ---- settings and ways out ----
    void fun_SettingAction(engine::Ref* sender);  // fold home, sound, level out or in
    void fun_HomeAction(engine::Ref* sender);     // home, 0.5 s later
    void fun_SoundAction(engine::Ref* sender);    // sound on or off
    void fun_MenuAction(engine::Ref* sender);     // the level screen, 0.5 s later
    void fun_NextAction(engine::Ref* sender);     // back to the room, its beep resumed
    void fun_settingTouchOn(float dt = 0);        // home, sound, level take touches
    void fun_settingTouchOff(float dt = 0);       // and no longer do
    void fun_Navigate(float dt = 0);              // to navigateTarget's screen
    void fun_LoadSound(float dt = 0);             // the sound button shows sound_flag
    void keyBackClicked() override;               // effects silenced, the level screen at once

    // ---- pupils, following the finger ----
    void fun_eyeRotateInit();   // touch-down: pupils lean towards the finger
    void fun_eyeRotateStart();  // every move: the same
    void fun_eyeRotateStop();   // touch-up: back home in 0.2 s

    // ---- painting (PaintViewPainting.cpp) ----
    void fun_BrushAction(engine::Ref* sender);     // a pencil: colour, eraser or multicolour
    void fun_ShapeAction(engine::Ref* sender);     // a shape becomes the brush tip
    void fun_ClipArt1Action(engine::Ref* sender);  // a stamp of set 1 flies to the patient
    void fun_ClipArt2Action(engine::Ref* sender);  // a stamp of set 2 flies to the patient
    void fun_ClipArt_Sound();                      // one of the ten clip-art voices
    void Change_Color_Scheduler();                 // one step of the multicolour cycle
    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // Row n (3 to 24) of the colour table: pencil n's colour; black for any other n.
    static engine::Color3B pencilColor(int n);
    // The stamp tagged tag; null when none.
    engine::Sprite* stampWithTag(int tag) const;
    // The tag of the newest stamp whose box holds point (layer space); 0 for none.
    int stampAt(engine::Point point) const;
    // The pinch's new x scale for a stamp at scale, the fingers' spread grown by ratio:
    // unchanged above twice the width factor, else scale x ratio kept within A to 2A.
    static float pinchedScale(float scale, float ratio);

private:
    void pressToolButton(ORPButtonImage* button);
    void chooseTool(ORPButtonImage* button, int mode, std::initializer_list<ORPScroll*> panels);
    void showPanel(ORPScroll* panel);
    void placeStamp(int set, int k);  // clip art k of set 1 or 2
    engine::Point touchLocation(const engine::TouchSet& touches) const;
    void drawDot();
    void drawSegment(const engine::Touch* touch);
    void startStrokeSound();
    void moveStamp(const engine::TouchSet& touches, engine::Sprite* stamp);
    void pinchStamp(const engine::TouchSet& touches, engine::Sprite* stamp);
    void endGesture();  // selection, pinch and stroke sound end with the touch

public:
    engine::Point touchPoint;
    int rainbowR = 0, rainbowG = 0, rainbowB = 0;
    engine::Point leftPupilHome, rightPupilHome;
    engine::Size winSize;
    int settingsOpen = 0;
    int navigateTarget = 0;
    int brushR = 0, brushG = 0, brushB = 0;
    int multiColor = 0;
    int rainbowPhase = 0;
    int eraserOn = 0;
    int touchCount = 0;
    engine::RenderTexture* canvas = nullptr;
    int selectedStamp = 0;
    int stampCount = 0;
    engine::Sprite* lastStamp = nullptr;
    ORPImage* paintBackground = nullptr;
    ORPImage* cutOverlay = nullptr;
    ORPLayer* characterLayer = nullptr;

    // The patient's parts, each with its home position, in the order they are built.
    ORPImage* body = nullptr;
    engine::Point bodyHome;
    ORPImage* face = nullptr;
    engine::Point faceHome;
    ORPImage* ear_L = nullptr;
    engine::Point ear_LHome;
    ORPImage* ear_R = nullptr;
    engine::Point ear_RHome;
    ORPImage* lips = nullptr;
    engine::Point lipsHome;
    ORPImage* nose = nullptr;
    engine::Point noseHome;
    ORPImage* eye_ani_L = nullptr;
    engine::Point eye_ani_LHome;
    ORPImage* white_part_L = nullptr;
    engine::Point white_part_LHome;
    ORPImage* eyeball_L = nullptr;
    engine::Point eyeball_LHome;
    std::vector<std::string> leftBlinkFrames;
    ORPImage* eye_ani_R = nullptr;
    engine::Point eye_ani_RHome;
    ORPImage* white_part_R = nullptr;
    engine::Point white_part_RHome;
    ORPImage* eyeball_R = nullptr;
    engine::Point eyeball_RHome;
    std::vector<std::string> rightBlinkFrames;
    ORPImage* hair = nullptr;
    engine::Point hairHome;

    // Tool buttons, each in its own container.
    ORPButtonImage* paintButton = nullptr;
    ORPButton* paintMenu = nullptr;
    ORPButtonImage* shapeButton = nullptr;
    ORPButton* shapeMenu = nullptr;
    ORPButtonImage* clipArt1Button = nullptr;
    ORPButton* clipArt1Menu = nullptr;
    ORPButtonImage* clipArt2Button = nullptr;
    ORPButton* clipArt2Menu = nullptr;
    ORPButtonImage* cleanButton = nullptr;
    ORPButton* cleanMenu = nullptr;

    ORPImage* panelBar = nullptr;
    ORPImage* panelBarCut = nullptr;
    ORPImage* brush = nullptr;

    // The panels; brushButtons[n - 1] and colorButtons[n - 1] are pencil n.
    engine::RefPtr<ORPArray> colorIcons;
    std::array<ORPButtonImage*, kPencilCount> brushButtons{};
    ORPScroll* brushPanel = nullptr;
    engine::RefPtr<ORPArray> brushIcons;
    std::array<ORPButtonImage*, kPencilCount> colorButtons{};
    ORPScroll* colorPanel = nullptr;
    engine::RefPtr<ORPArray> shapeIcons;
    std::array<ORPButtonImage*, kItemCount> shapeButtons{};
    ORPScroll* shapePanel = nullptr;
    engine::RefPtr<ORPArray> clipArt1Icons;
    std::array<ORPButtonImage*, kItemCount> clipArt1Buttons{};
    ORPScroll* clipArt1Panel = nullptr;
    engine::RefPtr<ORPArray> clipArt2Icons;
    std::array<ORPButtonImage*, kItemCount> clipArt2Buttons{};
    ORPScroll* clipArt2Panel = nullptr;

    // Settings buttons, each in its own container.
    ORPButtonImage* settingsButton = nullptr;
    ORPButton* settingsMenu = nullptr;
    ORPButtonImage* levelButton = nullptr;
    ORPButton* levelMenu = nullptr;
    ORPButtonImage* soundButton = nullptr;
    ORPButton* soundMenu = nullptr;
    ORPButtonImage* backButton = nullptr;
    ORPButton* backMenu = nullptr;
    ORPButtonImage* homeButton = nullptr;
    ORPButton* homeMenu = nullptr;

    unsigned int clipSoundId = 0;
    ORPParticle* finishParticle = nullptr;
    int paintMode = 0;
    bool strokeSoundOn = false;
    unsigned int strokeSoundId = 0;
};
