// The game's guide for the monkey: where fingers go (MonkeyGameAims.cpp), and what must
// hold on the game's screens whatever the input, checked every second: a known screen on top (two
// deep only with the paint view over the room), no treatment undone while the patient is being
// treated, and at rest (no finger down, no timed step running) no tool held in the room, its icons
// home, the panel and the gear free, and in the paint view no stroke, stamp or pinch left going.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "GameState.h"
#include "MonkeyGame.h"
#include "MonkeyGameAims.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPButton.h"
#include "kit/ORPImage.h"
#include "kit/PageScrollLayer.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"

namespace {

constexpr int kFramesPerSecond = 60;
// A tool goes home within half a second of its lifting or of its timed step's end.
constexpr int kToolHomeFrames = kFramesPerSecond;
// The longest lock after a step (the board's 2 s, the gear's 1.3 s), with room to spare.
constexpr int kSettledFrames = 10 * kFramesPerSecond;
// A random face holds Tool_In_Use for its chain, about 3 s every 15 s.
constexpr int kFaceHoldFrames = 5 * kFramesPerSecond;
constexpr float kWindowWidth = 320, kWindowHeight = 480;

const char* const kScreens[] = {"SplashActivity", "HelloWorld", "LevelScreen",
                                "StoryScene",     "PlayArea_1", "PaintView"};

template <class Screen>
Screen* screenOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
    }
    return nullptr;
}

// A tool plays a timed step that no touch can cut short (the syrup pours from 2 to 4 and
// is drunk from 6 to 0).
bool timedStepRuns(const PlayArea_1& r) {
    return r.Thermometer_Flag == 2 || r.Stethoscope_Flag == 2 || r.Syrup_Flag == 2 ||
           r.Syrup_Flag == 3 || r.Syrup_Flag >= 6 || r.Oxygen_Flag != 0 || r.Music_Flag != 0 ||
           r.Cream_Flag >= 3 || r.Dropper_Flag == 3 || r.Dropper_Flag == 5 || r.Dropper_Flag == 7 ||
           r.Toothpaste_Flag == 4 || r.Nailcutter_Flag == 4 || r.Shake_Flag >= 2 ||
           r.Xray_Flag == 3;
}

// A tool that waits for the child's next touch, or the toy strip, holds the panel.
bool toolWaits(const PlayArea_1& r) {
    return r.Syrup_Flag != 0 || r.Injection_Flag != 0 || r.Cream_Flag != 0 || r.Dropper_Flag != 0 ||
           r.Toy_Flag != 0 || r.Toothpaste_Flag != 0 || r.Nailcutter_Flag != 0 ||
           r.Xray_Flag != 0 || r.Plaster_Flag != 0 || r.Design_View_Open;
}

// Each tool idle, or waiting for the next touch where it was left (the bottle open or the
// spoon full, the syringe on the arm, the tube on a scar, the dropper over an eye, the brush
// or the cutter in its view, the X-ray on the fracture, the belt panel shown).
std::string heldTool(const PlayArea_1& r) {
    struct Tool {
        const char* name;
        int32_t flag;
        std::vector<int32_t> resting;
    };
    const Tool tools[] = {
        {"thermometer", r.Thermometer_Flag, {0}},
        {"stethoscope", r.Stethoscope_Flag, {0}},
        {"syrup", r.Syrup_Flag, {0, 1, 4}},
        {"injection", r.Injection_Flag, {0, 2, 3}},
        {"cream", r.Cream_Flag, {0, 2}},
        {"dropper", r.Dropper_Flag, {0, 2, 4, 6}},
        {"spray", r.Spray_Flag, {0}},
        {"oxygen", r.Oxygen_Flag, {0}},
        {"music", r.Music_Flag, {0}},
        {"toothbrush", r.Toothpaste_Flag, {0, 3}},
        {"nail cutter", r.Nailcutter_Flag, {0, 3}},
        {"ice bag", r.Shake_Flag, {0}},
        {"X-ray", r.Xray_Flag, {0, 2}},
        {"plaster", r.Plaster_Flag, {0, 1}},
    };
    for (const Tool& tool : tools) {
        if (std::find(tool.resting.begin(), tool.resting.end(), tool.flag) == tool.resting.end())
            return std::string(tool.name) + " held (flag " + std::to_string(tool.flag) + ")";
    }
    return {};
}

// Every icon home on its page and shown, but a waiting tool's, which is hidden or where the
// tool is (the cap aside while the bottle is open); the bottle upright unless it waits.
std::string iconAway(const PlayArea_1& r, const std::array<engine::Point, 14>& home) {
    const bool syrupWaits = r.Syrup_Flag != 0;
    for (std::size_t i = 0; i < r.Tool_Button.size(); ++i) {
        const ORPImage* icon = r.Tool_Button[i];
        if (r.iconWaitsWithItsTool(icon)) continue;
        const engine::Point at = icon->position();
        if (std::abs(at.x - home[i].x) >= 0.5f || std::abs(at.y - home[i].y) >= 0.5f)
            return icon->name() + " away from home";
        if (!icon->isVisible()) return icon->name() + " hidden";
    }
    if (!syrupWaits && r.Syrup_Bottle->rotation() != 0) return "the bottle left tipped";
    if (r.Syrup_Flag == 1 && !r.Syrup_Bottle->isVisible()) return "the open bottle hidden";
    if (r.Syrup_Flag == 4 && !r.Syrup_Spoon->isVisible()) return "the full spoon hidden";
    return {};
}

std::string panelOrGearHeld(const PlayArea_1& r) {
    if (r.Zoom_Open != 0 && r.Zoom_Open != 1) return "the board stays locked";
    if (!r.isTouchEnabled()) return "the room's touches stay off";
    if (r.Zoom_Open != 0 || toolWaits(r)) return {};
    if (!r.Scrolling_View->isDragEnabled()) return "the tool panel stays locked";
    if (!r.Setting_Menu->isVisible()) return "the gear stays hidden";
    return {};
}

// A stamp is placed at the width factor; a pinch keeps it within A to 2A, A the mean fit.
std::string stampOutOfScale(const PaintView& view) {
    const float fit = kWindowWidth / 768;
    const float a = (kWindowWidth / 768 + kWindowHeight / 1024) / 2;
    constexpr float kSlack = 1e-4f;
    for (int tag = PaintView::kFirstStampTag; tag < PaintView::kFirstStampTag + view.stampCount;
         ++tag) {
        const engine::Sprite* stamp = view.stampWithTag(tag);
        if (!stamp) continue;
        const float scale = stamp->scaleX();
        if (scale != fit && !(scale >= a - kSlack && scale <= 2 * a + kSlack))
            return stamp->name() + " pinched to scale " + std::to_string(scale);
    }
    return {};
}

std::string paintGestureLeft(const PaintView& view) {
    if (view.strokeSoundOn) return "the stroke sound still on";
    if (view.selectedStamp != 0) return "stamp " + std::to_string(view.selectedStamp) + " held";
    if (view.touchCount != 1)
        return "a pinch still counted (touchCount " + std::to_string(view.touchCount) + ")";
    return {};
}

std::string stackOfUnknownScreens(const std::vector<engine::Scene*>& stack) {
    const auto known = [](const engine::Scene* scene) {
        return std::find(std::begin(kScreens), std::end(kScreens), scene->name()) !=
               std::end(kScreens);
    };
    if (!stack.empty() && !known(stack.back()))
        return "\"" + stack.back()->name() + "\" is no screen of the game";
    if (stack.size() == 2 && !(stack[0]->name() == "PlayArea_1" && stack[1]->name() == "PaintView"))
        return stack[1]->name() + " is stacked over " + stack[0]->name();
    return {};
}

class GameGuide final : public MonkeyGameGuide {
public:
    MonkeyAims aims() override {
        const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
        engine::Scene* top = stack.empty() ? nullptr : stack.back();
        if (const PlayArea_1* room = screenOf<PlayArea_1>(top)) return roomAims(*room);
        if (const PaintView* view = screenOf<PaintView>(top)) return paintAims(*view);
        if (const LevelScreen* level = screenOf<LevelScreen>(top)) return levelAims(*level);
        if (const HelloWorld* home = screenOf<HelloWorld>(top)) return homeAims(*home);
        return {};
    }

    void frame(int fingersDown) override {
        auto& director = engine::Director::instance();
        engine::Scene* running = director.runningScene();
        watchTreatments(running);
        PlayArea_1* room = screenOf<PlayArea_1>(running);
        if (room != room_) restFrames_ = faceHoldFrames_ = 0;
        room_ = room;
        if (!room) return;
        // Where the icons rest, as the room is built: taken in its first frame, before the
        // help moves anything.
        if (room != homesOf_) {
            homesOf_ = room;
            for (std::size_t i = 0; i < room->Tool_Button.size(); ++i)
                iconHome_[i] = room->Tool_Button[i]->position();
        }
        const bool rest = fingersDown == 0 && !room->helpRunning() && !timedStepRuns(*room);
        restFrames_ = rest ? restFrames_ + 1 : 0;
        // A waiting tool or the open board keeps Tool_In_Use set as long as it waits.
        const bool free = room->Zoom_Open == 0 && !toolWaits(*room);
        faceHoldFrames_ = rest && free && room->Tool_In_Use ? faceHoldFrames_ + 1 : 0;
    }

    std::string check(int fingersDown) override {
        if (!undone_.empty()) return undone_;
        auto& director = engine::Director::instance();
        if (std::string wrong = stackOfUnknownScreens(director.sceneStack()); !wrong.empty())
            return wrong;
        engine::Scene* running = director.runningScene();
        if (const PaintView* view = screenOf<PaintView>(running)) {
            std::string wrong = stampOutOfScale(*view);
            if (wrong.empty() && fingersDown == 0) wrong = paintGestureLeft(*view);
            return wrong.empty() ? wrong : "paint view: " + wrong;
        }
        if (!room_ || room_ != screenOf<PlayArea_1>(running)) return {};
        std::string wrong;
        if (restFrames_ >= kToolHomeFrames) wrong = heldTool(*room_);
        if (wrong.empty() && restFrames_ >= kSettledFrames) wrong = iconAway(*room_, iconHome_);
        if (wrong.empty() && restFrames_ >= kSettledFrames) wrong = panelOrGearHeld(*room_);
        if (wrong.empty() && faceHoldFrames_ >= kFaceHoldFrames)
            wrong = "Tool_In_Use stays set at rest";
        return wrong.empty() ? wrong : "room at rest: " + wrong;
    }

private:
    // The level screen starts every patient with nothing healed; elsewhere a treatment once
    // done stays done. Its scene clears them when it is made, before it runs.
    void watchTreatments(const engine::Scene* running) {
        const std::vector<engine::Scene*> stack = engine::Director::instance().sceneStack();
        const auto isLevel = [](const engine::Scene* scene) {
            return scene && scene->name() == "LevelScreen";
        };
        const bool fresh = isLevel(running) || (!stack.empty() && isLevel(stack.back()));
        for (std::size_t i = 0; i < Injury_Complete.size(); ++i) {
            if (!fresh && done_[i] && !Injury_Complete[i] && undone_.empty())
                undone_ = "treatment " + std::to_string(i) + " undone";
            done_[i] = Injury_Complete[i];
        }
    }

    PlayArea_1* room_ = nullptr;     // the room running in the last frame; not owned
    PlayArea_1* homesOf_ = nullptr;  // the room whose icon homes are kept; only compared
    std::array<engine::Point, 14> iconHome_{};
    int restFrames_ = 0;
    int faceHoldFrames_ = 0;
    std::array<bool, kTreatmentCount> done_{};
    std::string undone_;
};

}  // namespace

std::unique_ptr<MonkeyGameGuide> makeGameGuide() {
    return std::make_unique<GameGuide>();
}
