// The treatment room played at random: for each seed and each patient, a monkey enters the
// room, lets the help run or skips it at a random moment, then taps, drags and flicks for
// about a minute and a half of virtual time with one or two fingers, mostly on what matters:
// now and then it takes a tool on purpose from whichever page holds it and brings it to
// the patient, and goes on with whatever a tool waits for (the plunger, the tube, the
// dropper, the toy strip). Whatever it touched, the room must stay playable: checked after
// every gesture and after every quiet spell. A failure prints the seed and the monkey's
// last gestures to replay them. The paint icon pushes the paint view over the room: the
// monkey then paints, stamps, drags and pinches there for a while and goes back by its back
// button, and the room must come back as it was left.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BackKey.h"
#include "GameState.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/PageScrollLayer.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "support/GameTest.h"

namespace {

constexpr float kWindowWidth = 320;
constexpr float kWindowHeight = 480;
constexpr int kFramesPerSecond = 60;
constexpr double kPlaySeconds = 90;
constexpr int kQuietSeconds = 10;
// A random face holds Tool_In_Use for its chain (at most about 3 s) every 15 s.
constexpr int kRandomFaceSeconds = 4;
// Two timed steps outlast a quiet spell: the measurement runs about 11.3 s from the
// thermometer's hit, the listening 15.8 s from the stethoscope's. A tool's way home after
// its timed step ends takes half a second at most.
constexpr int kTimedStepExtraSeconds = 6;
constexpr int kWayHomeFrames = 40;
constexpr int kMeasureSeconds = 12;
constexpr std::size_t kHistoryKept = 40;
constexpr int kToyStripOpen = 10;
// The paint view's top row (design units) holds the gear, whose fold-out leaves for other
// screens, and the back button: the monkey stays below it until it goes back.
constexpr float kPaintTopDesignY = 780;
constexpr int kPaintGesturesMin = 5;
constexpr int kPaintGesturesMax = 40;

struct MonkeyCase {
    uint32_t roomSeed;    // engine::Random: the room's own draws
    uint32_t monkeySeed;  // the monkey's gestures
};

// Room 772 with monkey 57654 once left the thermometer hanging in the air (patient 2);
// room 70240 with monkey 12338 once looked at the thermometer still on its way home.
const MonkeyCase kCases[] = {{148, 10758}, {460, 34206}, {772, 57654},
                             {239, 17597}, {70240, 12338}, {5113, 90127}};

class PlayAreaMonkeyTest : public gametest::GameTest,
                           public ::testing::WithParamInterface<std::tuple<MonkeyCase, int>> {
protected:
    // ---- the monkey's hands ----

    void touch(engine::TouchPhase phase, int finger, engine::Point window) {
        // Once the paint view covers the room, a room gesture still going puts no new finger
        // down (it might open the paint view's settings); its fingers already down go on.
        const bool down = fingersDown_.count(finger) != 0;
        if (!playingPaint_ && paintViewOnTop() && (phase == engine::TouchPhase::Began || !down)) {
            if (!heldBackNoted_)
                remember("t=" + std::to_string(virtualSeconds()) +
                         " the paint view covers the room: new fingers held back");
            heldBackNoted_ = true;
            return;
        }
        if (phase == engine::TouchPhase::Began)
            fingersDown_.insert(finger);
        else if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
            fingersDown_.erase(finger);
        director().queueTouch(phase, finger, {window.x, kWindowHeight - window.y});
        static const char* const kPhase[] = {"down", "move", "up", "cancel"};
        std::ostringstream line;
        line << "t=" << virtualSeconds() << " " << kPhase[static_cast<int>(phase)] << " #" << finger
             << " (" << window.x << ", " << window.y << ")";
        remember(line.str());
    }

    void wait(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            ++frameCount_;
            checkAlways();
        }
    }

    double virtualSeconds() const { return static_cast<double>(frameCount_) / kFramesPerSecond; }

    void remember(std::string line) {
        history_.push_back(std::move(line));
        if (history_.size() > kHistoryKept) history_.pop_front();
    }

    std::string replay() const {
        std::ostringstream out;
        const auto& [c, patient] = GetParam();
        out << "room seed " << c.roomSeed << ", monkey seed " << c.monkeySeed << ", patient "
            << patient << "; last gestures:\n";
        for (const std::string& line : history_)
            out << "  " << line << "\n";
        return out.str();
    }

    // Where a node is on the screen now, in window points (y up).
    static engine::Point onScreen(const engine::Node* node) {
        return node->parent()->convertToWorldSpace(node->position());
    }

    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // A point near what matters, or anywhere now and then.
    engine::Point target() {
        std::vector<engine::Point> spots;
        const auto add = [&spots](const engine::Node* node) {
            if (node && node->parent()) spots.push_back(onScreen(node));
        };
        const int page = std::clamp(Which_Page, 1, 4);
        for (ORPImage* icon : room_->Tool_Button)
            if (icon &&
                icon->parent() == static_cast<const engine::Node*>(
                                      room_->Tool_Page[static_cast<std::size_t>(page - 1)].get()))
                add(icon);
        for (const engine::Node* node : std::initializer_list<const engine::Node*>{
                 room_->Syrup_Bottle, room_->Syrup_Spoon, room_->Syrup_Spoon_Icon,
                 room_->Stethoscope_Stand, room_->Frog, room_->Stethoscope_Hit_Area[0],
                 room_->Thermometer_Target, room_->Syrup_Mouth_Target, room_->Stethoscope_Target,
                 room_->Board_Menu, room_->Setting_Menu, room_->Sound_Menu, room_->Oxygen_Mask,
                 room_->Cream_Tube, room_->Dropper_Use, room_->Injection_Push_Area})
            add(node);
        if (room_->Zoom_Open == 1) add(room_->Board_Close_Menu);
        if (room_->Belt_Placed && !room_->Belt_Cut) add(room_->Plaster_Belt);
        if (room_->Toy_Flag == kToyStripOpen) {
            add(room_->Toy_Close_Menu);
            for (const ORPImage* thumb : room_->Toy_Thumb)
                add(thumb);
        }
        if (skipAllowed_) add(room_->Skip_Menu);
        if (spots.empty() || chance(0.2)) return {uniform(0, 320), uniform(0, 480)};
        const engine::Point at =
            spots[static_cast<std::size_t>(between(0, static_cast<int>(spots.size()) - 1))];
        return {at.x + uniform(-12, 12), at.y + uniform(-12, 12)};
    }

    // The level and home buttons leave the room: the monkey's touches never start on them.
    bool leavesTheRoom(engine::Point window) const {
        for (const ORPButton* menu : {room_->Level_Menu, room_->Home_Menu}) {
            if (!menu->isVisible()) continue;
            const ORPButtonImage* button =
                menu == room_->Level_Menu ? room_->Level_Button : room_->Home_Button;
            const engine::Point centre = onScreen(button);
            const engine::Size size = button->contentSize();
            const float halfW = size.width * std::abs(button->scaleX()) / 2 + 8;
            const float halfH = size.height * std::abs(button->scaleY()) / 2 + 8;
            if (std::abs(window.x - centre.x) <= halfW && std::abs(window.y - centre.y) <= halfH)
                return true;
        }
        return false;
    }

    // A place on the patient a tool is brought to, with the finger where the tool's tip
    // then meets it (design units from the node; without a node, a design point).
    struct Goal {
        const engine::Node* node;
        float dx, dy;
    };
    Goal goalFor(const engine::Node* icon) {
        const PlayArea_1& r = *room_;
        if (icon == r.Thermometer_Icon) return {r.Thermometer_Target, 0, 0};
        if (icon == r.Injection_Icon) return {r.Injection_Mark, 0, -70};
        if (icon == r.Dropper_Icon) return {r.Dropper_Shadow, 0, -60};
        if (icon == r.Cream_Icon)
            return {r.Cut_Injury[static_cast<std::size_t>(between(0, 4))], 70, 0};
        if (icon == r.Spray_Icon)
            return {r.Pimple[static_cast<std::size_t>(between(0, 9))], 60, -70};
        if (icon == r.Brush_Icon) return {r.Lips, 0, 0};
        if (icon == r.Nailcutter_Icon) return {r.Nail_Target, 0, 0};
        if (icon == r.Icebag_Icon) return {r.Icebag_Target, 0, 0};
        if (icon == r.Xray_Icon) return {nullptr, 430, 350};  // inside the fracture's box
        const Goal others[] = {{r.Syrup_Mouth_Target, 0, 0}, {r.Stethoscope_Target, 0, 0}};
        return others[between(0, 1)];
    }
    engine::Point reach(const Goal& goal) {
        if (!goal.node) {
            const engine::Point at = PlayArea_1::design(goal.dx, goal.dy);
            return {at.x + uniform(-10, 10), at.y + uniform(-10, 10)};
        }
        if (!goal.node->parent()) return safeTarget();
        const engine::Point at = onScreen(goal.node);
        const engine::Point tip = PlayArea_1::design(goal.dx, goal.dy);
        return {at.x + tip.x + uniform(-10, 10), at.y + tip.y + uniform(-10, 10)};
    }

    // Where the tools go: the mouth, the chest, the arm, the eyes, the scars and the spots.
    engine::Point patientTarget() {
        const PlayArea_1& r = *room_;
        const engine::Node* tools[] = {r.Thermometer_Icon, r.Injection_Icon, r.Dropper_Icon,
                                       r.Cream_Icon,       r.Spray_Icon,     r.Brush_Icon,
                                       r.Nailcutter_Icon,  r.Icebag_Icon,    r.Xray_Icon,
                                       nullptr};
        return reach(goalFor(tools[between(0, static_cast<int>(std::size(tools)) - 1)]));
    }

    engine::Point safeTarget() {
        for (;;) {
            const engine::Point at = target();
            if (!leavesTheRoom(at)) return at;
        }
    }

    // Where a tool is taken: an icon of the page shown, the bottle's spoon, the stand or the
    // oxygen mask.
    engine::Point toolTarget() {
        std::vector<const engine::Node*> tools = {room_->Syrup_Spoon,
                                                  room_->Stethoscope_Hit_Area[0],
                                                  room_->Oxygen_Mask};
        const int page = std::clamp(Which_Page, 1, 4);
        for (const ORPImage* icon : room_->Tool_Button)
            if (icon->parent() == room_->Tool_Page[static_cast<std::size_t>(page - 1)].get())
                tools.push_back(icon);
        const engine::Point at =
            onScreen(tools[static_cast<std::size_t>(between(0, static_cast<int>(tools.size()) - 1))]);
        return {at.x + uniform(-6, 6), at.y + uniform(-6, 6)};
    }

    // A finger that goes on with whatever tool waits for it: the bottle tipped, the full
    // spoon brought to the mouth, the plunger pushed left and down, the tube or the dropper
    // squeezed, the toy strip swiped.
    void carryOn() {
        const PlayArea_1& r = *room_;
        engine::Point from = safeTarget();
        engine::Point step{0, 0};
        if (r.Syrup_Flag == 1) {
            from = onScreen(r.Syrup_Bottle);
        } else if (r.Syrup_Flag == 4) {
            from = onScreen(r.Syrup_Spoon);
            step = (onScreen(r.Syrup_Mouth_Target) - from) * (1.0f / 10);
        } else if (r.Injection_Flag == 2) {
            from = onScreen(r.Injection_Push_Area);
            step = {-uniform(1, 4), -uniform(1, 4)};
        } else if (r.Cream_Flag == 2) {
            from = onScreen(r.Cream_Tube);
        } else if (r.Dropper_Flag >= 2) {
            from = onScreen(r.Dropper_Use);
        } else if (r.Toy_Flag == kToyStripOpen) {
            from = {uniform(20, 300), uniform(10, 60)};
            step = {uniform(-30, 30), 0};
        } else if (r.Toothpaste_Flag == 3) {  // scrub the teeth
            from = onScreen(r.Teeth_Area);
            step = {uniform(-6, 6), uniform(-3, 3)};
        } else if (r.Nailcutter_Flag == 3) {  // the blade over a nail
            const engine::Point blade = PlayArea_1::design(40, -100);
            from = onScreen(r.Nail_Hit_Area[static_cast<std::size_t>(between(0, 4))]) + blade;
            step = {uniform(-3, 3), uniform(-3, 3)};
        } else if (r.Xray_Flag == 2) {
            from = onScreen(r.Fracture_Target);
        } else if (r.Plaster_Flag == 1) {  // the belt to the fracture
            from = onScreen(r.Belt_Panel);
            step = (onScreen(r.Fracture_Target) - from) * (1.0f / 10);
        } else if (r.Design_View_Open) {
            designBoard();
            return;
        } else if (r.Belt_Placed && !r.Belt_Cut && chance(0.5)) {
            from = onScreen(r.Plaster_Belt);  // the design board opens
        }
        remember("t=" + std::to_string(virtualSeconds()) + " carry on");
        touch(engine::TouchPhase::Began, 1, from);
        wait(between(0, 2));
        const int steps = between(r.Syrup_Flag == 4 || r.Plaster_Flag == 1 ? 10 : 0,
                                  r.Toothpaste_Flag == 3 ? 60 : 14);
        for (int i = 1; i <= steps; ++i) {
            from = from + step;
            touch(engine::TouchPhase::Moved, 1, from);
            wait(between(0, 1));
        }
        touch(engine::TouchPhase::Ended, 1, from);
        wait(1);
    }

    // One finger: down, a few moves towards another spot, up. Now and then on purpose: a
    // tool taken and brought to the patient.
    void oneFinger() {
        const bool purpose = chance(0.35);
        const engine::Point from = purpose ? toolTarget() : safeTarget();
        const double where = purpose ? 0.5 : uniform(0, 1);
        const engine::Point to = where < 0.25 ? from : where < 0.6 ? patientTarget() : safeTarget();
        if (leavesTheRoom(from)) return;
        touch(engine::TouchPhase::Began, 1, from);
        wait(between(0, 4));
        const int steps = between(purpose ? 3 : 0, 25);
        for (int i = 1; i <= steps; ++i) {
            const float share = static_cast<float>(i) / static_cast<float>(steps);
            touch(engine::TouchPhase::Moved, 1, from + (to - from) * share);
            wait(between(0, 2));
        }
        if (chance(0.1)) wait(between(30, 150));  // a long hold
        touch(engine::TouchPhase::Ended, 1, steps ? to : from);
        wait(1);
    }

    // On the design board: a colour, a stroke across the belt, the tick, the eraser, or the
    // scissor and a cut.
    void designBoard() {
        const PlayArea_1& r = *room_;
        const auto tap = [this](const engine::Node* node) {
            if (!node || !node->parent()) return;
            const engine::Point at = onScreen(node);
            touch(engine::TouchPhase::Began, 1, at);
            wait(1);
            touch(engine::TouchPhase::Ended, 1, at);
            wait(between(1, 20));
        };
        const auto stroke = [this, &r](int moves) {
            if (!r.Belt_Design || !r.Belt_Design->parent()) return;
            engine::Point at = onScreen(r.Belt_Design) + engine::Point{uniform(-60, 60), -60};
            touch(engine::TouchPhase::Began, 1, at);
            wait(1);
            const engine::Point step{uniform(-4, 4), uniform(1, 6)};
            for (int i = 0; i < moves; ++i) {
                at = at + step;
                touch(engine::TouchPhase::Moved, 1, at);
                wait(between(0, 1));
            }
            touch(engine::TouchPhase::Ended, 1, at);
            wait(1);
        };
        remember("t=" + std::to_string(virtualSeconds()) + " the design board");
        switch (between(0, 5)) {
            case 0:
            case 1:
                tap(r.Color_Bottle[static_cast<std::size_t>(between(0, 7))]);
                stroke(between(2, 25));
                break;
            case 2:
                tap(r.Correct_Button);
                break;
            case 3:
                tap(r.Eraser_Button);
                break;
            case 4:
                tap(r.Scissor_Button);
                stroke(between(10, 60));
                break;
            default:
                stroke(between(0, 10));
                break;
        }
    }

    // A tool taken on purpose: the panel flicked to its page, the icon pressed and held
    // still for a frame or more, and the tool brought to its place on the patient, most
    // often the right one; then on with what it waits for.
    void useTool() {
        const PlayArea_1& r = *room_;
        const ORPImage* const icons[] = {
            r.Thermometer_Icon, r.Syrup_Bottle,    r.Spray_Icon,     r.Cream_Icon,
            r.Dropper_Icon,     r.Brush_Icon,      r.Nailcutter_Icon, r.Injection_Icon,
            r.Icebag_Icon,      r.Xray_Icon,       r.Radio_Icon,     r.Toys_Icon,
            r.Paint_Icon};
        const ORPImage* icon =
            icons[static_cast<std::size_t>(between(0, static_cast<int>(std::size(icons)) - 1))];
        int page = 1;
        for (int p = 1; p <= 4; ++p)
            if (icon->parent() == r.Tool_Page[static_cast<std::size_t>(p - 1)].get()) page = p;
        remember("t=" + std::to_string(virtualSeconds()) + " a tool of page " +
                 std::to_string(page) + " on purpose");
        // What holds the panel first: the board or the toy strip closed, a waiting syrup
        // finished.
        const auto tap = [this](const engine::Node* node, int thenFrames) {
            const engine::Point at = onScreen(node);
            touch(engine::TouchPhase::Began, 1, at);
            wait(1);
            touch(engine::TouchPhase::Ended, 1, at);
            wait(thenFrames);
        };
        if (r.Zoom_Open == 1 && r.Toothpaste_Flag == 0 && r.Nailcutter_Flag == 0)
            tap(r.Board_Close_Button, 2 * kFramesPerSecond + 10);
        if (r.Toy_Flag == kToyStripOpen) tap(r.Toy_Close_Button, kFramesPerSecond);
        for (int tries = 0; tries < 3 && (r.Syrup_Flag == 1 || r.Syrup_Flag == 4); ++tries) {
            carryOn();
            wait(4 * kFramesPerSecond);
        }
        for (int tries = 0; tries < 6 && Which_Page != page; ++tries) {
            const float y = kWindowHeight - gametest::view(0, 60).y;
            const float x0 = Which_Page < page ? 260.0f : 60.0f;
            const float x1 = Which_Page < page ? 80.0f : 240.0f;
            touch(engine::TouchPhase::Began, 1, {x0, y});
            for (int i = 1; i <= 4; ++i) {
                touch(engine::TouchPhase::Moved, 1,
                      {x0 + (x1 - x0) * static_cast<float>(i) / 4, y});
                wait(1);
            }
            touch(engine::TouchPhase::Ended, 1, {x1, y});
            wait(40);
        }
        const engine::Point from = onScreen(icon);
        const engine::Point to = chance(0.75) ? reach(goalFor(icon)) : patientTarget();
        touch(engine::TouchPhase::Began, 1, from);
        wait(between(2, 5));
        const int steps = between(3, 15);
        for (int i = 1; i <= steps; ++i) {
            touch(engine::TouchPhase::Moved, 1,
                  from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            wait(between(0, 2));
        }
        touch(engine::TouchPhase::Ended, 1, to);
        wait(between(1, 30));
        if (chance(0.7)) carryOn();
    }

    // Two fingers, each down somewhere (often on a tool), moving in turns towards the patient
    // or anywhere, up in either order.
    void twoFingers() {
        engine::Point at[2];
        engine::Point to[2];
        for (int f = 0; f < 2; ++f) {
            at[f] = chance(0.5) ? toolTarget() : safeTarget();
            if (leavesTheRoom(at[f])) at[f] = safeTarget();
            to[f] = chance(0.5) ? patientTarget() : safeTarget();
        }
        if (chance(0.4)) {  // the first finger turns the panel meanwhile
            at[0] = {uniform(20, 300), kWindowHeight - gametest::view(0, uniform(30, 120)).y};
            to[0] = {at[0].x + uniform(-250, 250), at[0].y};
        }
        touch(engine::TouchPhase::Began, 1, at[0]);
        wait(between(0, 5));
        touch(engine::TouchPhase::Began, 2, at[1]);
        wait(between(0, 2));
        const int steps = between(1, 20);
        for (int i = 1; i <= steps; ++i) {
            const int f = between(0, 1);
            at[f] = at[f] + (to[f] - at[f]) * (1.0f / static_cast<float>(steps - i + 1));
            touch(engine::TouchPhase::Moved, f + 1, at[f]);
            wait(between(0, 2));
        }
        const int first = between(0, 1);
        touch(engine::TouchPhase::Ended, first + 1, at[first]);
        wait(between(0, 10));
        touch(engine::TouchPhase::Ended, 2 - first, at[1 - first]);
        wait(1);
    }

    // A drag across the panel, left or right, to turn its page.
    void flick() {
        const float y = gametest::view(0, uniform(30, 120)).y;
        const float x0 = uniform(20, 300);
        const float x1 = chance(0.5) ? x0 - uniform(80, 250) : x0 + uniform(80, 250);
        const engine::Point from{x0, kWindowHeight - y};
        touch(engine::TouchPhase::Began, 1, from);
        const int steps = between(2, 8);
        for (int i = 1; i <= steps; ++i) {
            const float share = static_cast<float>(i) / static_cast<float>(steps);
            touch(engine::TouchPhase::Moved, 1, {x0 + (x1 - x0) * share, from.y});
            wait(1);
        }
        touch(engine::TouchPhase::Ended, 1, {x1, from.y});
        wait(1);
    }

    void tapSkip() {
        remember("t=" + std::to_string(virtualSeconds()) + " skip");
        const engine::Point at = onScreen(room_->Skip_Button);
        touch(engine::TouchPhase::Began, 1, at);
        wait(1);
        touch(engine::TouchPhase::Ended, 1, at);
        wait(1);
    }

    // ---- the paint view, pushed over the room by its paint icon ----

    static float windowY(float designY) { return designY * kWindowHeight / 1024; }

    // A window point inside the window and below the paint view's top row.
    static engine::Point belowPaintTop(engine::Point at) {
        return {std::clamp(at.x, 1.0f, kWindowWidth - 1),
                std::clamp(at.y, 1.0f, windowY(kPaintTopDesignY) - 1)};
    }

    // The paint view when it is the top of the stack (running, or due at the next frame).
    PaintView* paintViewOnTop() {
        const std::vector<engine::Scene*> stack = director().sceneStack();
        if (stack.empty() || stack.back() == scene_ || stack.back()->children().empty())
            return nullptr;
        return dynamic_cast<PaintView*>(stack.back()->children().front());
    }

    PaintView* runningPaintView() {
        engine::Scene* running = director().runningScene();
        if (!running || running == scene_ || running->children().empty()) return nullptr;
        return dynamic_cast<PaintView*>(running->children().front());
    }

    // The paint view runs pushed straight over the room, or has just been popped back to it
    // by its back button (the switch lands at the next frame).
    bool paintViewOverRoom() {
        const engine::Scene* running = director().runningScene();
        const std::vector<engine::Scene*> stack = director().sceneStack();
        if (!running || running->name() != "PaintView" || !runningPaintView()) return false;
        if (stack.size() == 2) return stack[0] == scene_ && stack[1] == running;
        return backPressed_ && stack.size() == 1 && stack[0] == scene_;
    }

    static std::string stackNames() {
        std::string names;
        for (const engine::Scene* scene : engine::Director::instance().sceneStack())
            names += (names.empty() ? "" : " > ") + scene->name();
        return names;
    }

    void tapWindow(engine::Point at) {
        touch(engine::TouchPhase::Began, 1, at);
        wait(1);
        touch(engine::TouchPhase::Ended, 1, at);
        wait(between(1, 10));
    }

    // Played right after a room gesture that brought the paint view up: a while of painting,
    // then the back button.
    void playPaintView() {
        for (int i = 0; i < 3 && !runningPaintView() && !HasFailure(); ++i)
            wait(1);
        if (HasFailure()) return;
        PaintView* view = runningPaintView();
        ASSERT_NE(view, nullptr) << "the paint view is pushed but never runs\n" << replay();
        const std::optional<std::size_t> pushedAt = lastTraceLine(" scene push PaintView");
        playingPaint_ = true;
        remember("t=" + std::to_string(virtualSeconds()) + " in the paint view");
        const engine::Size canvasSize = view->canvas->contentSize();
        const engine::Size canvasPixels = view->canvas->texture()->sizeInPixels();
        const int gestures = between(kPaintGesturesMin, kPaintGesturesMax);
        for (int i = 0; i < gestures && !HasFailure(); ++i) {
            paintGesture(*view);
            checkPaintAtRest(*view, canvasSize, canvasPixels);
        }
        if (!HasFailure()) leavePaintView(*view, pushedAt);
        playingPaint_ = false;
        heldBackNoted_ = false;
    }

    void paintGesture(PaintView& view) {
        const double r = uniform(0, 1);
        if (r < 0.3)
            paintStroke();
        else if (r < 0.5)
            tapPanelItem(view);
        else if (r < 0.62)
            tapToolButton(view);
        else if (r < 0.74)
            dragStamp(view);
        else if (r < 0.86)
            pinchStamp(view);
        else if (r < 0.9)
            clean(view);
        else
            wait(between(1, 60));
    }

    void note(const std::string& what) {
        remember("t=" + std::to_string(virtualSeconds()) + " paint: " + what);
    }

    // One finger wandering anywhere below the top row.
    void paintStroke() {
        note("a stroke");
        engine::Point at = belowPaintTop({uniform(0, kWindowWidth), uniform(0, windowY(kPaintTopDesignY))});
        touch(engine::TouchPhase::Began, 1, at);
        wait(between(0, 2));
        engine::Point heading{uniform(-8, 8), uniform(-8, 8)};
        const int moves = between(1, 20);
        for (int i = 0; i < moves; ++i) {
            heading = heading + engine::Point{uniform(-3, 3), uniform(-3, 3)};
            at = belowPaintTop(at + heading);
            touch(engine::TouchPhase::Moved, 1, at);
            wait(between(0, 1));
        }
        touch(engine::TouchPhase::Ended, 1, at);
        wait(1);
    }

    // A pencil, shape or clip art of the panel the current tool shows, if it is on screen.
    void tapPanelItem(const PaintView& view) {
        std::vector<const engine::Node*> shown;
        const auto addShown = [&shown](const auto& buttons) {
            for (const ORPButtonImage* button : buttons) {
                const engine::Point at = onScreen(button);
                if (at.x > 4 && at.x < kWindowWidth - 4 && at.y > 0 &&
                    at.y < windowY(kPaintTopDesignY))
                    shown.push_back(button);
            }
        };
        switch (view.paintMode) {
            case PaintView::Paint: addShown(view.brushButtons); break;
            case PaintView::Shapes: addShown(view.shapeButtons); break;
            case PaintView::ClipArt1: addShown(view.clipArt1Buttons); break;
            case PaintView::ClipArt2: addShown(view.clipArt2Buttons); break;
            default: break;
        }
        if (shown.empty()) return wait(1);
        const engine::Node* item =
            shown[static_cast<std::size_t>(between(0, static_cast<int>(shown.size()) - 1))];
        note("an item: " + item->name());
        tapWindow(belowPaintTop(onScreen(item) + engine::Point{uniform(-3, 3), uniform(-3, 3)}));
    }

    void tapToolButton(const PaintView& view) {
        const ORPButtonImage* const tools[] = {view.paintButton, view.shapeButton,
                                               view.clipArt1Button, view.clipArt2Button,
                                               view.cleanButton};
        const ORPButtonImage* tool = tools[between(0, static_cast<int>(std::size(tools)) - 1)];
        note("a tool: " + tool->name());
        tapWindow(belowPaintTop(onScreen(tool)));
    }

    void clean(const PaintView& view) {
        note("clean");
        tapWindow(belowPaintTop(onScreen(view.cleanButton)));
    }

    // A stamp on screen below the top row, with its window point that touches it; 0 for none.
    int stampOnScreen(const PaintView& view, engine::Point& at) {
        std::vector<int> tags;
        for (int tag = PaintView::kFirstStampTag;
             tag < PaintView::kFirstStampTag + view.stampCount; ++tag) {
            const engine::Sprite* stamp = view.stampWithTag(tag);
            if (!stamp) continue;
            const engine::Point centre = onScreen(stamp);
            if (centre == belowPaintTop(centre) && view.stampAt(view.convertToNodeSpace(centre)))
                tags.push_back(tag);
        }
        if (tags.empty()) return 0;
        const int tag =
            tags[static_cast<std::size_t>(between(0, static_cast<int>(tags.size()) - 1))];
        at = onScreen(view.stampWithTag(tag));
        return tag;
    }

    // A clip art of either set placed, the panel opened first, and its flight awaited.
    void placeStamp(const PaintView& view) {
        const bool first = chance(0.5);
        note(first ? "a stamp of set 1" : "a stamp of set 2");
        tapWindow(belowPaintTop(onScreen(first ? view.clipArt1Button : view.clipArt2Button)));
        wait(between(5, 20));
        tapPanelItem(view);
        wait(between(20, 40));
    }

    void dragStamp(const PaintView& view) {
        engine::Point at;
        if (!stampOnScreen(view, at)) return placeStamp(view);
        note("a stamp dragged");
        touch(engine::TouchPhase::Began, 1, at);
        wait(between(0, 2));
        const engine::Point step{uniform(-10, 10), uniform(-10, 10)};
        const int moves = between(1, 15);
        for (int i = 0; i < moves; ++i) {
            at = belowPaintTop(at + step);
            touch(engine::TouchPhase::Moved, 1, at);
            wait(between(0, 1));
        }
        touch(engine::TouchPhase::Ended, 1, at);
        wait(1);
    }

    // Two fingers down on a stamp, then spreading or closing, both moves in the same frame.
    void pinchStamp(const PaintView& view) {
        engine::Point centre;
        const int tag = stampOnScreen(view, centre);
        if (!tag) return placeStamp(view);
        note("a stamp pinched");
        const engine::Size box = view.stampWithTag(tag)->boundingBox().size;
        const float angle = uniform(0, 6.2832f);
        const float half = std::max(1.0f, std::min(box.width, box.height) / 4);
        const engine::Point out{std::cos(angle), std::sin(angle)};
        engine::Point at[2] = {belowPaintTop(centre - out * half),
                               belowPaintTop(centre + out * half)};
        touch(engine::TouchPhase::Began, 1, at[0]);
        wait(between(0, 1));
        touch(engine::TouchPhase::Began, 2, at[1]);
        wait(1);
        const float spread = chance(0.6) ? uniform(1, 8) : -uniform(1, 4);
        const int moves = between(1, 10);
        for (int i = 0; i < moves; ++i) {
            at[0] = belowPaintTop(at[0] - out * spread);
            at[1] = belowPaintTop(at[1] + out * spread);
            touch(engine::TouchPhase::Moved, 1, at[0]);
            touch(engine::TouchPhase::Moved, 2, at[1]);
            wait(1);
        }
        const int first = between(0, 1);
        touch(engine::TouchPhase::Ended, first + 1, at[first]);
        wait(between(0, 3));
        touch(engine::TouchPhase::Ended, 2 - first, at[1 - first]);
        wait(1);
    }

    // The back button, a real touch: the room comes back alone, its monitor beeping again.
    void leavePaintView(const PaintView& view, std::optional<std::size_t> pushedAt) {
        note("back to the room");
        const engine::Point at = onScreen(view.backButton);
        backPressed_ = true;
        touch(engine::TouchPhase::Began, 1, at);
        wait(1);
        touch(engine::TouchPhase::Ended, 1, at);
        wait(between(3, 6));
        backPressed_ = false;
        ASSERT_EQ(director().runningScene(), scene_)
            << "the back button does not bring the room back\n" << replay();
        ASSERT_EQ(stackNames(), scene_->name()) << replay();
        const std::string resumed = " effect resume " + std::to_string(BG_Line_Sound);
        const std::optional<std::size_t> resumedAt = lastTraceLine(resumed);
        EXPECT_TRUE(pushedAt && resumedAt && *resumedAt > *pushedAt)
            << "the monitor's loop is not resumed after the push\n"
            << replay();
    }

    // The index of the latest trace line ending with text.
    static std::optional<std::size_t> lastTraceLine(const std::string& text) {
        const std::vector<std::string> lines = engine::Trace::instance().captured();
        for (std::size_t i = lines.size(); i-- > 0;) {
            const std::string& line = lines[i];
            if (line.size() >= text.size() &&
                line.compare(line.size() - text.size(), text.size(), text) == 0)
                return i;
        }
        return std::nullopt;
    }

    // The verb of the latest effect line about effect id ("play", "stop", ...); empty if none.
    static std::string lastEffectVerb(unsigned id) {
        const std::vector<std::string> lines = engine::Trace::instance().captured();
        const std::string wanted = std::to_string(id);
        for (std::size_t i = lines.size(); i-- > 0;) {
            std::istringstream words(lines[i]);
            std::string stamp, kind, verb, which;
            words >> stamp >> kind >> verb >> which;
            if (kind == "effect" && which == wanted) return verb;
        }
        return "";
    }

    // Checked every frame while the paint view runs: stamps at finite places and scales, and
    // a pinched one within A to 2A of the average fit A.
    void checkStamps(const PaintView& view) {
        const float fit = kWindowWidth / 768;
        const float a = (kWindowWidth / 768 + kWindowHeight / 1024) / 2;
        constexpr float kSlack = 1e-4f;
        for (int tag = PaintView::kFirstStampTag;
             tag < PaintView::kFirstStampTag + view.stampCount; ++tag) {
            const engine::Sprite* stamp = view.stampWithTag(tag);
            if (!stamp) continue;
            const engine::Point p = stamp->position();
            const float scale = stamp->scaleX();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(scale) &&
                        std::isfinite(stamp->scaleY()))
                << stamp->name() << "\n" << replay();
            // Placed at the fit scale; a pinch is the only change and keeps it within A to 2A.
            if (scale != fit) {
                ASSERT_TRUE(scale >= a - kSlack && scale <= 2 * a + kSlack)
                    << stamp->name() << " at x scale " << scale << ", A " << a << "\n"
                    << replay();
            }
        }
    }

    // After every paint gesture, all fingers up: nothing of the gesture lives on.
    void checkPaintAtRest(const PaintView& view, engine::Size canvasSize,
                          engine::Size canvasPixels) {
        if (HasFailure()) return;
        expect(fingersDown_.empty(), "a finger is still down");
        expect(!view.strokeSoundOn, "the stroke sound is still on");
        if (view.strokeSoundId != 0) {
            const std::string verb = lastEffectVerb(view.strokeSoundId);
            expect(verb == "stop", "the stroke's loop " + std::to_string(view.strokeSoundId) +
                                       " ends on \"" + verb + "\", not a stop");
        }
        expect(view.touchCount == 1, "touchCount " + std::to_string(view.touchCount));
        expect(view.selectedStamp == 0, "selectedStamp " + std::to_string(view.selectedStamp));
        const engine::Size size = view.canvas->contentSize();
        const engine::Size pixels = view.canvas->texture()->sizeInPixels();
        expect(size.width == canvasSize.width && size.height == canvasSize.height &&
                   pixels.width == canvasPixels.width && pixels.height == canvasPixels.height,
               "the canvas changed size");
        report("in the paint view, every finger up");
    }

    // ---- what must hold ----

    // Checked every frame: the room keeps running and treatments are never undone.
    void checkAlways() {
        if (::testing::Test::HasFailure()) return;
        // Nothing the monkey may touch leaves the room; the paint view only covers it.
        if (director().runningScene() != scene_) {
            ASSERT_TRUE(paintViewOverRoom()) << stackNames() << "\n" << replay();
            checkStamps(*runningPaintView());
            if (::testing::Test::HasFailure()) return;
        }
        for (std::size_t i = 0; i < Injury_Complete.size(); ++i) {
            // A treatment once done stays done.
            ASSERT_TRUE(Injury_Complete[i] || !doneBefore_[i]) << "treatment " << i << "\n"
                                                               << replay();
            doneBefore_[i] = Injury_Complete[i];
        }
    }

    // Every node of the room at a finite place and scale.
    void checkFinite(const engine::Node* node, const std::string& path) {
        const engine::Point p = node->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(node->scaleX()) &&
                    std::isfinite(node->scaleY()) && std::isfinite(node->rotation()))
            << path << "\n"
            << replay();
        for (const engine::Node* child : node->children())
            checkFinite(child, path + "/" + child->name());
    }

    // A point of the panel off the page-1 icons that a touch-down starts (the bottle and the
    // thermometer), wherever the row is.
    engine::Point clearOfPageOne() const {
        const engine::Node* page = room_->Tool_Page[0].get();
        for (float x = 10; x < 320; x += 10) {
            const engine::Point at{x, kWindowHeight - gametest::view(0, 40).y};
            const engine::Point inPage = page->convertToNodeSpace(at);
            if (!room_->Syrup_Bottle->boundingBox().contains(inPage) &&
                !room_->Thermometer_Icon->boundingBox().contains(inPage))
                return at;
        }
        return {0, kWindowHeight - gametest::view(0, 40).y};
    }

    // The row rests on one of its four pages.
    bool panelAtRest() const {
        const float x = -room_->Scrolling_View->position().x;
        const float width = static_cast<float>(room_->Scrolling_View->pageWidth());
        const float page = std::round(x / width);
        return std::abs(x - page * width) < 0.5f && page >= 0 && page <= 3;
    }

    // One report per check, with the replay once at its end.
    void expect(bool holds, const std::string& what) {
        if (!holds) broken_ += "  " + what + "\n";
    }
    void report(const char* when) {
        if (broken_.empty()) return;
        ADD_FAILURE() << when << ":\n" << broken_ << replay();
        broken_.clear();
    }

    // After every finger is up and kQuietSeconds without a touch.
    void checkQuiet() {
        wait(kQuietSeconds * kFramesPerSecond);
        PlayArea_1& r = *room_;
        for (int i = 0; i < kTimedStepExtraSeconds * kFramesPerSecond && timedStepRuns(); ++i)
            wait(1);
        wait(kWayHomeFrames);
        if (::testing::Test::HasFailure()) return;
        checkFinite(&r, "room");
        if (r.helpRunning()) return;  // the help holds the panel and its own flags
        // Timed steps are over and no tool is held: each tool is idle or waits for the next
        // touch (the bottle open or the spoon full; the syringe on the arm; the tube on a
        // scar; the dropper over an eye).
        const auto flag = [this](bool holds, const char* tool, int value) {
            expect(holds, std::string(tool) + " " + std::to_string(value));
        };
        flag(r.Thermometer_Flag == 0, "thermometer", r.Thermometer_Flag);
        flag(r.Stethoscope_Flag == 0, "stethoscope", r.Stethoscope_Flag);
        flag(r.Syrup_Flag == 0 || r.Syrup_Flag == 1 || r.Syrup_Flag == 4, "syrup", r.Syrup_Flag);
        flag(r.Injection_Flag == 0 || r.Injection_Flag == 2 || r.Injection_Flag == 3, "injection",
             r.Injection_Flag);
        flag(r.Cream_Flag == 0 || r.Cream_Flag == 2, "cream", r.Cream_Flag);
        flag(r.Dropper_Flag == 0 || r.Dropper_Flag == 2 || r.Dropper_Flag == 4 ||
                 r.Dropper_Flag == 6,
             "dropper", r.Dropper_Flag);
        flag(r.Spray_Flag == 0, "spray", r.Spray_Flag);
        flag(r.Oxygen_Flag == 0, "oxygen", r.Oxygen_Flag);
        flag(r.Music_Flag == 0, "music", r.Music_Flag);
        flag(r.Toothpaste_Flag == 0 || r.Toothpaste_Flag == 3, "toothbrush", r.Toothpaste_Flag);
        flag(r.Nailcutter_Flag == 0 || r.Nailcutter_Flag == 3, "nail cutter", r.Nailcutter_Flag);
        flag(r.Shake_Flag == 0, "ice bag", r.Shake_Flag);
        flag(r.Xray_Flag == 0 || r.Xray_Flag == 2, "X-ray", r.Xray_Flag);
        flag(r.Plaster_Flag == 0 || r.Plaster_Flag == 1, "plaster", r.Plaster_Flag);
        // The board's 2 s lock after closing is over: it is open or fully shut.
        expect(r.Zoom_Open == 0 || r.Zoom_Open == 1, "zoom " + std::to_string(r.Zoom_Open));
        expect(r.isTouchEnabled(), "the room's touches are still off");
        const bool syrupWaits = r.Syrup_Flag != 0;
        if (r.Zoom_Open == 0 && !toolWaits()) {
            // Nothing in use: the panel turns and the gear shows.
            expect(r.Scrolling_View->isDragEnabled(), "the panel is locked");
            expect(r.Setting_Menu->isVisible(), "the gear is hidden");
            // A drag the panel froze mid-way leaves the row between two pages (written so);
            // the next drag across it settles it on a page.
            if (!panelAtRest()) {
                remember("t=" + std::to_string(virtualSeconds()) + " the panel between pages");
                const engine::Point at = clearOfPageOne();
                touch(engine::TouchPhase::Began, 1, at);
                touch(engine::TouchPhase::Moved, 1, {at.x + 10, at.y});
                wait(1);
                touch(engine::TouchPhase::Ended, 1, {at.x + 10, at.y});
                wait(kFramesPerSecond);
                expect(panelAtRest(), "a drag does not settle the panel on a page");
            }
            // A random face holds Tool_In_Use for a few seconds at most.
            bool freed = !r.Tool_In_Use;
            for (int i = 0; i < kRandomFaceSeconds * kFramesPerSecond && !freed; ++i) {
                wait(1);
                freed = !r.Tool_In_Use;
            }
            expect(freed, "Tool_In_Use stays set");
        }
        // Every icon back home on its page and shown (the cap is aside while the bottle is
        // open); the bottle upright.
        for (std::size_t i = 0; i < r.Tool_Button.size(); ++i) {
            const ORPImage* icon = r.Tool_Button[i];
            if (r.iconWaitsWithItsTool(icon)) continue;
            const engine::Point at = icon->position();
            expect(std::abs(at.x - iconHome_[i].x) < 0.5f && std::abs(at.y - iconHome_[i].y) < 0.5f,
                   "icon " + std::to_string(i) + " away from home");
            expect(icon->isVisible(), "icon " + std::to_string(i) + " hidden");
        }
        if (!syrupWaits) expect(r.Syrup_Bottle->rotation() == 0, "the bottle is tipped");
        // A waiting syrup shows what to touch next: the bottle, or the full spoon.
        if (r.Syrup_Flag == 1) expect(r.Syrup_Bottle->isVisible(), "the open bottle is hidden");
        if (r.Syrup_Flag == 4) expect(r.Syrup_Spoon->isVisible(), "the full spoon is hidden");
        report("after a quiet spell");
    }

    // A tool plays a timed step that no touch can cut short.
    bool timedStepRuns() const {
        const PlayArea_1& r = *room_;
        return r.Thermometer_Flag == 2 || r.Stethoscope_Flag == 2 || r.Oxygen_Flag != 0 ||
               r.Music_Flag != 0 || r.Cream_Flag >= 3 || r.Dropper_Flag == 3 ||
               r.Dropper_Flag == 5 || r.Dropper_Flag == 7 || r.Toothpaste_Flag == 4 ||
               r.Nailcutter_Flag == 4 || r.Shake_Flag >= 2 || r.Xray_Flag == 3;
    }

    // A tool that waits for the child's next touch (a zoom view without a way out until its
    // work is done, the X-ray on the fracture, the belt panel after the X-ray, the design
    // board), or the toy strip, holds the panel.
    bool toolWaits() const {
        const PlayArea_1& r = *room_;
        return r.Syrup_Flag != 0 || r.Injection_Flag != 0 || r.Cream_Flag != 0 ||
               r.Dropper_Flag != 0 || r.Toy_Flag != 0 || r.Toothpaste_Flag != 0 ||
               r.Nailcutter_Flag != 0 || r.Xray_Flag != 0 || r.Plaster_Flag != 0 ||
               r.Design_View_Open;
    }

    // The room still answers: the thermometer, taken from page 1, reaches the mouth and
    // measures. Only when nothing else holds the room.
    void checkStillPlays() {
        PlayArea_1& r = *room_;
        if (r.helpRunning() || r.Zoom_Open != 0 || toolWaits() || r.Stethoscope_Flag != 0 ||
            r.Thermometer_Flag != 0 || r.Music_Flag != 0 || r.Oxygen_Flag != 0)
            return;
        remember("t=" + std::to_string(virtualSeconds()) + " the thermometer on purpose");
        r.Scrolling_View->moveToPage(1);
        wait(kFramesPerSecond);
        expect(Which_Page == 1, "the panel does not come back to page 1");
        const engine::Point from = onScreen(r.Thermometer_Icon);
        const engine::Point to = onScreen(r.Thermometer_Target);
        touch(engine::TouchPhase::Began, 1, from);
        wait(3);
        expect(r.Thermometer_Flag == 1, "the thermometer cannot be taken");
        for (int i = 1; i <= 10 && r.Thermometer_Flag == 1; ++i) {
            touch(engine::TouchPhase::Moved, 1, from + (to - from) * (static_cast<float>(i) / 10));
            wait(1);
        }
        expect(r.Thermometer_Flag == 2, "the thermometer does not reach the mouth");
        touch(engine::TouchPhase::Ended, 1, to);
        wait(kMeasureSeconds * kFramesPerSecond);
        expect(r.Thermometer_Flag == 0 && Injury_Complete[0], "the measurement does not end");
        report("playing the thermometer");
    }

    void play() {
        const auto& [c, patient] = GetParam();
        engine::Random::instance().seed(c.roomSeed);
        rng_.seed(c.monkeySeed + static_cast<uint32_t>(patient));
        Character_Selected = patient;
        setBackKeyScenes(&HelloWorld::scene, &LevelScreen::scene);
        room_ = runScreen<PlayArea_1>();
        ASSERT_NE(room_, nullptr);
        scene_ = director().runningScene();
        for (std::size_t i = 0; i < room_->Tool_Button.size(); ++i)
            iconHome_[i] = room_->Tool_Button[i]->position();

        // The help: skipped at a random moment, or left to play while the monkey pokes.
        const bool skip = chance(0.5);
        skipAllowed_ = false;
        const double skipAt = uniform(0.2f, 12.0f);
        while (room_->helpRunning() && !HasFailure()) {
            if (skip && virtualSeconds() >= skipAt) {
                tapSkip();
                continue;
            }
            gesture();
        }
        skipAllowed_ = true;  // parked off screen once the help is over: harmless
        // What the child did during the help must not outlive it.
        if (!HasFailure()) checkQuiet();
        while (virtualSeconds() < kPlaySeconds && !HasFailure())
            gesture();
        if (!HasFailure()) checkQuiet();
        if (!HasFailure()) checkStillPlays();
        if (!HasFailure()) {
            // Every picture the room asks for is one the asset pack knows.
            for (const std::string& line : traced("log"))
                EXPECT_EQ(line.find("has no line in the manifest"), std::string::npos) << line;
        }
        if (chance(0.5)) {
            // The back key leaves the room; the room goes with its timers and actions.
            director().queueBackKey();
            frames(120);
            EXPECT_NE(director().runningScene(), scene_);
        }
    }

    void gesture() {
        const double r = uniform(0, 1);
        if (r < 0.25)
            oneFinger();
        else if (r < 0.37)
            useTool();
        else if (r < 0.45)
            carryOn();
        else if (r < 0.6)
            twoFingers();
        else if (r < 0.72)
            flick();
        else if (r < 0.92)
            wait(between(1, 120));
        else if (r < 0.97)
            wait(between(120, 600));
        else if (r < 0.99)
            checkQuiet();
        else
            checkStillPlays();
        if (paintViewOnTop() && !HasFailure()) playPaintView();
    }

    PlayArea_1* room_ = nullptr;
    engine::Scene* scene_ = nullptr;
    std::mt19937 rng_;
    int frameCount_ = 0;
    bool skipAllowed_ = false;
    std::set<int> fingersDown_;   // queued down and not yet lifted
    bool playingPaint_ = false;   // the monkey's own paint gestures, not a room one's rest
    bool heldBackNoted_ = false;
    bool backPressed_ = false;    // the paint view's back button, the pop due
    std::array<bool, kTreatmentCount> doneBefore_{};
    std::array<engine::Point, 14> iconHome_{};
    std::deque<std::string> history_;
    std::string broken_;
};

TEST_P(PlayAreaMonkeyTest, StaysPlayableWhateverIsTouched) {
    play();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<MonkeyCase, int>>& param) {
    const MonkeyCase& c = std::get<0>(param.param);
    return "Room" + std::to_string(c.roomSeed) + "Patient" +
           std::to_string(std::get<1>(param.param));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayAreaMonkeyTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Range(1, 5)),
                         caseName);

}  // namespace
