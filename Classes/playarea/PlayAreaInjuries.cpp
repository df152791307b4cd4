// The patient's complaints and the injury board: allergy spots and scars scattered at random
// over the face and the arm, the board that ticks off the treatments done, the rewards of a
// finished treatment, the thank-you line once everything is healed, and the help's arrows.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/render/TextureCache.h"
#include "kit/ORPActions.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "kit/ORPTimer.h"
#include "playarea/PlayArea_1.h"

namespace {
// Counts inside the face or arm layer that addInjury puts the image in, not among the room's own
// children, so it does not compete with the values below.
constexpr int kInjuryZ = 100;
// The open board stacks by these values: dim 601, blank board 602, icons and ticks 605, then the
// close button and the sparkles at 700. Keep that order, or the blank board would cover its own
// rows. Celebration bursts at 500 stay under all of it.
constexpr int kDimZ = 601;
constexpr int kBlankZ = 602;
constexpr int kBoardItemZ = 605;
constexpr int kCloseZ = 700;
constexpr int kSparkleZ = 700;
constexpr int kCelebrationZ = 500;
constexpr float kOffScreen = 10000;
// How long Zoom_Open stays set after the close button. It must outlast the closing animations, the
// longest of which ends after 0.8 s, or the board could be opened again while still going away.
constexpr float kBoardLockSeconds = 2.0f;
// The tools' arrow: back to its start upright, then a quarter turn less on its way.
constexpr float kArrowBackSeconds = 0.1f, kArrowPointSeconds = 0.5f, kArrowPause = 0.5f;
constexpr float kArrowPointAngle = 270;

// Design units. Injury_Create copies the table into Face_Spot with std::copy, which checks no
// bounds, so a longer table needs a larger member too.
const std::array<engine::Point, 9> kFaceSpots = {{{368, 591},
                                                  {328, 563},
                                                  {416, 512},
                                                  {268, 511},
                                                  {296, 479},
                                                  {393, 479},
                                                  {325, 521},
                                                  {417, 593},
                                                  {359, 544}}};
// Design units again, copied unchecked into Face_Scar_Spot; Scar_Pick then holds indices into that
// copy.
const std::array<engine::Point, 6> kFaceScarSpots = {
    {{393, 595}, {417, 494}, {317, 587}, {287, 498}, {380, 522}, {329, 545}}};
// The arm's three pimples, by a draw of five.
const std::array<std::array<engine::Point, 3>, 5> kArmPimpleSets = {{
    {{{456, 368}, {493, 349}, {241, 356}}},
    {{{493, 349}, {241, 356}, {282, 333}}},
    {{{493, 349}, {336, 351}, {282, 333}}},
    {{{456, 368}, {241, 356}, {282, 333}}},
    {{{456, 368}, {336, 351}, {282, 333}}},
}};
// The arm's two scars, by a draw of three.
const std::array<std::array<engine::Point, 2>, 3> kArmScarSets = {{
    {{{312, 338}, {471, 353}}},
    {{{260, 342}, {471, 353}}},
    {{{260, 342}, {312, 338}}},
}};
// Degrees, indexed like Cut_Injury: face scars first, the arm's after them. The table needs at
// least as many entries as Cut_Injury has.
constexpr std::array<float, 5> kScarTurns = {15, -15, 15, -25, 25};

// Where one treatment's icon and tick stand on the open board, in design units.
struct BoardRow {
    engine::Point icon, tick;
};
// Row i belongs to Injury_Complete[i] and to the picture tool_(i+1).png, so reordering the rows
// moves pictures but must not be used to renumber treatments. The first six rows form the left
// column, the others the right one, with the tick left of its icon.
constexpr std::array<BoardRow, kTreatmentCount> kBoardRows = {{
    {{277, 735}, {182, 736}},
    {{279, 657}, {182, 648}},
    {{277, 547}, {182, 548}},
    {{261, 455}, {182, 446}},
    {{261, 367}, {182, 359}},
    {{275, 271}, {182, 275}},
    {{517, 734}, {425, 737}},
    {{533, 634}, {421, 644}},
    {{528, 533}, {425, 546}},
    {{522, 441}, {428, 460}},
    {{530, 348}, {421, 365}},
    {{524, 281}, {425, 283}},
}};

const std::array<engine::Point, 6> kCelebrationSpots = {
    {{200, 823}, {250, 500}, {200, 200}, {600, 850}, {580, 512}, {635, 180}}};

// Appreciation_Sound draws with a mask of 3, so this list must keep exactly four entries unless
// that draw changes as well.
const char* const kAppreciation[] = {"Phenomenal.m4a", "Right on.m4a", "Wow.m4a",
                                     "you are so kind.m4a"};
// The draw takes its range from the array's size, so lines can be added or removed here without
// touching All_Injury_Complete.
const char* const kThankYou[] = {"doctor can i go home.m4a",  "i am happy to be ok.m4a",
                                 "i think i should be.m4a",   "wow i am going home.m4a",
                                 "i feel better now.m4a",     "you did a good job doctor.m4a",
                                 "you made me well again.m4a"};

// The remainder gives 0 to n - 1: a random 23 with n = 9 gives 5. n must not be zero, as it is the
// divisor.
uint32_t drawBelow(std::size_t n) {
    return engine::Random::instance().next() % static_cast<uint32_t>(n);
}

// Different indices below n, each drawn as (random mod n) and drawn again while it is one
// already chosen; every draw is logged.
template <std::size_t N>
void pickDifferent(std::array<int, N>& picks, std::size_t n) {
    // The search covers just the picks before the current one, so the first draw is accepted at
    // once. Draws of 4, 4, 7 give the picks 4 and 7 and log three numbers. n must be at least N;
    // with fewer values than picks the inner loop would never end.
    for (auto chosen = picks.begin(); chosen != picks.end(); ++chosen) {
        do {
            *chosen = static_cast<int>(drawBelow(n));
            engine::log("random %d", *chosen);
        } while (std::find(picks.begin(), chosen, *chosen) != chosen);
    }
}

// Takes a design position, converts it and hangs the image in the given layer, so the spot moves
// with that layer. Scale and turn are left to the caller.
ORPImage* addInjury(engine::Node* layer, const char* file, engine::Point designAt) {
    const engine::Point at = PlayArea_1::design(designAt.x, designAt.y);
    ORPImage* image = ORPImage::imageAdd(file);
    image->applyPosition(at.x, at.y);
    layer->addChild(image, kInjuryZ);
    return image;
}

// The delay comes first in the sequence, so the node keeps its present visibility until the time
// is up.
engine::Sequence* showAfter(float seconds) {
    return ORPSequence::applySequence(ORPDelayTime::applyDelayTime(seconds), ORPShow::create());
}

engine::Sequence* hideAfter(float seconds) {
    return ORPSequence::applySequence(ORPDelayTime::applyDelayTime(seconds), ORPHide::create());
}

// The board's wobble: relative turns that end where they started.
engine::Sequence* wobble(float stepSeconds) {
    // Three steps, so a step of 0.2 s makes a wobble of 0.6 s. The turns 5, -5 and 0 add up to
    // nothing, which keeps a popup from ending up tilted.
    return ORPSequence::applySequence(ORPRotateTo::applyRotate(stepSeconds, 5),
                                      ORPRotateTo::applyRotate(stepSeconds, -5),
                                      ORPRotateTo::applyRotate(stepSeconds, 0));
}

}  // namespace

// ---- the complaints ----

void PlayArea_1::Injury_Create() {
    const float k = PlayArea_1::fitAverage();
    std::copy(kFaceSpots.begin(), kFaceSpots.end(), Face_Spot.begin());
    std::copy(kFaceScarSpots.begin(), kFaceScarSpots.end(), Face_Scar_Spot.begin());
    // Different picks mean that no two face pimples land on the same spot.
    pickDifferent(Pimple_Pick, Face_Spot.size());
    // The arm draws a whole ready-made set instead of single spots; the spots within a set already
    // differ, so no redraw is needed.
    const auto& armPimples = kArmPimpleSets[drawBelow(kArmPimpleSets.size())];
    std::copy(armPimples.begin(), armPimples.end(), Hand_Pimple_Spot.begin());
    // Pimple is filled with the face's images first and the arm's straight after them.
    // Allergy_Sprayed shares this numbering, so the two arrays must keep the same order.
    for (std::size_t i = 0; i < Pimple_Pick.size(); ++i)
        Pimple[i] = addInjury(Face_Layer, "Pimpal.png", Face_Spot[Pimple_Pick[i]]);
    // The arm's images start at index Pimple_Pick.size(), so Pimple must have room for both groups
    // together.
    for (std::size_t i = 0; i < Hand_Pimple_Spot.size(); ++i)
        Pimple[Pimple_Pick.size() + i] = addInjury(Hand_Layer, "Pimpal.png", Hand_Pimple_Spot[i]);
    for (std::size_t i = 0; i < Pimple.size(); ++i) {
        Pimple[i]->applyScale(k);
        Allergy_Sprayed[i] = 0;
    }

    // The scars follow the same scheme: different picks for the face, one ready-made pair for the
    // arm, and one array holding face before arm.
    pickDifferent(Scar_Pick, Face_Scar_Spot.size());
    const auto& armScars = kArmScarSets[drawBelow(kArmScarSets.size())];
    std::copy(armScars.begin(), armScars.end(), Hand_Scar_Spot.begin());
    for (std::size_t i = 0; i < Scar_Pick.size(); ++i)
        Cut_Injury[i] = addInjury(Face_Layer, "injury.png", Face_Scar_Spot[Scar_Pick[i]]);
    for (std::size_t i = 0; i < Hand_Scar_Spot.size(); ++i)
        Cut_Injury[Scar_Pick.size() + i] = addInjury(Hand_Layer, "injury.png", Hand_Scar_Spot[i]);
    // The turn goes with the index, not with the spot: Cut_Injury[3] is turned by -25 wherever it
    // was placed.
    for (std::size_t i = 0; i < Cut_Injury.size(); ++i) {
        PlayArea_1::applyFit(Cut_Injury[i]);
        Cut_Injury[i]->applyRotation(kScarTurns[i]);
    }
}

// ---- the injury board ----

void PlayArea_1::InjuryBoard_Create() {
    const engine::Point boardAt = PlayArea_1::design(620, 730);
    Board = ORPButtonImage::imageAdd("small-bord.png", "small-bord.png", this,
                                     &PlayArea_1::InjuryBoard_Show);
    // Starts at nothing so that the bounce below can grow the button to its fitted size in 0.3 s.
    Board->applyScale(0);
    Board_Menu = ORPButton::btnAdd(Board, this, boardAt.x, boardAt.y);
    Board->stopAllActions();
    Board->applyAction(ORPEaseBounceOut::applyEaseBounceOut(
        ORPScaleTo::applyScale(0.3f, PlayArea_1::fitX(), PlayArea_1::fitY())));
    const float k = PlayArea_1::fitAverage();
    const engine::Point parked = PlayArea_1::design(kOffScreen, kOffScreen);
    for (int i = 0; i < kTreatmentCount; ++i) {
        Board_Tick[i] = ORPImage::imageAdd("right_tick.png");
        // Picture numbers start at 1 while the index starts at 0: index 9 loads tool_10.png.
        Board_Icon[i] = ORPImage::imageAdd(engine::formatText("tool_%d.png", i + 1));
        for (ORPImage* item : {Board_Tick[i], Board_Icon[i]}) {
            item->applyPosition(parked.x, parked.y);
            item->applyScale(k);
            item->applyHidden(true);
            addChild(item, kBoardItemZ);
        }
    }
    // Icons and ticks get their final places once, here, and stay hidden. Opening and closing the
    // board later only shows, pulses and hides them.
    for (int i = 0; i < kTreatmentCount; ++i) {
        const engine::Point icon = PlayArea_1::design(kBoardRows[i].icon.x, kBoardRows[i].icon.y);
        const engine::Point tick = PlayArea_1::design(kBoardRows[i].tick.x, kBoardRows[i].tick.y);
        Board_Icon[i]->applyPosition(icon.x, icon.y);
        Board_Tick[i]->applyPosition(tick.x, tick.y);
    }
}

// Refused while a tool that needs the whole scene is in use, a zoom view or the board itself
// is open, or the help runs (it holds the thermometer's flag).
bool PlayArea_1::boardRefused() const {
    // A single non-zero flag refuses the board. Zoom_Open is also set by the board itself, so a
    // second tap is refused while it is open and until InjuryBoard_Hide clears the flag.
    return Zoom_Open != 0 || Design_Menu_Open != 0 || Music_Flag != 0 || Toy_Flag != 0 ||
           Dropper_Flag != 0 || Thermometer_Flag != 0 || Syrup_Flag != 0 || Cream_Flag != 0 ||
           Toothpaste_Flag != 0 || Nailcutter_Flag != 0 || Injection_Flag != 0 || Shake_Flag != 0 ||
           Oxygen_Flag != 0;
}

// Builds the dim, the blank board and the close button, lets the last two pop up, then starts
// InjuryBoard_Update to tick the rows. bg_menu takes it all away again and InjuryBoard_Hide ends
// the lock.
void PlayArea_1::InjuryBoard_Show(engine::Ref*) {
    if (boardRefused()) return;
    ORPSound::playEffect("Button.m4a");
    // The board may have been closed before the update reached its last row, so the count starts
    // again from the first.
    Board_Update_Index = 0;
    // The value 1 matters: bg_menu closes the board only while Zoom_Open is exactly 1.
    Zoom_Open = 1;
    ORPSound::playEffect("injury_board_pop up.m4a");
    const engine::Point centre = PlayArea_1::design(384, 512);
    Rename_Member(Board_Dim_Button,
                  ORPButtonImage::imageAdd("black-background.png", "black-background.png", this,
                                           &PlayArea_1::Board_BG),
                  "Board_Dim_Button");
    PlayArea_1::applyFit(Board_Dim_Button);
    Rename_Member(Board_Dim_Menu, ORPButton::btnAdd(Board_Dim_Button, nullptr, centre.x, centre.y),
                  "Board_Dim_Menu");
    Rename_Member(Board_Blank,
                  ORPButtonImage::imageAdd("board_blank.png", "board_blank.png", this,
                                           &PlayArea_1::Board_BG),
                  "Board_Blank");
    // Scaled to nothing before it joins the scene; the popup loop below grows it, and the close
    // button likewise.
    Board_Blank->applyScale(0);
    Rename_Member(Board_Blank_Menu, ORPButton::btnAdd(Board_Blank, nullptr, centre.x, centre.y),
                  "Board_Blank_Menu");
    Rename_Member(Board_Close_Button,
                  ORPButtonImage::imageAdd("pop_up_close.png", "pop_up_close.png", this,
                                           &PlayArea_1::bg_menu),
                  "Board_Close_Button");
    Board_Close_Button->applyScale(0);
    const engine::Point closeAt = PlayArea_1::design(629, 802);
    Rename_Member(Board_Close_Menu,
                  ORPButton::btnAdd(Board_Close_Button, nullptr, closeAt.x, closeAt.y),
                  "Board_Close_Menu");
    // The containers joining last take touches first: the close button, then the blank board,
    // then the dim, which swallows the rest before any menu of the room sees them.
    addChild(Board_Dim_Menu, kDimZ);
    addChild(Board_Blank_Menu, kBlankZ);
    addChild(Board_Close_Menu, kCloseZ);
    for (engine::Node* popup :
         std::initializer_list<engine::Node*>{Board_Blank, Board_Close_Button}) {
        popup->stopAllActions();
        // Grows for 0.2 s, then wobbles for three steps of 0.2 s, so a popup comes to rest after
        // 0.8 s.
        popup->runAction(ORPSequence::applySequence(
            ORPScaleTo::applyScale(0.2f, PlayArea_1::fitX()), wobble(0.2f)));
    }
    // The icons are children of the room, not of the blank board, so they do not grow with it. The
    // 0.2 s wait shows them when the board has reached full size.
    for (ORPImage* icon : Board_Icon)
        icon->applyAction(showAfter(0.2f));
    ORPTimer::ORPSchedule(this, &PlayArea_1::InjuryBoard_Update);
}

// One treatment per frame: a done one gets its tick after 0.3 s, a pulse and a sparkle.
void PlayArea_1::InjuryBoard_Update(float) {
    const int i = Board_Update_Index;
    // The call after the last row finds the index at the count, resets it and stops the timer, so
    // no row is read past the end.
    if (i >= kTreatmentCount) {
        Board_Update_Index = 0;
        ORPTimer::ORPUnschedule(this, &PlayArea_1::InjuryBoard_Update);
        return;
    }
    // A treatment not yet done still uses up its frame, but shows nothing more than its icon.
    if (Injury_Complete[i]) {
        const float w = PlayArea_1::fitX(), h = PlayArea_1::fitY();
        Board_Tick[i]->applyAction(showAfter(0.3f));
        // The wait matches the tick's, so both start together; with four steps of 0.2 s the pulse
        // ends 1.1 s after this frame, at full size.
        Board_Icon[i]->applyAction(ORPSequence::applySequence(
            ORPDelayTime::applyDelayTime(0.3f), ORPScaleTo::applyScale(0.2f, 0.9f * w, 0.9f * h),
            ORPScaleTo::applyScale(0.2f, w, h), ORPScaleTo::applyScale(0.2f, 0.9f * w, 0.9f * h),
            ORPScaleTo::applyScale(0.2f, w, h)));
        // Created without a parent so that addChild can give it its own level, above the ticks at
        // 605.
        const engine::Point at = Board_Tick[i]->position();
        Rename_Member(Board_Tick_Particle,
                      ORPParticle::particleAdd(nullptr, "Cavitiy_Find_Particals.plist", at.x, at.y),
                      "Board_Tick_Particle");
        PlayArea_1::applyFit(Board_Tick_Particle);
        addChild(Board_Tick_Particle, kSparkleZ);
    }
    Board_Update_Index = i + 1;
}

// The closing runs on fixed times: icons and ticks vanish at 0.6 s, just as the popups finish
// their wobble and start to shrink, the popups are gone at 0.7 s and the dim goes at 0.8 s.
// Changing one delay means checking the others.
void PlayArea_1::bg_menu(engine::Ref*) {
    if (Zoom_Open != 1) return;
    ORPSound::playEffect("Button.m4a");
    ORPSound::playEffect("Button.m4a");
    // Without this, an early close would let the update go on showing ticks and adding sparkles
    // for the remaining rows.
    ORPTimer::ORPUnschedule(this, &PlayArea_1::InjuryBoard_Update);
    for (engine::Node* popup :
         std::initializer_list<engine::Node*>{Board_Blank, Board_Close_Button})
        popup->runAction(ORPSequence::applySequence(ORPDelayTime::applyDelayTime(0.3f),
                                                    wobble(0.1f), ORPScaleTo::applyScale(0.1f, 0)));
    Board_Dim_Menu->applyAction(hideAfter(0.8f));
    for (int i = 0; i < kTreatmentCount; ++i)
        for (ORPImage* item : {Board_Icon[i], Board_Tick[i]}) {
            // Drops any waiting show or running pulse, so that the hide is the one action left on
            // the item.
            item->stopAllActions();
            item->applyAction(hideAfter(0.6f));
        }
    ORPTimer::ORPScheduleOnce(this, &PlayArea_1::InjuryBoard_Hide, kBoardLockSeconds);
}

// The nodes have been hidden by their own actions by now; this just lifts the lock, so that
// boardRefused can let the board open again.
void PlayArea_1::InjuryBoard_Hide(float) {
    Zoom_Open = 0;
}

// The dim backdrop and the board itself take their touches only to keep them from the room.
void PlayArea_1::Board_BG(engine::Ref*) {}

// ---- rewards ----

void PlayArea_1::Appreciation_Sound() {
    ORPSound::playEffect("partical.m4a");
    // The mask gives 0 to 3 and the log shows 1 to 4: a random 6 becomes 2, is logged as 3 and
    // plays "Wow.m4a".
    const int r = static_cast<int>(engine::Random::instance().next() & 3u) + 1;
    ORPSound::playEffect(kAppreciation[r - 1]);
    engine::log("%d", r);
}

// The board button wobbles and swells while a burst goes off over it.
void PlayArea_1::Injury_CompleteParticle(float) {
    const float k = PlayArea_1::fitAverage();
    Board_Menu->stopAllActions();
    // Turn and scale run side by side, three steps of 0.5 s each, so both end together after 1.5 s
    // with the button upright at scale k.
    Board->runAction(
        ORPSpawn::applySpawn(ORPSequence::applySequence(engine::RotateTo::create(0.5f, 10),
                                                        engine::RotateTo::create(0.5f, -20),
                                                        engine::RotateTo::create(0.5f, 0)),
                             ORPSequence::applySequence(ORPScaleTo::applyScale(0.5f, 1.3f * k),
                                                        ORPScaleTo::applyScale(0.5f, 0.9f * k),
                                                        ORPScaleTo::applyScale(0.5f, k))));
    const engine::Point at = Board_Menu->position();
    Rename_Member(Complete_Burst,
                  ORPParticle::particleAdd(nullptr, "injury_complete_particle.plist", at.x, at.y),
                  "Complete_Burst");
    PlayArea_1::applyFit(Complete_Burst);
    addChild(Complete_Burst, kSparkleZ);
}

// Drops textures that nothing uses before loading the bursts, then sets one off at each
// celebration spot. No member keeps them; they are reachable only as children of the room.
void PlayArea_1::Particle_Reset(float) {
    engine::TextureCache::instance().removeUnusedTextures();
    for (const engine::Point spot : kCelebrationSpots) {
        const engine::Point at = PlayArea_1::design(spot.x, spot.y);
        ORPParticle* particle =
            ORPParticle::particleAdd(nullptr, "Complete_Particle_Middle.plist", at.x, at.y);
        PlayArea_1::applyFit(particle);
        addChild(particle, kCelebrationZ);
    }
}

// Once everything is healed the patient says one thank-you line, and never again.
void PlayArea_1::All_Injury_Complete(float) {
    // Meant to be called repeatedly by a timer: one treatment still open makes it return with the
    // timer running, and the first call that finds them all done speaks and stops the timer.
    if (!std::all_of(Injury_Complete.begin(), Injury_Complete.end(),
                     [](bool done) { return done; }))
        return;
    ORPSound::playEffect(kThankYou[drawBelow(std::size(kThankYou))]);
    ORPTimer::ORPUnschedule(this, &PlayArea_1::All_Injury_Complete);
}

// ---- the help's arrows ----

// The help shows the thermometer going to the mouth, then points at the syrup, whose own
// demonstration ends the help.
void PlayArea_1::Indication_Show(float) {
    // Two sequences run side by side and are matched by their times alone, so a changed duration
    // in one needs the same care in the other.
    const engine::Point mouth = PlayArea_1::design(475, 489);
    const engine::Point iconHome = PlayArea_1::design(136, 74 + Y_Offset);
    Thermometer_Icon->applyAction(hideAfter(1.3f));
    // The demonstration copy appears at 1.3 s, the moment the icon hides, so the icon seems to
    // travel itself. It reaches the mouth at 2.3 s, waits until 3.3 s and is back at 4.3 s, when
    // Help_Hide_Themometer is called.
    Thermometer_Help->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(1.3f), ORPShow::create(),
        ORPMoveTo::applyMove(1.0f, mouth.x, mouth.y), ORPDelayTime::applyDelayTime(1.0f),
        ORPMoveTo::applyMove(1.0f, iconHome.x, iconHome.y),
        ORPCallFunc::create(this, &PlayArea_1::Help_Hide_Themometer)));

    const float w = PlayArea_1::fitX(), h = PlayArea_1::fitY();
    const engine::Point icon = Thermometer_Icon->position();
    const engine::Point aboveIcon{icon.x, icon.y + 100 * h};
    const engine::Point besideLips = Lips->position() - engine::Point{100 * w, 0};
    const engine::Point bottle = Syrup_Bottle->position();
    // Higher than the bobbing range by the panel offset, so the first bob also brings the arrow
    // down to its place; with an offset of 0 it starts exactly at the upper point.
    const engine::Point start{bottle.x, bottle.y + (160 + static_cast<float>(Y_Offset)) * h};
    const engine::Point high{bottle.x, bottle.y + 160 * h};
    const engine::Point low{bottle.x, bottle.y + 150 * h};
    // Builds a new action at each call, because the sequence below needs two separate runs. One
    // run is two rounds of 1 s, so 2 s.
    auto bob = [high, low] {
        return ORPRepeat::applyRepeat(
            ORPSequence::applySequence(ORPMoveTo::applyMove(0.5f, high.x, high.y),
                                       ORPMoveTo::applyMove(0.5f, low.x, low.y)),
            2);
    };
    Hint_Arrow->applyPosition(aboveIcon.x, aboveIcon.y);
    // The arrow reaches the lips and hides at 1.2 s, just before the thermometer sets off. It
    // stays away until 5.5 s, after the thermometer is home at 4.3 s, then bobs over the bottle.
    // Help_Syrup starts between the two bobs, at 7.5 s, and the arrow hides at 9.5 s.
    Hint_Arrow->applyAction(ORPSequence::applySequence(
        ORPDelayTime::applyDelayTime(0.5f),
        ORPSpawn::applySpawn(engine::RotateTo::create(0.2f, 0),
                             ORPMoveTo::applyMove(0.2f, aboveIcon.x, aboveIcon.y)),
        ORPSpawn::applySpawn(engine::RotateTo::create(0.5f, 270),
                             ORPMoveTo::applyMove(0.5f, besideLips.x, besideLips.y)),
        ORPHide::create(), ORPDelayTime::applyDelayTime(4.3f), engine::RotateTo::create(0, 0),
        ORPMoveTo::applyMove(0, start.x, start.y), ORPShow::create(), bob(),
        engine::CallFunction::create([this] { Help_Syrup(0); }), bob(), ORPHide::create()));
}

// Deals with the tools' arrow alone; the help's Hint_Arrow runs on. The repeating move must be
// stopped before parking, or it would carry the arrow back. The arrow is moved away, not hidden,
// so pointToolArrow needs only to place it again.
void PlayArea_1::Indication_Hide() {
    Hint_Arrow_2->stopAllActions();
    const engine::Point parked = PlayArea_1::design(kOffScreen, kOffScreen);
    Hint_Arrow_2->applyPosition(parked.x, parked.y);
    Hint_Arrow_2->applyRotation(0);
}

// From one point to the other and back, pointing the way, until Indication_Hide.
void PlayArea_1::pointToolArrow(engine::Point from, engine::Point to) {
    // Both points are already in fitted screen coordinates, not design units, and are used as
    // given. Stopping first keeps a second call from running two loops on the same arrow.
    Hint_Arrow_2->stopAllActions();
    Hint_Arrow_2->setPosition(from);
    // One round takes 1.1 s: 0.1 s back, 0.5 s across and 0.5 s of rest at the target. In the
    // first round the way back covers no distance, as the arrow has just been put at its start.
    Hint_Arrow_2->applyAction(ORPRepeatForever::applyRepeatForever(ORPSequence::applySequence(
        ORPSpawn::applySpawn(engine::RotateTo::create(kArrowBackSeconds, 0),
                             ORPMoveTo::applyMove(kArrowBackSeconds, from.x, from.y)),
        ORPSpawn::applySpawn(engine::RotateTo::create(kArrowPointSeconds, kArrowPointAngle),
                             ORPMoveTo::applyMove(kArrowPointSeconds, to.x, to.y)),
        ORPDelayTime::applyDelayTime(kArrowPause))));
}
