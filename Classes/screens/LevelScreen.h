#pragma once
// LevelScreen is where the player picks one of the four patients. The patients stand two
// to a page on two pages that slide in from the sides; a swipe pages, one patient at a time
// looks around or blinks every two seconds, the pupils lean towards the finger, and a short
// still tap inside a patient on the shown page chooses it, one second before the story.
// The back button and the back key lead home.
//
// Patient index i (0 to 3) is patient number i + 1; patients 1 and 2 stand on page 1,
// 3 and 4 on page 2. Positions given in design units (768 x 1024, y up) are turned into
// window points with the window's factors at the moment of placing.

#include <array>
#include <vector>

#include "ScaleMyView.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "kit/XTLayer.h"

class ORPButton;
class ORPButtonImage;
class ORPImage;
class ORPLayer;
class ORPParticle;

class LevelScreen : public ScaleMyViewScreen<XTLayer> {
public:
    static constexpr int kPatientCount = 4;
    static constexpr float kTapLimit = 15;  // points between touch-down and touch-up
    template <class T>
    using PerPatient = std::array<T, kPatientCount>;

    // One patient's parts.
    struct Face {
        ORPImage* body = nullptr;
        ORPImage* ear_L = nullptr;
        ORPImage* ear_R = nullptr;
        ORPImage* face = nullptr;
        ORPImage* lips = nullptr;
        ORPImage* nose = nullptr;
        ORPImage* white_part_L = nullptr;
        ORPImage* white_part_R = nullptr;
        ORPImage* eyeball_L = nullptr;
        ORPImage* eyeball_R = nullptr;
        ORPImage* eye_ani_L = nullptr;
        ORPImage* eye_ani_R = nullptr;
        ORPImage* hair = nullptr;
    };
    struct Look;  // one way of looking aside (eyelid frames, pupil stretch and goal)
    // Where each part of a patient rests: as built.
    struct FaceHome {
        engine::Point body, ear_L, ear_R, face, lips, nose, white_part_L, white_part_R, eyeball_L,
            eyeball_R, eye_ani_L, eye_ani_R, hair;
    };

    static LevelScreen* create();   // built and autoreleased; null when init fails
    static engine::Scene* scene();  // a scene named "LevelScreen" holding a new screen
    bool init() override;

    // The patient (1 to 4) whose choice area strictly contains windowPoint and stands on
    // page; 0 for none.
    static int patientAt(engine::Point windowPoint, int page);

    // Building.
    void Character_Layer1();  // the four patients, then their home positions

    // Paging.
    void Layer_move(float dt);      // 0.5 s after init: page 1 comes in
    void Button_Display(int page);  // page 1 or 2 slides in and becomes the shown page
    void HideMenu();                // the current page slides out the way it was sent
    void PreviousAction();          // page 2 out to the right, page 1 in
    void NextAction();              // page 1 out to the left, page 2 in (or page 1 at first)
    void xtSwipeGesture(XTTouchDirection direction, float distance, float speed) override;

    // Leaving.
    void Back_Button(engine::Ref* sender);  // button sound, then home
    void keyBackClicked() override;         // effects silenced, home at once
    void Transition_To_PlayArea(float dt);  // the more button hidden, then the story

    // Expressions.
    void RandomExpression(float dt);  // every 2 s: a sound and one patient's expression
    void LeftEyeExpression();         // a random patient looks left, in a random variant
    void RightEyeExpression();        // a random patient looks right, in a random variant
    void BlinkingEyeExpression();     // a random patient blinks twice
    // One variant (1 to 3) of the looks on patient p (0 to 3); the drawn ones call these.
    void playLeftEye(int p, int variant);
    void playRightEye(int p, int variant);
    void playBlink(int p);
    void NormalExpression(float dt);  // the active patient settles back; repeats every 0.6 s

    // Touch.
    using XTLayer::xtTouchesBegan;
    using XTLayer::xtTouchesEnded;
    using XTLayer::xtTouchesMoved;
    void xtTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void xtTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void xtTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void fun_eyeRotateInit();      // eyelids stopped, pupils lean towards the finger
    void fun_eyeRotateStart();     // pupils lean towards the finger
    void fun_eyeRotateStop();      // pupils go home; the 0.8 s pause starts
    void fun_eyeResume(float dt);  // marks the end of the pause after a touch

    // State, for what watches the screen.
    int shownPage() const { return shownPage_; }
    int pageIndex() const { return pageIndex_; }
    int expressionPatient() const { return expressionPatient_; }
    ORPLayer* pageLayer(int page) const;  // 1 or 2; null otherwise
    const Face& partsOf(int patient) const { return faces_[patient]; }
    const FaceHome& homeOf(int patient) const { return homes_[patient]; }
    ORPImage* hairBack() const { return hair_back; }
    engine::Point hairBackHomePosition() const { return hairBackHome; }
    ORPParticle* selectParticle() const { return selectParticle_; }

    LevelScreen() = default;  // for create(); use create()

    // Window factors of the design space (768 x 1024), read from the window every time.
    static float fitX();                            // window width / 768
    static float fitY();                            // window height / 1024
    static float fitAverage();                      // the mean of the two
    static engine::Point design(float x, float y);  // a design point in window points

private:
    void buildPatient(int p);
    void recordHomes();
    void addBackButton();
    void addPageLayers();
    void choosePatient(int patient);
    void cancelStory();
    engine::Point touchLocation(const engine::TouchSet& touches) const;
    void leanPupils();
    void restartRest();
    void playLook(int p, const Look& look, float jumpSeconds);
    void startExpression(int p);
    void playEyelids(int p, const std::vector<int>& left, const std::vector<int>& right,
                     float delay);
    void settleFace(int p, float duration, float faceScaleY, float hairLift);
    void bounceLips(int p, float jumpSeconds);

    engine::Point touchPoint;
    engine::Point touchDown;
    engine::Point touchUp;
    engine::Size winSize;
    float touchDistance = 0;
    ORPImage* levelBackground = nullptr;
    ORPButton* backMenu = nullptr;
    ORPButtonImage* backButton = nullptr;
    ORPLayer* pageLayer1 = nullptr;
    ORPLayer* pageLayer2 = nullptr;
    PerPatient<Face> faces_{};
    ORPImage* hair_back = nullptr;
    PerPatient<FaceHome> homes_{};
    engine::Point hairBackHome;
    ORPParticle* selectParticle_ = nullptr;
    bool hideToRight = false;
    bool hideToLeft = false;
    int shownPage_ = 0;
    int expressionPatient_ = 0;
    int pageIndex_ = 0;
};
