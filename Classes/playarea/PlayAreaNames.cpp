// The room's nodes named after the members that hold them. Scripts and tests find a node by
// its name, since the injuries sit where the random draws put them and the tools snap to
// them. Members made again while the room runs hand their name on where they are made.

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "kit/ORPButton.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPLayer.h"
#include "kit/MaskNode.h"
#include "kit/MemberNames.h"
#include "kit/ORPParticle.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"

void PlayArea_1::Name_Nodes() {
    // scene and settings
    NAME_MEMBERS(Black_Part, Line_Layer_1, Line_Layer_2, Big_Line, Background, Front_Part, Plaster_Dim, Setting_Button, Setting_Menu, Sound_Button, Sound_Menu, Level_Button, Level_Menu, Home_Button, Home_Menu, Frog, Frog_Eyebrow, Stethoscope_Stand, Complete_Particle, Toy_Panel, Toy_Page, Toy_Thumb, Toy_Big, Toy_Close_Button, Toy_Close_Menu);
    // patient
    NAME_MEMBERS(Body_Layer, Hair_Back_Layer, Head_Layer, Face_Layer, Leg_Layer, Hand_Layer, Ear_L_Shadow, Ear_R_Shadow, Face_Shadow, Hair_Back_Hair, Body, Hair_Back, Hair_Top_Shadow, Ear_L, Ear_R, Face, Lips, Nose, White_Part_L, White_Part_R, Eye_Injury_L, Eye_Injury_R, Eyeball_L, Eyeball_R, Eye_Ani_L, Eye_Ani_R, Fever_Mark, Hair_Top, Leg, Hand);
    // injuries and board
    NAME_MEMBERS(Pimple, Cut_Injury, Board, Board_Menu, Board_Icon, Board_Tick);
    // panel (Tool_Button only holds the icons again, so it names nothing)
    NAME_MEMBERS(Tool_Page, Panel_Bg, Thermometer_Help, Hint_Arrow, Hint_Arrow_2, Skip_Button, Skip_Menu, Skip_Label, Thermometer_Icon, Syrup_Bottle, Syrup_Cap, Spray_Icon, Cream_Icon, Dropper_Icon, Brush_Icon, Nailcutter_Icon, Injection_Icon, Icebag_Icon, Xray_Icon, Radio_Icon, Toys_Icon, Paint_Icon, Scrolling_View);
    // thermometer, stethoscope, syrup
    NAME_MEMBERS(Thermometer_Use, Thermometer_Target, Thermometer_Probe, Thermometer_Measure, Thermometer_Red_Line, Thermometer_Red_Part, Stethoscope_Use, Stethoscope_Target, Stethoscope_Probe, Heart_Blue, Stethoscope_Hit_Area, Heart_Progress, Syrup_Spoon, Syrup_Spoon_Icon, Syrup_Pour, Syrup_Mouth_Drop, Syrup_Mouth_Target);
    // plaster design menu
    NAME_MEMBERS(Color_Menu, Eraser_Button, Scissor_Button, Correct_Button, Belt_Design, Plaster_Belt, Plaster_Board_Bg);
    // injection and eye dropper
    NAME_MEMBERS(Injection_Part, Injection_Probe, Injection_Push_Area, Injection_Mark, Injection_Indication, Drop, Dropper_Use, Dropper_Probe, Dropper_Shadow);
    // cream, spray and oxygen
    NAME_MEMBERS(Cream_Blob, Cream_Probe, Cream_Tube, Spray_Particle, Spray_Probe, Oxygen_Machine, Oxygen_Mask, Oxygen_Mask_Use, Oxygen_Particle);
    // music and toys
    NAME_MEMBERS(Music_Bulb, Music_Bg, Music_Sparkle, Music_Particle);
    // toothbrush and nail cutter
    NAME_MEMBERS(Toothpaste_Zoom, Teeth_Dirty, Brush_Bubbles, Big_Brush, Brush_Progress,
                 Teeth_Area, Nail_Zoom, Nail_Hand, Nailcutter_Use, Cut_Nail, Nail_Hit_Area,
                 Nailcutter_Probe, Nail_Target);
    // X-ray and ice bag
    NAME_MEMBERS(Xray_Frame, Xray_Glass, Xray_Window, Xray_Bone, Xray_Cover, Fracture_Target,
                 Icebag_Use, Icebag_Target, Icebag_Probe, Fever_Particle);
    // plaster belt (the design board's own nodes are named where the board is built)
    NAME_MEMBERS(Belt_Panel_Back, Belt_Panel, Design_Brush, Color_Bottle, Scissor,
                 Star_Particle);
}

#undef NAME_MEMBERS
