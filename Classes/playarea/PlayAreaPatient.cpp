// The patient: a rig of part images on six layers, so the face can move and single parts can
// swap frames; the four patients share it and differ in file names and a few positions.
#include <string>
#include <utility>
#include <vector>

#include "GameState.h"
#include "engine/base/Trace.h"
#include "kit/ORPArray.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/ORPString.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr float kOffScreen = 10000;
constexpr engine::Point kFeverMarkAt{343, 615};
constexpr engine::Point kFrontPartAt{339, 170};
constexpr engine::Point kPanelBgAt{385, 61};
// Runs up to frame 10 and back, so the sequence ends on the frame it began with and can repeat
// without a jump.
constexpr int kBlinkFrames[] = {5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5};

// One patient's layout; the parts every patient shares are placed apart.
struct Layout {
    engine::Point body, face, faceShadow, earL, earR, earLShadow, earRShadow, hairTop,
        hairTopShadow, hand;
};
// Row p - 1 belongs to patient p. Rows 1, 3 and 4 agree in body, face, ears and their shadows and
// differ only in the top hair, its shadow and the hand; row 2 has its own value for every part.
constexpr Layout kLayout[4] = {
    {{386, 358},
     {345, 577},
     {351, 568},
     {215, 552},
     {478, 557},
     {208, 552},
     {482, 553},
     {343, 641},
     {342, 654},
     {287, 358}},
    {{398, 370},
     {347, 585},
     {351, 578},
     {222, 552},
     {470, 557},
     {212, 552},
     {478, 553},
     {344, 629},
     {343, 640},
     {298, 372}},
    {{386, 358},
     {345, 577},
     {351, 568},
     {215, 552},
     {478, 557},
     {208, 552},
     {482, 553},
     {335, 695},
     {340, 709},
     {295, 388}},
    {{386, 358},
     {345, 577},
     {351, 568},
     {215, 552},
     {478, 557},
     {208, 552},
     {482, 553},
     {347, 614},
     {343, 619},
     {279, 368}},
};

// The patient's number in place of the "%d" of a file name pattern.
std::string withPatient(std::string pattern, int patient) {
    // Replaces the first "%d" only; a pattern without one comes back unchanged. With patient 2,
    // "Char_%d_Face_shedow.png" becomes "Char_2_Face_shedow.png".
    const size_t at = pattern.find("%d");
    if (at != std::string::npos) pattern.replace(at, 2, std::to_string(patient));
    return pattern;
}

// Creates the image off-screen, so a part stays out of view until place() gives it a position.
ORPImage* part(engine::Node* layer, const std::string& file) {
    ORPImage* image = ORPImage::imageAdd(layer, file, kOffScreen, kOffScreen);
    PlayArea_1::applyFit(image);
    return image;
}

// Takes design units and hands window points to the image; the layout tables must therefore stay
// in design units.
void place(ORPImage* image, engine::Point designAt) {
    const engine::Point at = PlayArea_1::design(designAt.x, designAt.y);
    image->applyPosition(at.x, at.y);
}

// Goes through partPicture, so the list belongs to the patient selected at this moment and would
// have to be rebuilt for another one.
std::vector<std::string> blinkFrames(const char* side) {
    std::vector<std::string> names;
    for (int frame : kBlinkFrames)
        names.push_back(PlayArea_1::partPicture(side, frame));
    return names;
}
}  // namespace

// For patient 1, the part "eye_ani_L" and frame 5 give "char1_eye_ani_L_5.png".
std::string PlayArea_1::partPicture(const char* part, int frame) {
    return engine::formatText("char%d_%s_%d.png", Character_Selected, part, frame);
}

// The first name creates the array and the later ones are appended. An empty list of names
// therefore returns null, not an empty array.
ORPArray* PlayArea_1::frameNames(const std::vector<std::string>& names) {
    ORPArray* list = nullptr;
    for (const std::string& name : names) {
        // Passing the name as an argument to "%s" keeps a percent sign in it from being read as a
        // format.
        ORPString* text = ORPString::stringWithFormat("%s", name.c_str());
        if (list) {
            list->setObject(text);
        } else {
            list = ORPArray::setObjects(text);
        }
    }
    return list;
}

// Must run before Character_Position, which moves these parts, and before Panel_Create, which
// reads the pages. No z order is given, so the order within a layer matters: shadows come before
// the ears and the face, and the white parts before the eyeballs.
void PlayArea_1::Character_Create() {
    const int p = Character_Selected;
    auto named = [p](std::string pattern) { return withPatient(std::move(pattern), p); };
    Ear_L_Shadow = part(Head_Layer, named("Char_%d_Left_Ear_shedow.png"));
    Ear_R_Shadow = part(Head_Layer, named("Char_%d_Right_shedow.png"));
    Face_Shadow = part(Head_Layer, named("Char_%d_Face_shedow.png"));
    // The name is fixed to patient 1 because Character_Position brings the back hair on-screen for
    // that patient alone.
    Hair_Back_Hair = part(Hair_Back_Layer, "Char_1_Hair_Hair-Back.png");
    Body = part(Body_Layer, named("char_%d_body.png"));
    Hair_Back = part(Hair_Back_Layer, "Char_1_Hair-Back.png");
    Hair_Top_Shadow = part(Face_Layer, named("Char_%d_Hair Top_shedow.png"));
    Ear_L = part(Head_Layer, named("char%d_ear_L.png"));
    Ear_R = part(Head_Layer, named("char%d_ear_R.png"));
    Face = part(Head_Layer, named("char%d_face.png"));
    Lips = part(Face_Layer, named("char%d_lips_14.png"));
    Nose = part(Face_Layer, named("char%d_nose.png"));
    White_Part_L = part(Face_Layer, named("char%d_white_part_L.png"));
    White_Part_R = part(Face_Layer, named("char%d_white_part_R.png"));
    Eye_Injury_L = part(Face_Layer, "Dropper_Injury_Left.png");
    Eye_Injury_R = part(Face_Layer, "Dropper_Injury_Right.png");
    // The eyeballs keep their round shape on any window.
    Eyeball_L = part(Face_Layer, named("char%d_eyeball_L.png"));
    Eyeball_L->applyScale(fitAverage());
    Eyeball_R = part(Face_Layer, named("char%d_eyeball_R.png"));
    Eyeball_R->applyScale(fitAverage());
    Eye_Ani_L = part(Face_Layer, named("char%d_eye_ani_L_1.png"));
    Eye_Ani_R = part(Face_Layer, named("char%d_eye_ani_R_1.png"));
    Fever_Mark = part(Face_Layer, "Red_Injury_Temprature.png");
    // Placed here and not in Character_Position, since the point is the same for every patient;
    // the front part and the panel background below are handled likewise.
    place(Fever_Mark, kFeverMarkAt);
    Hair_Top = part(Face_Layer, named("Char_%d_Hair Top.png"));
    Leg = part(Leg_Layer, named("char_%d_leg.png"));
    Hand = part(Hand_Layer, named("char_%d_hand.png"));

    Front_Part = part(this, "Playarea_Front-Part.png");
    place(Front_Part, kFrontPartAt);
    Panel_Bg = part(this, "Penal.png");
    place(Panel_Bg, kPanelBgAt);

    // The pager attaches the pages; until then the room holds them.
    for (engine::RefPtr<ORPLayer>& page : Tool_Page) {
        page = ORPLayer::layerAdd(nullptr);
        page->setContentSize(Win_Size);
    }

    // Both lists are filled before fun_eyeResume starts the blink.
    Blink_Frames_L = blinkFrames("eye_ani_L");
    Blink_Frames_R = blinkFrames("eye_ani_R");
    fun_eyeResume();  // the blink, from the first frame on
}

// Works in two passes: first every part is placed, then the positions are read back as homes.
void PlayArea_1::Character_Position() {
    const int p = Character_Selected;
    // Any number outside 1 to 3 takes the last row, so the index stays within the table: patient 2
    // gives index 1, patient 4 gives index 3.
    const Layout& layout = kLayout[(p >= 1 && p <= 3) ? p - 1 : 3];
    place(Leg, {367, 270});
    place(Body, layout.body);
    place(Face, layout.face);
    place(Face_Shadow, layout.faceShadow);
    place(Nose, {351, 520});
    place(Lips, {350, 492});
    place(White_Part_L, {278, 557});
    place(White_Part_R, {407, 558});
    place(Eye_Ani_L, {284, 559});
    place(Eye_Ani_R, {404, 560});
    place(Eyeball_L, {284, 555});
    place(Eyeball_R, {403, 555});
    place(Ear_L, layout.earL);
    place(Ear_R, layout.earR);
    place(Ear_L_Shadow, layout.earLShadow);
    place(Ear_R_Shadow, layout.earRShadow);
    place(Hair_Top, layout.hairTop);
    place(Hair_Top_Shadow, layout.hairTopShadow);
    if (p == 1) {  // only patient 1 wears the back hair; the others keep it off-screen
        place(Hair_Back, {352, 488});
        place(Hair_Back_Hair, {344, 505});
    }
    place(Hand, layout.hand);
    place(Eye_Injury_L, {280, 550});
    place(Eye_Injury_R, {405, 550});

    // The homes are window points relative to each part's own layer. Read before the placing
    // above, they would hold the off-screen parking point.
    Ear_L_Home = Ear_L->fetchPosition();
    Ear_R_Home = Ear_R->fetchPosition();
    Ear_L_Shadow_Home = Ear_L_Shadow->fetchPosition();
    Ear_R_Shadow_Home = Ear_R_Shadow->fetchPosition();
    Face_Home = Face->fetchPosition();
    White_Part_L_Home = White_Part_L->fetchPosition();
    White_Part_R_Home = White_Part_R->fetchPosition();
    Eyeball_L_Home = Eyeball_L->fetchPosition();
    Eyeball_R_Home = Eyeball_R->fetchPosition();
    Eye_Ani_L_Home = Eye_Ani_L->fetchPosition();
    Eye_Ani_R_Home = Eye_Ani_R->fetchPosition();
    Nose_Home = Nose->fetchPosition();
    Lips_Home = Lips->fetchPosition();
    Hair_Top_Home = Hair_Top->fetchPosition();
    Hair_Top_Shadow_Home = Hair_Top_Shadow->fetchPosition();
    // The layer's own position, not a part's, so a move of the whole face can be undone as well.
    Face_Layer_Home = Face_Layer->fetchPosition();
}
