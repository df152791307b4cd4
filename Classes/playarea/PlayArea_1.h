#pragma once
// PlayArea_1 is the treatment room: the chosen patient in front of a scrolling heart
// monitor, a paged panel of tools along the bottom edge and a board of the treatments still
// to do. A short help demonstration plays first (panel locked, Thermometer_Flag held at 1)
// until the skip button or its own end; then the child treats the patient with the tools
// while the patient pulls faces.
//
// One class with many members, implemented over several files by concern, each one room:
// PlayArea_1.cpp (scene, timers, settings, skip, exits), PlayAreaPatient.cpp, PlayAreaFaces.cpp,
// PlayAreaInjuries.cpp, PlayAreaPanel.cpp, PlayAreaTouch.cpp, one file per tool, and
// PlayAreaNames.cpp (every member node named after its member, for scripts and tests). The
// toy strip is built with the scene but lives in PlayAreaToys.cpp with its behaviour. The
// sections below follow the same order. Member names are the room's own design names.
//
// Conventions every section keeps: positions are design units (768 x 1024, y up) turned into
// window points with the window's factors when placing; node members are plain pointers to
// children owned by their parents; arrays are zero-based, so entry n of a numbered list
// (page 1, toy 1, pimple 1) is index n - 1. Timer callbacks take the elapsed seconds; those
// also called directly default it to 0. Button and press callbacks take the sender.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ScaleMyView.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "kit/XTLayer.h"

namespace engine {
class LabelTTF;
class Layer;
class ProgressTimer;
class RenderTexture;
}  // namespace engine
class ORPArray;
class ORPButton;
class ORPButtonImage;
class ORPImage;
class ORPLayer;
class ORPParticle;
class MaskNode;
class PageScrollLayer;

class PlayArea_1 : public ScaleMyViewScreen<XTLayer> {
public:
    // ---- scene and settings ----
    static PlayArea_1* create();    // built and autoreleased; null when init fails
    static engine::Scene* scene();  // a scene named "PlayArea_1" holding a new room
    PlayArea_1() = default;         // for create(); use create()
    bool init() override;
    void keyBackClicked() override;  // effects silenced, the level screen at once

    void MoveLine1(float dt);       // trace strip 1 starts over at the right edge
    void MoveLine2(float dt);       // trace strip 2 starts over at the right edge
    void Doctor_TreatMe(float dt);  // the greeting and the looping monitor beep

    void SettingAction(engine::Ref* sender);         // the gear folds the three buttons out or in
    void SettingEnable(float dt);                    // gear and buttons take touches again
    void SettingDisable(float dt);                   // the gear takes touches, the buttons do not
    void SettingShow();                              // the gear, and the buttons when folded out
    void SettingHide();                              // all four hidden, state kept
    void SoundAction(engine::Ref* sender);           // sound on or off
    void LevelAction(engine::Ref* sender);           // to the level screen
    void HomeAction(engine::Ref* sender);            // to the home screen
    void SkipAction(engine::Ref* sender = nullptr);  // the help ends; treatment begins
    void PanitView(engine::Ref* sender = nullptr);   // the paint view over the room
    void Toy_Close(engine::Ref* sender = nullptr);   // the toy strip's close button
    void Frog_Eyebrow_Blink();                       // every 3 s, from the frog's build on
    void xtDoubleTapGesture(engine::Point position) override;  // nothing
    // Every member node carries its member's name, arrays' with their index ("Pimple[3]"),
    // so a script or a test can find it wherever the room's random draws have put it.
    void Name_Nodes();
    // A member made again later hands its name on: the node it held is no longer the member.
    template <class T>
    static void Rename_Member(T*& member, T* node, const char* name) {
        if (member) member->setName({});
        member = node;
        if (node) node->setName(name);
    }

    // Window factors of the design space (768 x 1024), read from the window every time.
    static float fitX();                            // window width / 768
    static float fitY();                            // window height / 1024
    static float fitAverage();                      // the uniform fit (fitX + fitY) / 2
    static engine::Point design(float x, float y);  // a design point in window points
    static void applyFit(engine::Node* node);       // scale x by fitX, y by fitY
    static void applyFitToSizes(ORPParticle* particle);  // particle sizes times fitX

private:
    // The building steps of init, in their order.
    void buildMonitor();
    void buildPartLayers();
    void buildSettings();
    void buildFrog();
    void buildToyStrip();  // in PlayAreaToys.cpp, with the strip's behaviour
    // One strip starts over at the right; halfway it hands over to the other.
    void moveLine(ORPLayer* strip, void (PlayArea_1::*other)(float));

public:
    engine::Size Win_Size;
    ORPImage* Black_Part = nullptr;
    ORPLayer* Line_Layer_1 = nullptr;
    ORPLayer* Line_Layer_2 = nullptr;
    std::array<ORPImage*, 4> Big_Line{};  // two on each strip
    ORPImage* Background = nullptr;
    ORPImage* Front_Part = nullptr;
    ORPImage* Plaster_Dim = nullptr;
    ORPButtonImage* Setting_Button = nullptr;
    ORPButton* Setting_Menu = nullptr;
    ORPButtonImage* Sound_Button = nullptr;
    ORPButton* Sound_Menu = nullptr;
    ORPButtonImage* Level_Button = nullptr;
    ORPButton* Level_Menu = nullptr;
    ORPButtonImage* Home_Button = nullptr;
    ORPButton* Home_Menu = nullptr;
    bool Settings_Open = false;
    ORPImage* Frog = nullptr;
    ORPImage* Frog_Eyebrow = nullptr;
    ORPImage* Stethoscope_Stand = nullptr;
    std::vector<std::string> Frog_Eyebrow_Frames;
    engine::Point Frog_Home;
    engine::Point Frog_Eyebrow_Home;
    engine::Point Stethoscope_Stand_Home;
    std::array<ORPParticle*, 6> Complete_Particle{};
    int32_t Zoom_Open = 0;
    bool Tool_In_Use = false;
    // The toy strip: built with the room; its behaviour is in the music and toys section.
    float Toy_Page_Width = 0;
    float Toy_Panel_Width = 0;
    ORPLayer* Toy_Panel = nullptr;
    std::array<ORPLayer*, 3> Toy_Page{};
    std::array<ORPImage*, 9> Toy_Thumb{};
    std::array<ORPImage*, 9> Toy_Big{};
    ORPButtonImage* Toy_Close_Button = nullptr;
    ORPButton* Toy_Close_Menu = nullptr;
    bool Toy_Dragged_Left = false;
    bool Toy_Dragged_Right = false;
    int32_t Toy_Drag_State = 0;
    int32_t Toy_Page_Index = 0;
    int32_t Toy_Moved_Right = 0;
    int32_t Toy_Moved_Left = 0;
    int32_t Toy_Flag = 0;        // 10 while the toy strip is open
    int32_t Toy_Touch_X = 0;     // the touch-down's x, whole points
    int32_t Toy_Tap = 0;         // 1 from a touch-down until a drag or a selection
    float Toy_Drag_Delta = 0;    // Toy_Touch_X minus the finger's x: positive dragged left

    // ---- patient ----
    void Character_Create();    // every part image, the blink, the four panel pages
    void Character_Position();  // parts placed for the patient, home positions recorded
    // An autoreleased list of the names, as the frame animations take them.
    static ORPArray* frameNames(const std::vector<std::string>& names);
    // The chosen patient's picture of one part ("lips", "cough_lips", "eye_ani_L", ...).
    static std::string partPicture(const char* part, int frame);  // char<patient>_<part>_<frame>

    ORPLayer* Body_Layer = nullptr;
    ORPLayer* Hair_Back_Layer = nullptr;
    ORPLayer* Head_Layer = nullptr;
    ORPLayer* Face_Layer = nullptr;
    ORPLayer* Leg_Layer = nullptr;
    ORPLayer* Hand_Layer = nullptr;
    engine::Point Hair_Back_Layer_Home;
    engine::Point Head_Layer_Home;
    engine::Point Face_Layer_Home;
    ORPImage* Ear_L_Shadow = nullptr;
    ORPImage* Ear_R_Shadow = nullptr;
    ORPImage* Face_Shadow = nullptr;
    ORPImage* Hair_Back_Hair = nullptr;
    ORPImage* Body = nullptr;
    ORPImage* Hair_Back = nullptr;
    ORPImage* Hair_Top_Shadow = nullptr;
    ORPImage* Ear_L = nullptr;
    ORPImage* Ear_R = nullptr;
    ORPImage* Face = nullptr;
    ORPImage* Lips = nullptr;
    ORPImage* Nose = nullptr;
    ORPImage* White_Part_L = nullptr;
    ORPImage* White_Part_R = nullptr;
    ORPImage* Eye_Injury_L = nullptr;
    ORPImage* Eye_Injury_R = nullptr;
    ORPImage* Eyeball_L = nullptr;
    ORPImage* Eyeball_R = nullptr;
    ORPImage* Eye_Ani_L = nullptr;
    ORPImage* Eye_Ani_R = nullptr;
    ORPImage* Fever_Mark = nullptr;
    ORPImage* Hair_Top = nullptr;
    ORPImage* Leg = nullptr;
    ORPImage* Hand = nullptr;
    engine::Point Ear_L_Home, Ear_R_Home, Ear_L_Shadow_Home, Ear_R_Shadow_Home, Face_Home,
        White_Part_L_Home, White_Part_R_Home, Eyeball_L_Home, Eyeball_R_Home, Eye_Ani_L_Home,
        Eye_Ani_R_Home, Nose_Home, Lips_Home, Hair_Top_Home, Hair_Top_Shadow_Home;
    std::vector<std::string> Blink_Frames_L;
    std::vector<std::string> Blink_Frames_R;

    // ---- faces ----
    void RandomExpression(float dt = 0);    // every 15 s after the help: a cough or a look
    void Khasi_Expression(float dt = 0);    // the cough; settles in 1.6 s
    void RightEyeExpression(float dt = 0);  // a look to the right; the left in 1.2 s
    void LeftEyeExpression(float dt = 0);   // a look to the left; the normal face in 1 s
    void NormalExpression(float dt = 0);    // back to rest, the face's scale kept
    void NormalExpression1(float dt = 0);   // back to rest after the cough, face rescaled
    void HappyExpression(float dt = 0);     // these four hold until the caller's normal face
    void tiredExpression(float dt = 0);
    void WeiredExpression(float dt = 0);
    void ConfusedExpression(float dt = 0);
    void fun_eyeResume(float dt = 0);  // the blink starts over
    void fun_eyeRotateInit();          // touch down: the pupils lean to the finger
    void fun_eyeRotateStart();         // touch moved: the pupils lean a little further
    void fun_eyeRotateStop();          // touch up: the pupils home in 0.2 s
    void fun_faceRotateStart();        // touch moved: face to the finger, ears and hair away
    void fun_faceRotateStop();         // touch up: face home, random faces again
    // Steps the expressions share.
    struct FaceLook;
    struct FacePose;
    void playLook(const FaceLook& look);  // a look aside, right or left
    void playPose(const FacePose& pose);  // a pose held until the normal face
    void leanEyes(float share);           // both pupils that share of the way to the finger
    void eyeballsHome(float scale);       // both pupils rescaled, home in 0.2 s

    // ---- injuries and board ----
    void Injury_Create();                                  // spots and scars placed at random
    void InjuryBoard_Create();                             // the corner button, icons and ticks
    void InjuryBoard_Show(engine::Ref* sender = nullptr);  // the board opens, unless refused
    void bg_menu(engine::Ref* sender = nullptr);           // the board closes; locked for 2 s
    void Board_BG(engine::Ref* sender = nullptr);          // dim and board: nothing
    void InjuryBoard_Update(float dt);                     // per frame: one treatment's tick
    void InjuryBoard_Hide(float dt);                       // the lock after closing lifts
    void Injury_CompleteParticle(float dt = 0);            // the board button's reward wobble
    void Particle_Reset(float dt = 0);                     // six new celebration particles
    void Appreciation_Sound();                             // a praise voice, drawn at random
    void All_Injury_Complete(float dt = 0);                // all healed: one thank-you line
    void Indication_Show(float dt = 0);                    // the help's thermometer and arrow
    void Indication_Hide();                                // the tools' arrow parked, level
    void pointToolArrow(engine::Point from, engine::Point to);  // the tools' arrow, for ever
    bool boardRefused() const;  // a tool, a view or the help keeps the board shut

    std::array<engine::Point, 9> Face_Spot{};
    std::array<engine::Point, 6> Face_Scar_Spot{};
    std::array<int, 7> Pimple_Pick{};
    std::array<int, 3> Scar_Pick{};
    std::array<engine::Point, 3> Hand_Pimple_Spot{};
    std::array<engine::Point, 2> Hand_Scar_Spot{};
    std::array<ORPImage*, 10> Pimple{};     // 0-6 on the face, 7-9 on the arm
    std::array<ORPImage*, 5> Cut_Injury{};  // 0-2 on the face, 3-4 on the arm
    ORPButtonImage* Board = nullptr;
    ORPButton* Board_Menu = nullptr;
    std::array<ORPImage*, 12> Board_Icon{};
    std::array<ORPImage*, 12> Board_Tick{};
    ORPButtonImage* Board_Dim_Button = nullptr;
    ORPButton* Board_Dim_Menu = nullptr;
    ORPButtonImage* Board_Blank = nullptr;
    ORPButton* Board_Blank_Menu = nullptr;
    ORPButtonImage* Board_Close_Button = nullptr;
    ORPButton* Board_Close_Menu = nullptr;
    int32_t Board_Update_Index = 0;
    ORPParticle* Board_Tick_Particle = nullptr;
    ORPParticle* Complete_Burst = nullptr;

    // ---- panel ----
    void Panel_Create();              // the pager, icons and help props; the help begins
    void func_Show_Menu();            // the plaster design menu comes in, the panel locked
    void func_Hide_Menu();            // it goes out, the panel free
    void Panel_Icons_Create();        // the fourteen icons on their pages
    void Panel_Recognizers_Create();  // a press on an icon starts its tool
    void Panel_Help_Props_Create();   // the two hint arrows and the help's thermometer
    void Panel_Skip_Create();         // the skip button with its label in the language
    bool helpRunning() const;         // the skip button still shows: the help plays
    // A waiting tool's icon is hidden or where the tool is, and the cap is aside while the
    // bottle is open: such an icon is away from its page by design.
    bool iconWaitsWithItsTool(const ORPImage* icon) const;

    // The four pages: made by Character_Create, held here until the pager takes them.
    std::array<engine::RefPtr<ORPLayer>, 4> Tool_Page{};
    std::vector<engine::Layer*> Page_Array;
    ORPImage* Panel_Bg = nullptr;
    int32_t Y_Offset = 0;
    ORPImage* Thermometer_Help = nullptr;
    ORPImage* Hint_Arrow = nullptr;
    ORPImage* Hint_Arrow_2 = nullptr;
    ORPButtonImage* Skip_Button = nullptr;
    ORPButton* Skip_Menu = nullptr;
    engine::LabelTTF* Skip_Label = nullptr;
    ORPImage* Thermometer_Icon = nullptr;
    ORPImage* Syrup_Bottle = nullptr;
    ORPImage* Syrup_Cap = nullptr;
    ORPImage* Spray_Icon = nullptr;
    ORPImage* Cream_Icon = nullptr;
    ORPImage* Dropper_Icon = nullptr;
    ORPImage* Brush_Icon = nullptr;
    ORPImage* Nailcutter_Icon = nullptr;
    ORPImage* Injection_Icon = nullptr;
    ORPImage* Icebag_Icon = nullptr;
    ORPImage* Xray_Icon = nullptr;
    ORPImage* Radio_Icon = nullptr;
    ORPImage* Toys_Icon = nullptr;
    ORPImage* Paint_Icon = nullptr;
    std::array<ORPImage*, 14> Tool_Button{};
    // The room's own pager. It hides the game-wide pointer of the same name, which stays
    // unset: a child of this room must not be reachable once the room is gone.
    PageScrollLayer* Scrolling_View = nullptr;

    // ---- touch dispatch ----
    using XTLayer::xtTouchesBegan;
    using XTLayer::xtTouchesEnded;
    using XTLayer::xtTouchesMoved;
    void xtTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void xtTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void xtTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void Frog_Release();  // the frog and the stand hop home, the eyebrow blinks again
    // Every tool still at its dragging value goes back, as its finger's lifting sends it. A
    // timed step that turns the room's touches off loses the lifting of a second finger
    // holding another tool, so each such step ends with this too.
    void Release_Held_Tools();
    // The idioms every tool shares.
    void Back_To_Normal();            // normal face in 1 s, a random face every 15 s
    void Hold_Faces();                // no normal face and no random face scheduled
    void Random_Faces();              // a random face every 15 s
    void Tool_Face(void (PlayArea_1::*face)(float));  // faces held, this one, normal in 1 s
    void Release_Panel();             // panel and gear free, normal face in 1 s
    void Reward(int treatment);       // Reward_Mark then Reward_Celebrate
    void Reward_Mark(int treatment);  // the treatment ticked, its board particle in 0.6 s
    void Reward_Celebrate();          // textures freed, praise, particles, reset in 0.5 s
    static engine::Point touchInWindow(const engine::Touch* touch);   // y up, window points
    engine::Point touchInPage(int page, engine::Point window) const;  // panel page 1 to 4

    engine::Point Touch_Location;
    engine::Point Page1_Touch, Page2_Touch, Page3_Touch, Page4_Touch;
    engine::Point Toy_Page1_Touch, Toy_Page2_Touch, Toy_Page3_Touch;
    int32_t Design_Menu_Open = 0;
    int32_t Oxygen_Flag = 0;
    int32_t Music_Flag = 0;
    int32_t Frog_Tapped = 0;
    unsigned int Tool_Sound_Id = 0;
    unsigned int Tool_Voice_Id = 0;

    // ---- thermometer ----
    void Thermometer_Create();
    void Thermometer_Action(engine::Ref* sender = nullptr);
    void Thermometer_Animation(float dt);
    void Thermometer_Animation_Stop(float dt = 0);
    void Thermometer_Heartbeat_Animation(float dt = 0);
    void Thermometer_Heartbeat_Animation_Complete();
    void Thermometer_Hide();
    void Help_Hide_Themometer();
    // Steps the thermometer, the stethoscope and the syrup share.
    engine::Node* panelPageOne();  // where the page-1 tool parts hang
    static void reorderTools(std::initializer_list<engine::Node*> tools, int z);  // within parents
    void showLipsFrame(const char* part, int frame);  // the lips show partPicture(part, frame)
    // The dispatch's branches for this tool.
    void Thermometer_Drag();     // moved, flag 1: icon and probe to the finger, the mouth hit
    void Thermometer_Release();  // ended, flag 1: the icon home

    int32_t Thermometer_Flag = 0;  // 0 idle, 1 dragging (and the whole help), 2 measuring
    int32_t Thermometer_Line_Index = 0;
    ORPImage* Thermometer_Use = nullptr;
    ORPImage* Thermometer_Target = nullptr;
    ORPImage* Thermometer_Probe = nullptr;
    ORPImage* Thermometer_Measure = nullptr;
    std::array<ORPImage*, 8> Thermometer_Red_Line{};
    ORPImage* Thermometer_Red_Part = nullptr;

    // ---- stethoscope ----
    void stethoscope_Create();
    void stethoscope_Action();
    void stethoscope_Animation(float dt = 0);
    void stethoscope_Animation_stop(float dt = 0);
    void stethoscope_Complete(float dt = 0);
    // The dispatch's branches for this tool.
    void stethoscope_Pick();     // began, after stethoscope_Action: at the touch, its arrow
    void stethoscope_Drag();     // moved, flag 1: to the finger, the chest hit
    void stethoscope_Release();  // ended, flag 1: put back on the stand

    int32_t Stethoscope_Flag = 0;  // 0 idle, 1 dragging, 2 listening
    ORPImage* Stethoscope_Use = nullptr;
    ORPImage* Stethoscope_Target = nullptr;
    ORPImage* Stethoscope_Probe = nullptr;
    ORPImage* Heart_Blue = nullptr;
    std::array<ORPImage*, 2> Stethoscope_Hit_Area{};
    engine::ProgressTimer* Heart_Progress = nullptr;

    // ---- syrup ----
    void Syrup_Create();
    void Syrup_Action();
    void Syrup_animation(float dt);
    void Syrup_Animation_Complete(float dt);
    void Syrup_Drinking();
    void Syrup_Tool_Completed();
    void Syrup_NotTasty();
    void Help_Syrup(float dt = 0);
    void Help_Syrup_bottle(float dt = 0);
    void Help_Syrup_animation(float dt = 0);
    void Help_Syrup_Bottle_Position(float dt = 0);
    // Steps the treatment and the help share.
    void Syrup_Open_Bottle();   // cap aside, pour and mouth drop made ready
    void Syrup_Tip();           // Syrup_Flag 2, the bottle tips, the pour follows
    void Syrup_Tip_Bottle();    // the bottle tips over the spoon, which rises
    void Syrup_Pour_Frames();   // the four pour frames, once
    void Syrup_Close_Bottle();  // bottle upright, cap back on
    // The dispatch's branches for this tool.
    void Syrup_Drag();     // moved, flag 5: the spoon to the finger, the mouth hit
    void Syrup_Release();  // ended, flag 5: the spoon back, still full

    int32_t Syrup_Flag = 0;
    ORPImage* Syrup_Spoon = nullptr;
    ORPImage* Syrup_Spoon_Icon = nullptr;
    ORPImage* Syrup_Pour = nullptr;
    std::vector<std::string> Syrup_Frames;
    ORPImage* Syrup_Mouth_Drop = nullptr;
    ORPImage* Syrup_Mouth_Target = nullptr;

    // ---- plaster design menu ----
    // The plaster board creates these (see the plaster section); the menu skips a null one.
    std::array<ORPButton*, 8> Color_Menu{};  // the bottles' containers, bottle 1 first
    ORPButtonImage* Eraser_Button = nullptr;
    ORPButtonImage* Scissor_Button = nullptr;
    ORPButtonImage* Correct_Button = nullptr;
    ORPImage* Belt_Design = nullptr;
    ORPImage* Plaster_Belt = nullptr;
    ORPImage* Plaster_Board_Bg = nullptr;

    // ---- injection ----
    void Injection_Create();
    void Injection_Action(engine::Ref* sender = nullptr);  // page 3's syringe is taken
    void Injection_Hide();                                 // the syringe put away
    void Injection_MenuHide(float dt = 0);                 // icon, gear and panel back
    // The dispatch's branches for this tool.
    void Injection_Drag();                            // moved, flag 1: to the arm's mark
    void Injection_Ready_Push();                      // began in the push area, flag 2
    void Injection_Push(const engine::Touch* touch);  // moved, flag 3: left and down count
    void Injection_Release();                         // ended, flag 1: put away

    int32_t Injection_Flag = 0;  // 0 idle, 1 dragging, 2 placed, 3 pushing, 4 pushed in
    bool Injection_Done = false;
    std::array<ORPImage*, 5> Injection_Part{};  // index 1 the liquid, 2 the plunger
    ORPImage* Injection_Probe = nullptr;
    ORPImage* Injection_Push_Area = nullptr;
    ORPImage* Injection_Mark = nullptr;
    ORPImage* Injection_Indication = nullptr;

    // ---- eye dropper ----
    void Dropper_Create();
    void Dropper_Action(engine::Ref* sender = nullptr);  // page 2's dropper is taken
    void Dropper_Sound();                                // one drop lands
    void Dropper_Flag_Set(float dt = 0);                 // ready for the next squeeze
    void Dropper_Hide(float dt = 0);                     // the third drop done: home
    // The dispatch's branches for this tool.
    void Dropper_Drag();     // moved, flag 1: to the shadow of an untreated eye
    void Dropper_Squeeze();  // began on the dropper, flag 2, 4 or 6: one drop
    void Dropper_Release();  // ended, flag 1: the icon home
    void Dropper_Reach_Eye(float eyeX);  // over that eye, dripping frames, ready to squeeze
    void Dropper_Drip();                 // one drop falls from where the dropper is
    void Dropper_Last_Squeeze();         // the eye treated: redness gone, the dropper flies home

    int32_t Dropper_Flag = 0;  // 0 idle, 1 dragging, 2 to 7 squeezing
    int32_t Eye_Drop_Left = 0;   // 0 untreated, 1 under treatment, 2 treated, 10 rewarded
    int32_t Eye_Drop_Right = 0;  // the same for the right eye
    bool Left_Eye_Done = false;  // the left eye was reached: the right one is next
    ORPImage* Drop = nullptr;
    ORPImage* Dropper_Use = nullptr;
    ORPImage* Dropper_Probe = nullptr;
    ORPImage* Dropper_Shadow = nullptr;

    // ---- cream ----
    void Cream_Create();
    void Cream_Action(engine::Ref* sender = nullptr);  // page 2's tube is taken
    void Cream_Animation(float dt = 0);                // the blob wipes the scar away
    void Cream_Hide(float dt = 0);                     // the tube home; the fifth rewards
    // The dispatch's branches for this tool.
    void Cream_Drag();     // moved, flag 1: to a scar
    void Cream_Squeeze();  // began on the tube, flag 2
    void Cream_Release();  // ended, flag 1: the icon home
    // Steps of this tool.
    void Cream_Onto_Scar(int scar);  // the tube snaps onto that scar and waits for the squeeze
    void Cream_Point_Hint();         // the arrow to the first scar still to cream, or none

    int32_t Cream_Flag = 0;  // 0 idle, 1 dragging, 2 on a scar, 3 squeezing, 4 done
    ORPImage* Cream_Blob = nullptr;
    ORPImage* Cream_Probe = nullptr;
    ORPImage* Cream_Tube = nullptr;
    int32_t Cream_Scar_Index = 0;              // the scar being creamed, 0 to 4
    std::array<int32_t, 5> Scar_Creamed{};     // per scar 0 or 1; 10 once rewarded
    int32_t Cream_Count = 0;                   // squeezes; 10 after the third's voice line

    // ---- spray ----
    void Spray_Create();
    void Spray_Action(engine::Ref* sender = nullptr);  // page 1's spray is taken
    // The dispatch's branches for this tool.
    void Spray_Drag();     // moved, flag 1: spray, the spots under it shrink
    void Spray_Release();  // ended, flag 1: the spray stops, the icon home

    int32_t Spray_Flag = 0;  // 0 idle, 1 spraying
    ORPParticle* Spray_Particle = nullptr;
    ORPImage* Spray_Probe = nullptr;
    std::array<int32_t, 10> Allergy_Sprayed{};  // per spot 0 or 1; 10 once rewarded
    unsigned int Spray_Sound_Id = 0;
    bool Spray_Sound_Ready = true;  // the next spray starts the looping sound

    // ---- oxygen ----
    void Oxygen_Machine_Create();
    void Oxygen_Machine_Action();           // the mask touched: on the face for 8 s
    void Oxygen_Animation_Stop(float dt = 0);  // the mask back on the machine

    bool Oxygen_Done = false;
    ORPImage* Oxygen_Machine = nullptr;
    ORPImage* Oxygen_Mask = nullptr;
    ORPImage* Oxygen_Mask_Use = nullptr;
    ORPParticle* Oxygen_Particle = nullptr;

    // ---- music and toys ----
    void Music_Create();
    void Music_Action(engine::Ref* sender = nullptr);  // the radio: a random show of 10 s
    void Music_Animation_Stop(float dt = 0);           // the show ends, or is cut short
    void Toy_Action(engine::Ref* sender = nullptr);    // the toy box: the strip comes in
    void Toy_Select(engine::Node* thumbnail);          // its big toy beside the patient
    void Toy_Touch_Enable(float dt = 0);               // touches back after the strip's arrival
    void Enable_Toy(float dt = 0);                     // touches back after a toy's wobble
    // The dispatch's branches for the strip.
    void Toy_Touch_Down();  // began, strip open: a tap begins, a drag is armed
    void Toy_Drag();        // moved, strip open: the strip follows the first direction
    void Toy_Release();     // ended, strip open: snap to a page, or the tapped toy

    int32_t Music_Choice = 0;  // 1 to 5, the show; 0 until the first
    std::array<ORPImage*, 5> Music_Bulb{};
    ORPImage* Music_Bg = nullptr;
    std::array<ORPImage*, 8> Music_Sparkle{};
    std::array<ORPParticle*, 6> Music_Particle{};
    unsigned int Music_Sound_Id = 0;

    // ---- toothbrush ----
    void Toothpaste_Create();
    void Toothpaste_Action(engine::Ref* sender = nullptr);  // page 2's brush is taken
    void Toothpaste_Zoom_Show();                            // the teeth's view opens
    void Toothpaste_Zoom_Hide(float dt = 0);                // it closes; a full bar rewards
    // The dispatch's branches for this tool.
    void Toothpaste_Drag();     // moved, flag 1: the brush to the lips
    void Toothpaste_Brush();    // moved, flag 3: brushing in the view
    void Toothpaste_Release();  // ended, flag 1: the icon home
    void Toothpaste_Lift();     // ended, flag 3: the brushing sound stops

    int32_t Toothpaste_Flag = 0;  // 0 idle, 1 dragging, 2 at the mouth, 3 brushing, 4 done
    ORPLayer* Toothpaste_Zoom = nullptr;
    ORPImage* Teeth_Dirty = nullptr;
    ORPParticle* Brush_Bubbles = nullptr;
    ORPImage* Big_Brush = nullptr;
    engine::ProgressTimer* Brush_Progress = nullptr;
    ORPImage* Teeth_Area = nullptr;
    int32_t Brush_Completed = 0;
    bool Brush_Done = false;
    bool Brush_Reward_Pending = false;
    bool Brush_Sound_On = false;
    unsigned int Brush_Sound_Id = 0;

    // ---- nail cutter ----
    void Nailcutter_Create();
    void Nailcutter_Action(engine::Ref* sender = nullptr);  // page 3's cutter is taken
    void Nailcutter_Zoom_Show();                            // the hand's view opens
    void Nailcutter_Zoom_Hide(float dt = 0);                // it closes with the reward
    void Nailcutter_Animation();                            // the nail Nail_Index is clipped
    void Nailcutter_Animation_Stop(float dt = 0);           // cutting goes on, or all are cut
    // The dispatch's branches for this tool.
    void Nailcutter_Drag();     // moved, flag 1: the cutter to the hand
    void Nailcutter_Cut();      // moved, flag 3: the blade over the nails
    void Nailcutter_Release();  // ended, flag 1: the icon home

    int32_t Nailcutter_Flag = 0;  // 0 idle, 1 dragging, 2 at the hand, 3 cutting, 4 clipping
    ORPLayer* Nail_Zoom = nullptr;
    ORPImage* Nail_Hand = nullptr;
    ORPImage* Nailcutter_Use = nullptr;
    std::array<ORPImage*, 5> Cut_Nail{};
    std::array<ORPImage*, 5> Nail_Hit_Area{};
    ORPImage* Nailcutter_Probe = nullptr;
    ORPImage* Nail_Target = nullptr;
    int32_t Nail_Index = 0;
    std::array<int32_t, 5> Nail_Cut{};  // per nail 0 or 1; 10 once rewarded
    bool Nails_Done = false;

    // ---- X-ray ----
    void Xray_Create();
    void Xray_Action(engine::Ref* sender = nullptr);  // page 3's viewer is taken
    void clearTexture(float dt = 0);                  // the scene drawn into the cover
    void drawTexture(float dt = 0);                   // the window punched into the cover
    void Xray_Hide();                                 // the viewer back; a tap rewards
    // The dispatch's branches for this tool.
    void Xray_Move();         // moved, flag 1: the viewer to the finger, the fracture found
    void Xray_Tap_Fracture(); // began on the fracture, flag 2
    void Xray_Release();      // ended, flag 1 or 3: the viewer goes back

    int32_t Xray_Flag = 0;  // 0 idle, 1 moving, 2 fracture found, 3 fracture tapped
    ORPImage* Xray_Frame = nullptr;
    ORPImage* Xray_Glass = nullptr;
    ORPImage* Xray_Window = nullptr;
    ORPImage* Xray_Bone = nullptr;
    engine::RenderTexture* Xray_Cover = nullptr;
    ORPImage* Fracture_Target = nullptr;
    unsigned int Xray_Sound_Id = 0;
    bool Xray_Reward_Pending = false;
    bool Xray_Done = false;

    // ---- ice bag ----
    void Shake_Create();
    void Shake_Action(engine::Ref* sender = nullptr);  // page 3's ice bag is taken
    void Shake_Action_Finish(float dt = 0);            // 5 s on the forehead: it goes back
    void Shake_MenuHide();                             // back home; the first use rewards
    // The dispatch's branches for this tool.
    void Shake_Drag();     // moved, flag 1: the bag to the forehead
    void Shake_Release();  // ended, flag 1: the bag home

    int32_t Shake_Flag = 0;  // 0 idle, 1 dragging, 2 on the forehead, 3 returning
    ORPImage* Icebag_Use = nullptr;
    ORPImage* Icebag_Target = nullptr;
    ORPImage* Icebag_Probe = nullptr;
    ORPParticle* Fever_Particle = nullptr;
    unsigned int Icebag_Sound_Id = 0;
    bool Icebag_Done = false;
    bool Icebag_Reward_Pending = false;

    // ---- plaster belt ----
    // The design menu's members are in the plaster design menu section above.
    void PlasterMenu_Create();
    void Plaster_Create();
    void PlasterMenu_Action();                               // the belt panel slides in
    void PlasterMenu_Hide();                                 // it slides out, the belt on
    void Create_Plaster_View_Paint();                        // the design board (re)built
    void func_PencilThumbAction(engine::Ref* sender);        // a colour bottle chosen
    void scissorbtn_Action(engine::Ref* sender = nullptr);   // the scissor chosen
    void eraserbtn_Action(engine::Ref* sender = nullptr);    // a fresh design
    void correctbtn_Action(engine::Ref* sender = nullptr);   // the tick: baked into the belt
    void maskedSpriteWithSprite(ORPImage* texture, ORPImage* mask, float dx, float dy);
    // The dispatch's branches for this tool.
    void Plaster_Open_Design();  // began on the placed belt: the design board opens
    void Plaster_Take_Panel();   // began on the panel's belt, flag 1
    void Plaster_Drag();         // moved, flag 2: the belt to the fracture
    void Plaster_Paint(const engine::Touch* touch);  // moved while painting: brush stamps
    void Plaster_Cut();          // moved while the scissor is active
    void Plaster_Scissor_End();  // ended while the scissor is active
    void Plaster_Release();      // ended, flag 2: the belt back on the panel

    int32_t Plaster_Flag = 0;  // 0 idle, 1 panel shown, 2 belt dragged, 3 belt placed
    ORPImage* Belt_Panel_Back = nullptr;
    ORPImage* Belt_Panel = nullptr;
    bool Belt_Placed = false;
    ORPImage* Design_Brush = nullptr;
    std::array<ORPButtonImage*, 8> Color_Bottle{};
    ORPImage* Scissor = nullptr;
    ORPParticle* Star_Particle = nullptr;
    ORPImage* Belt_Mask = nullptr;
    ORPImage* Plaster_Board = nullptr;
    engine::RenderTexture* Design_Canvas = nullptr;
    MaskNode* Design_Mask = nullptr;
    bool Design_View_Open = false;
    bool Design_Painting = false;
    bool Scissor_Active = false;
    bool Design_Erased = false;
    bool Belt_Cut = false;
    unsigned int Scissor_Sound_Id = 0;
    bool Scissor_Sound_On = false;
    // Steps of the belt and its board.
    void Plaster_Design_Create();               // bottles, buttons, brush, scissor, all waiting
    void Plaster_Design_Enable(bool enabled);   // its buttons and bottles, menus too, take touches
    void Plaster_Cut_Away();                    // the last cut: the belt gone, the board closed
    void Plaster_Bake_Design(bool withDesign);  // the tick's picture of the board, baked in

private:
    // Steps of the show and of the strip.
    void Music_Close_Eyes();   // face home, the eyelids close, the happy lips
    void Music_Show_Start();   // the chosen bulb drops, its particles or sparkles start
    void Music_Show_End();     // the chosen bulb flies back, its particles or sparkles stop
    void Toy_Snap(int page);   // the strip settles on that page in 0.2 s; the tap is spent
    void Toy_Tap_Thumbnail();  // a tap still armed selects the thumbnail under it
};
