#include "screens/LevelScreen.h"

#include "kit/ORPNavigation.h"

LevelScreen* LevelScreen::create() { return engine::makeAutoreleased<LevelScreen>(); }

engine::Scene* LevelScreen::scene() { return ORPScreenScene<LevelScreen>("LevelScreen"); }

bool LevelScreen::init() {
    if (!XTLayer::init()) return false;
    return true;
}

int LevelScreen::patientAt(engine::Point, int) { return 0; }
void LevelScreen::Character_Layer1() {}
void LevelScreen::Layer_move(float) {}
void LevelScreen::Button_Display(int) {}
void LevelScreen::HideMenu() {}
void LevelScreen::PreviousAction() {}
void LevelScreen::NextAction() {}
void LevelScreen::xtSwipeGesture(XTTouchDirection, float, float) {}
void LevelScreen::Back_Button(engine::Ref*) {}
void LevelScreen::keyBackClicked() {}
void LevelScreen::Transition_To_PlayArea(float) {}
void LevelScreen::RandomExpression(float) {}
void LevelScreen::LeftEyeExpression() {}
void LevelScreen::RightEyeExpression() {}
void LevelScreen::BlinkingEyeExpression() {}
void LevelScreen::playLeftEye(int, int) {}
void LevelScreen::playRightEye(int, int) {}
void LevelScreen::playBlink(int) {}
void LevelScreen::NormalExpression(float) {}
void LevelScreen::xtTouchesBegan(const engine::TouchSet&, engine::Event*) {}
void LevelScreen::xtTouchesMoved(const engine::TouchSet&, engine::Event*) {}
void LevelScreen::xtTouchesEnded(const engine::TouchSet&, engine::Event*) {}
void LevelScreen::fun_eyeRotateInit() {}
void LevelScreen::fun_eyeRotateStart() {}
void LevelScreen::fun_eyeRotateStop() {}
void LevelScreen::fun_eyeResume(float) {}
ORPLayer* LevelScreen::pageLayer(int page) const {
    return page == 1 ? pageLayer1 : page == 2 ? pageLayer2 : nullptr;
}
