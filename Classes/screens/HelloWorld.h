#pragma once
// HelloWorld is the home screen: a background and board, a title that flies in, a bus that
// drives past every 18 s, a girl who keeps appearing at a door, falling leaves, a drifting
// light, a sound switch and a play button that grows in after 6 s and leads to the level
// screen. It keeps the background music the splash started and only adds effects. Touches
// are on from the second second; a tap on the title bounces it and locks touches for 1 s.
// From the eleventh second the play button wobbles every 2 s. The back key only tells the
// host; the screen stays.
//
// Positions given in design units (768 x 1024, y up) are turned into window points with
// the window's factors at the moment of placing.

#include "ScaleMyView.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ORPButton;
class ORPButtonImage;
class ORPImage;
class ORPLayer;
class ORPParticle;

class HelloWorld : public ScaleMyViewScreen<engine::Layer> {
public:
    static constexpr float kTouchesOnDelay = 2.0f;      // seconds after init
    static constexpr float kTitleLock = 1.0f;           // touches off after a title tap
    static constexpr float kRandomEffectStart = 11.0f;  // seconds after init
    static constexpr float kRandomEffectInterval = 2.0f;
    static constexpr float kBusInterval = 18.0f;
    static constexpr int kRandomEffectKinds = 6;

    static HelloWorld* create();    // built and autoreleased; null when init fails
    static engine::Scene* scene();  // a scene named "HelloWorld" holding a new screen
    bool init() override;

    // The title image for an engine language number (engine::Language).
    static const char* titleImageFor(int languageCode);

    // Buttons.
    void onplayclick(engine::Ref* sender);     // settings, host pop-up off, the level screen
    void press_soundbtn(engine::Ref* sender);  // the sound switch
    void press_more(engine::Ref* sender);      // click and bounce; opens nothing

    // Timers.
    void press_title(float dt);          // touches on
    void Start_Random_Effect(float dt);  // random_Effect every 2 s from now
    void random_Effect(float dt);        // the play button wobbles; a draw may bounce "more"
    void bus_sound(float dt);            // the bus passes again

    // Action callbacks.
    void Girl_Sound();    // the girl appears
    void Button_Sound();  // the play button has grown

    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void keyBackClicked() override;  // effects silenced, the host told; the screen stays

    // What was built, for what watches the screen.
    ORPImage* title() const { return title_; }
    ORPImage* girl() const { return girl_; }
    ORPButtonImage* playButton() const { return playButton_; }
    ORPButtonImage* soundButton() const { return soundButton_; }
    ORPButtonImage* moreButton() const { return moreButton_; }
    ORPLayer* busLayer() const { return busLayer_; }
    ORPParticle* leaves() const { return leaves_; }
    engine::Point touchPoint() const { return touchPoint_; }
    int lastDraw() const { return lastDraw_; }  // the last random effect's draw; -1 before

    HelloWorld() = default;  // for create(); use create()

private:
    void addScenery();
    void addButtons();
    void addBus();
    void addForeground();
    void flyInTitle();
    void loopGirl();
    void growPlayButton();
    void driveBus();
    void driftLight();
    void bounceTitle();
    engine::Point firstTouchInEngine(const engine::TouchSet& touches) const;

    engine::Point touchPoint_;
    engine::Size winSize_;
    ORPImage* background_ = nullptr;
    ORPImage* board_ = nullptr;
    ORPImage* title_ = nullptr;
    ORPImage* girl_ = nullptr;
    ORPImage* door_ = nullptr;
    ORPImage* leaf_ = nullptr;
    ORPImage* driftingLight_ = nullptr;
    ORPButton* moreMenu_ = nullptr;
    ORPButton* soundMenu_ = nullptr;
    ORPButton* playMenu_ = nullptr;
    ORPButtonImage* moreButton_ = nullptr;
    ORPButtonImage* soundButton_ = nullptr;
    ORPButtonImage* playButton_ = nullptr;
    ORPLayer* busLayer_ = nullptr;
    ORPImage* busBody_ = nullptr;
    ORPImage* busLight_ = nullptr;
    ORPImage* frontTyre_ = nullptr;
    ORPImage* rearTyre_ = nullptr;
    ORPParticle* leaves_ = nullptr;
    int lastDraw_ = -1;
};
