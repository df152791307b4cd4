/*
 * Builds the screen on which a patient is picked, slides its two pages in and out, and leaves for
 * home or the story. init creates the page layers before the patients, because each patient's
 * images become children of its page, and the resting positions are read back only once all four
 * stand. pageIndex_ says where paging has got to, 0 until a page first comes in, while shownPage_
 * is the page on which a tap may choose. The first arrival and the swipes all go through
 * Button_Display, which sets shownPage_ again after a choice has cleared it.
 */
#include "screens/LevelScreen.h"

#include <string>

#include "BackKey.h"
#include "DesignSpace.h"
#include "GameState.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPNavigation.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "kit/SceneSounds.h"
#include "screens/HelloWorld.h"
#include "screens/StoryScene.h"

namespace {

// Far enough for a whole page: the rightmost part, at x 687, goes to -513 on the left, and the
// leftmost, at x 98, goes to 1298 on the right, past the design width of 768.
constexpr float kOffScreenX = 1200;  // design units either side of the window
constexpr float kPageSlideSeconds = 0.6f;
constexpr float kSecondPageParkSeconds = 1.0f;
constexpr float kFirstPageDelay = 0.5f;
constexpr float kExpressionInterval = 2.0f;
constexpr int kParticleZ = 500;
constexpr float kBackButtonPopSeconds = 0.5f;
constexpr float kBackButtonTurnSeconds = 1.0f;
constexpr float kFullTurn = 360;

// Where each part stands, in design units: left slot (patients 1, 3), right slot (2, 4).
struct Slots {
    engine::Point left, right;
};
// Slots are picked by slotOf from the zero-based patient index, so index 2 (patient 3) gets {210,
// 287} here and index 3 gets {587, 292}.
constexpr Slots kBody{{210, 287}, {587, 292}};
constexpr engine::Point kHairBack{209, 475};
constexpr Slots kEarL{{98, 521}, {478, 510}};
constexpr Slots kEarR{{304, 523}, {687, 513}};
constexpr Slots kFace{{201, 541}, {584, 531}};
constexpr Slots kLips{{207, 474}, {587, 464}};
constexpr Slots kNose{{209, 493}, {588, 486}};
constexpr Slots kWhiteL{{153, 522}, {534, 512}};
constexpr Slots kWhiteR{{251, 520}, {631, 513}};
constexpr Slots kEyeballL{{156, 521}, {536, 513}};
constexpr Slots kEyeballR{{248, 522}, {629, 514}};
constexpr Slots kEyeAniL{{156, 525}, {537, 515}};
constexpr Slots kEyeAniR{{249, 525}, {630, 516}};
// The hair differs per patient; the right slot shares one place.
constexpr engine::Point kHair[LevelScreen::kPatientCount] = {
    {202, 595}, {582, 561}, {195, 628}, {582, 561}};

// Written out one by one because these names share no pattern that partFile could format; entries
// are in patient index order.
constexpr const char* kBodyFile[LevelScreen::kPatientCount] = {
    "level_character_1.png", "level_character_2.png", "level_Cherecter_3.png",
    "level_cherecter_4.png"};
constexpr const char* kHairFile[LevelScreen::kPatientCount] = {
    "level_character-_1-frount-hair.png", "level_character_2-hair.png",
    "level_character_3-hair.png", "level_character_4-hair.png"};

// Takes the zero-based index: 0 and 2 stand left, 1 and 3 right, which is the reverse of what the
// patient numbers' own parity suggests.
bool inLeftSlot(int p) {
    return p % 2 == 0;
}

engine::Point slotOf(const Slots& slots, int p) {
    return inLeftSlot(p) ? slots.left : slots.right;
}

// Patient images are named by patient number: "level_char2_ear_L.png".
std::string partFile(int p, const char* part) {
    return engine::formatText("level_char%d_%s.png", p + 1, part);
}
}  // namespace

float LevelScreen::fitX() {
    return DesignSpace::fitX();
}

float LevelScreen::fitY() {
    return DesignSpace::fitY();
}

float LevelScreen::fitAverage() {
    return DesignSpace::fitAverage();
}

engine::Point LevelScreen::design(float x, float y) {
    return DesignSpace::point(x, y);
}

LevelScreen* LevelScreen::create() {
    return engine::makeAutoreleased<LevelScreen>();
}

engine::Scene* LevelScreen::scene() {
    SceneSounds::prefetch("LevelScreen");
    return ORPScreenScene<LevelScreen>("LevelScreen");
}

// On a failed base init nothing has been created or scheduled yet, so returning early leaves
// nothing to undo.
bool LevelScreen::init() {
    if (!XTLayer::init()) return false;
    demoClass::ORPPromotion_ShowMoreButton();
    engine::log("SD Show More called");
    demoClass::ShowFullScreenAd();
    Character_Selected = 3;  // until the player picks one
    setKeyEventsEnabled(true);
    // Must be read before addPageLayers, which sizes both layers from it.
    winSize = engine::Director::instance().winSize();

    const engine::Point middle = design(384, 512);
    levelBackground = ORPImage::imageAdd(this, "level_background.png", middle.x, middle.y);
    levelBackground->applyScaleX(fitX());
    levelBackground->applyScaleY(fitY());
    I5_Height = 0;

    // Ready but silent: a choice resets it over the chosen patient.
    const engine::Point particleAt = design(100, 400);
    // Created without a parent so that the addChild below can attach it with its own z order of
    // 500.
    selectParticle_ =
        ORPParticle::particleAdd(nullptr, "Level_Select.plist", particleAt.x, particleAt.y);
    selectParticle_->applyScaleX(fitX());
    selectParticle_->applyScaleY(fitY());
    selectParticle_->stopSystem();
    addChild(selectParticle_, kParticleZ);

    Injury_Complete.fill(false);  // every treatment starts from here with nothing healed
    addPageLayers();
    addBackButton();
    setTouchEnabled(true);
    // Needs the page layers to exist. Until this has run, the part pointers in faces_ are null,
    // and the expression and touch code uses them without checking.
    Character_Layer1();

    ORPTimer::ORPSchedule(this, &LevelScreen::RandomExpression, kExpressionInterval);
    ORPTimer::ORPScheduleOnce(this, &LevelScreen::Layer_move, kFirstPageDelay);
    GoogleAnalytics::addTo(this, "Level_Screen");
    ScaleMyView_Init();
    scheduleScaleMyView();
    return true;
}

void LevelScreen::addPageLayers() {
    const engine::Point offLeft = design(-kOffScreenX, 0);
    for (ORPLayer** page : {&pageLayer1, &pageLayer2}) {
        *page = ORPLayer::layerAdd(this);
        (*page)->applyContentSize(winSize.width / 2, winSize.height / 2);
        (*page)->applyPosition(offLeft.x, offLeft.y);
    }
    // Page 2 waits off screen on the right, where a swipe brings it in from.
    const engine::Point offRight = design(kOffScreenX, 0);
    // The slide takes a second, but an early swipe need not wait for it: Button_Display stops this
    // action before it brings the page in.
    pageLayer2->applyAction(ORPMoveTo::applyMove(kSecondPageParkSeconds, offRight.x, offRight.y));
}

void LevelScreen::addBackButton() {
    backButton = ORPButtonImage::imageAdd("level_back.png", "level_back.png", this,
                                          &LevelScreen::Back_Button);
    // Starts at nothing so that the scale action below has something to grow from.
    backButton->applyScaleX(0);
    backButton->applyScaleY(0);
    const engine::Point at = design(130, 800);
    backMenu = ORPButton::btnAdd(backButton, this, at.x, at.y);
    // It pops up spinning.
    backButton->applyAction(ORPScaleTo::applyScale(kBackButtonPopSeconds, fitX(), fitY()));
    // Runs alongside the scaling and lasts twice as long, so the button is full size after half a
    // turn and finishes the turn at that size.
    backButton->applyAction(ORPRotateBy::applyRotate(kBackButtonTurnSeconds, kFullTurn));
}

void LevelScreen::Character_Layer1() {
    for (int p = 0; p < kPatientCount; ++p)
        buildPatient(p);
    // Only after the loop, since it reads the position of every part of every patient.
    recordHomes();
}

void LevelScreen::buildPatient(int p) {
    ORPLayer* page = p < 2 ? pageLayer1 : pageLayer2;
    const float w = fitX();
    const float h = fitY();
    // Places one picture on this patient's page and fits it to the window on each axis separately;
    // parts that must not be distorted are rescaled afterwards.
    const auto add = [&](const std::string& file, engine::Point at) {
        const engine::Point placed = design(at.x, at.y);
        ORPImage* image = ORPImage::imageAdd(page, file, placed.x, placed.y);
        image->applyScaleX(w);
        image->applyScaleY(h);
        return image;
    };
    Face& f = faces_[p];
    f.body = add(kBodyFile[p], slotOf(kBody, p));
    // Only patient 1 has hair behind the head, so it is kept outside Face and the other code
    // handles it under p == 0.
    if (p == 0) hair_back = add("level_character_hair_back.png", kHairBack);
    f.ear_L = add(partFile(p, "ear_L"), slotOf(kEarL, p));
    f.ear_R = add(partFile(p, "ear_R"), slotOf(kEarR, p));
    f.face = add(partFile(p, "face"), slotOf(kFace, p));
    f.lips = add(partFile(p, "lips_14"), slotOf(kLips, p));
    f.nose = add(partFile(p, "nose"), slotOf(kNose, p));
    f.white_part_L = add(partFile(p, "white_part_L"), slotOf(kWhiteL, p));
    f.white_part_R = add(partFile(p, "white_part_R"), slotOf(kWhiteR, p));
    f.eyeball_L = add(partFile(p, "eyeball_L"), slotOf(kEyeballL, p));
    // Replaces the per-axis scale with one factor so the pupil keeps its proportions. With fitX 1
    // and fitY 1.25 both axes become 1.125.
    f.eyeball_L->applyScale(fitAverage());
    f.eyeball_R = add(partFile(p, "eyeball_R"), slotOf(kEyeballR, p));
    f.eyeball_R->applyScale(fitAverage());
    f.eye_ani_L = add(partFile(p, "eye_ani_L_1"), slotOf(kEyeAniL, p));
    f.eye_ani_R = add(partFile(p, "eye_ani_R_1"), slotOf(kEyeAniR, p));
    f.hair = add(kHairFile[p], kHair[p]);
}

// The expressions and the pupils return every part to where it was built.
void LevelScreen::recordHomes() {
    // Read back from the images, so homes already contain the window factors and must not go
    // through design() again.
    hairBackHome = hair_back->fetchPosition();
    for (int p = 0; p < kPatientCount; ++p) {
        const Face& f = faces_[p];
        homes_[p] = FaceHome{
            .body = f.body->fetchPosition(),
            .ear_L = f.ear_L->fetchPosition(),
            .ear_R = f.ear_R->fetchPosition(),
            .face = f.face->fetchPosition(),
            .lips = f.lips->fetchPosition(),
            .nose = f.nose->fetchPosition(),
            .white_part_L = f.white_part_L->fetchPosition(),
            .white_part_R = f.white_part_R->fetchPosition(),
            .eyeball_L = f.eyeball_L->fetchPosition(),
            .eyeball_R = f.eyeball_R->fetchPosition(),
            .eye_ani_L = f.eye_ani_L->fetchPosition(),
            .eye_ani_R = f.eye_ani_R->fetchPosition(),
            .hair = f.hair->fetchPosition(),
        };
    }
}

// The null for page 0 is relied on: HideMenu and Button_Display then do nothing, which covers a
// swipe made before page 1 has arrived.
ORPLayer* LevelScreen::pageLayer(int page) const {
    if (page == 1) return pageLayer1;
    if (page == 2) return pageLayer2;
    return nullptr;
}

void LevelScreen::Layer_move(float) {
    // A swipe may have brought a page in already; bringing page 1 in again then would
    // leave both pages on screen, with the choice areas of the one underneath.
    if (pageIndex_ != 0) return;
    pageIndex_ = 1;
    Button_Display(1);
}

void LevelScreen::Button_Display(int page) {
    ORPLayer* layer = pageLayer(page);
    if (!layer) return;
    // Drops a slide still under way, such as a page leaving when the player swipes back, so that
    // two moves do not pull the layer to different places.
    layer->stopAllActions();
    const engine::Point in = design(0, 0);
    layer->applyAction(ORPMoveTo::applyMove(kPageSlideSeconds, in.x, in.y));
    // Set as the slide starts, not when it ends, so patientAt already accepts this page's areas
    // while it is still moving.
    shownPage_ = page;
}

// Works on pageIndex_, so callers must set a direction flag and call this before changing the
// index; with neither flag set the page stays where it is.
void LevelScreen::HideMenu() {
    ORPLayer* layer = pageLayer(pageIndex_);
    if (!layer) return;
    float towards = 0;
    if (hideToLeft)
        towards = -kOffScreenX;
    else if (hideToRight)
        towards = kOffScreenX;
    else
        return;
    layer->stopAllActions();
    const engine::Point out = design(towards, 0);
    layer->applyAction(ORPMoveTo::applyMove(kPageSlideSeconds, out.x, out.y));
}

// Index 0 goes to 1 with nothing to hide, 1 goes to 2, and 2 is the end, where the flags are left
// as they were.
void LevelScreen::NextAction() {
    if (pageIndex_ > 1) return;
    hideToLeft = true;
    hideToRight = false;
    HideMenu();
    ++pageIndex_;
    Button_Display(pageIndex_);
}

void LevelScreen::PreviousAction() {
    // Stops at page 1 and also ignores a backward swipe before any page has arrived, so the index
    // never falls back to 0.
    if (pageIndex_ < 2) return;
    hideToRight = true;
    hideToLeft = false;
    HideMenu();
    --pageIndex_;
    Button_Display(pageIndex_);
}

void LevelScreen::xtSwipeGesture(XTTouchDirection direction, float, float) {
    // The page follows the finger: a swipe to the right pushes page 2 out that way and uncovers
    // page 1. Other directions do nothing.
    if (direction == XTTouchDirectionRight)
        PreviousAction();
    else if (direction == XTTouchDirectionLeft)
        NextAction();
}

// A choice's story must not overtake the way home when both fall in one frame.
void LevelScreen::cancelStory() {
    ORPTimer::ORPUnschedule(this, &LevelScreen::Transition_To_PlayArea);
}

void LevelScreen::Back_Button(engine::Ref*) {
    cancelStory();
    ORPSound::playEffect("Button.m4a");
    ORPNavigation::presentView(HelloWorld::scene());
}

void LevelScreen::keyBackClicked() {
    cancelStory();
    BackKey(BackKeyScreen::LevelScreen);
}

// Leads to the story, which later opens the play area.
void LevelScreen::Transition_To_PlayArea(float) {
    // Undoes the showing of the more button in init before the story takes over.
    demoClass::ORPPromotion_HideMoreButton();
    engine::log("SD Hide More called");
    ORPNavigation::presentView(StoryScene::scene());
}
