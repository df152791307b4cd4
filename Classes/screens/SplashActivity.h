#pragma once
// SplashActivity is the first screen: the maker's full-screen picture with a play image on
// it. It waits, silent and without timers of its own, until a finger is lifted on the play
// image; then it starts the game's background music (which later screens keep) and gives
// way to the home screen at once. The back key only tells the host; the screen stays.
//
// Positions given in design units (768 x 1024, y up) are turned into window points with
// the window's factors at the moment of placing.

#include "ScaleMyView.h"
#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ORPImage;

class SplashActivity : public ScaleMyViewScreen<engine::Layer> {
public:
    static SplashActivity* create();  // built and autoreleased; null when init fails
    static engine::Scene* scene();    // a scene named "SplashActivity" holding a new screen
    bool init() override;

    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void keyBackClicked() override;  // tells the host; the screen stays

    // What was built, for what watches the screen.
    ORPImage* splashImage() const { return splashImage_; }
    ORPImage* playImage() const { return playImage_; }
    engine::Point touchPoint() const { return touchPoint_; }

    SplashActivity() = default;  // for create(); use create()

private:
    void storeTouch(const engine::TouchSet& touches);

    engine::Point touchPoint_;
    engine::Size winSize_;
    ORPImage* splashImage_ = nullptr;
    ORPImage* playImage_ = nullptr;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bool leaving_ = false;  // the play image was hit: the home screen is on its way
};
