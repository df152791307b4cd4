#include "MonkeyGameAims.h"

#include <initializer_list>

#include "GameState.h"
#include "NodeLookup.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "paint/PaintView.h"
#include "playarea/PlayArea_1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"

namespace {

constexpr int kToyStripOpen = 10;
// Inside the fracture's box, where the X-ray finds it (design units).
constexpr DesignPoint kFractureSpot{430, 350};

// A node in a tree that is on the screen.
bool placed(const engine::Node* node) {
    return node && node->parent();
}

class Aims {
public:
    // What can be pressed: shown nodes only.
    void spot(const engine::Node* node) {
        if (placed(node) && isShown(*node)) aims_.spots.push_back(designCentreOf(*node));
    }
    void spots(std::initializer_list<const engine::Node*> nodes) {
        for (const engine::Node* node : nodes)
            spot(node);
    }
    template <class Nodes>
    void spotEach(const Nodes& nodes) {
        for (const engine::Node* node : nodes)
            spot(node);
    }
    // A tool to where it works; the target may be a hidden probe's target, and the tool's
    // tip meets it at an offset from the finger (design units).
    void path(const engine::Node* tool, const engine::Node* target, double dx = 0, double dy = 0) {
        if (!placed(tool) || !placed(target) || !isShown(*tool)) return;
        const DesignPoint to = designCentreOf(*target);
        aims_.paths.push_back({designCentreOf(*tool), {to.x + dx, to.y + dy}});
    }
    void path(const engine::Node* tool, DesignPoint to) {
        if (placed(tool) && isShown(*tool)) aims_.paths.push_back({designCentreOf(*tool), to});
    }
    MonkeyAims take() { return std::move(aims_); }

private:
    static bool isShown(const engine::Node& node) {
        for (const engine::Node* at = &node; at; at = at->parent())
            if (!at->isVisible()) return false;
        return true;
    }
    MonkeyAims aims_;
};

void roomTools(const PlayArea_1& r, Aims& aims) {
    aims.path(r.Thermometer_Icon, r.Thermometer_Target);
    aims.path(r.Stethoscope_Hit_Area[0], r.Stethoscope_Target);
    aims.path(r.Injection_Icon, r.Injection_Mark, 0, -70);
    aims.path(r.Dropper_Icon, r.Dropper_Shadow, 0, -60);
    for (const ORPImage* scar : r.Cut_Injury)
        aims.path(r.Cream_Icon, scar, 70, 0);
    for (const ORPImage* spot : r.Pimple)
        aims.path(r.Spray_Icon, spot, 60, -70);
    aims.path(r.Brush_Icon, r.Lips);
    aims.path(r.Nailcutter_Icon, r.Nail_Target);
    aims.path(r.Icebag_Icon, r.Icebag_Target);
    aims.path(r.Xray_Icon, kFractureSpot);
}

// What a tool that waits wants next: the full spoon to the mouth, the plunger pushed left
// and down, the teeth scrubbed, the blade over a nail, the belt to the fracture, a stroke
// across the belt on the design board.
void roomWaitingTools(const PlayArea_1& r, Aims& aims) {
    if (r.Syrup_Flag == 4) aims.path(r.Syrup_Spoon, r.Syrup_Mouth_Target);
    if (r.Injection_Flag == 2) aims.path(r.Injection_Push_Area, r.Injection_Push_Area, -40, -40);
    if (r.Toothpaste_Flag == 3) aims.path(r.Teeth_Area, r.Teeth_Area, 40, 10);
    if (r.Nailcutter_Flag == 3) {
        for (const ORPImage* nail : r.Nail_Hit_Area)
            aims.path(nail, nail, 40, -100);
    }
    if (r.Plaster_Flag == 1) aims.path(r.Belt_Panel, r.Fracture_Target);
    if (r.Design_View_Open) {
        aims.path(r.Belt_Design, r.Belt_Design, 0, 120);
        aims.spotEach(r.Color_Bottle);
        aims.spots({r.Correct_Button, r.Eraser_Button, r.Scissor_Button, r.Belt_Design});
    }
    if (r.Cream_Flag == 2) aims.spot(r.Cream_Tube);
    if (r.Dropper_Flag >= 2) aims.spot(r.Dropper_Use);
    if (r.Xray_Flag == 2) aims.spot(r.Fracture_Target);
    if (r.Toy_Flag == kToyStripOpen) {
        aims.spot(r.Toy_Close_Button);
        aims.spotEach(r.Toy_Thumb);
    }
    if (r.Zoom_Open == 1) aims.spot(r.Board_Close_Button);
    if (r.Belt_Placed && !r.Belt_Cut) aims.spot(r.Plaster_Belt);
}

}  // namespace

MonkeyAims homeAims(const HelloWorld& home) {
    Aims aims;
    aims.spots({home.playButton(), home.soundButton(), home.moreButton(), home.title()});
    return aims.take();
}

MonkeyAims levelAims(const LevelScreen& level) {
    Aims aims;
    for (int p = 0; p < LevelScreen::kPatientCount; ++p)
        aims.spots({level.partsOf(p).body, level.partsOf(p).face});
    return aims.take();
}

MonkeyAims roomAims(const PlayArea_1& r) {
    Aims aims;
    aims.spotEach(r.Tool_Button);
    aims.spots({r.Syrup_Spoon, r.Stethoscope_Hit_Area[0], r.Frog, r.Oxygen_Mask, r.Board,
                r.Setting_Button, r.Sound_Button, r.Skip_Button});
    roomTools(r, aims);
    roomWaitingTools(r, aims);
    return aims.take();
}

MonkeyAims paintAims(const PaintView& view) {
    Aims aims;
    aims.spots({view.paintButton, view.shapeButton, view.clipArt1Button, view.clipArt2Button,
                view.cleanButton, view.settingsButton, view.backButton, view.body, view.face});
    aims.spotEach(view.brushButtons);
    aims.spotEach(view.shapeButtons);
    aims.spotEach(view.clipArt1Buttons);
    aims.spotEach(view.clipArt2Buttons);
    for (int tag = PaintView::kFirstStampTag; tag < PaintView::kFirstStampTag + view.stampCount;
         ++tag) {
        const engine::Sprite* stamp = view.stampWithTag(tag);
        aims.spot(stamp);
        aims.path(stamp, view.face);
    }
    return aims.take();
}
