/*
 * Defines the shared variables with their starting values and a reset that writes the same values
 * again, so a default changed in one place must change in the other.
 */
#include "GameState.h"

#include "ScaleMyView.h"

int Character_Selected = 4;
int sound_flag = 1;
int Which_Page = 1;
std::array<bool, kTreatmentCount> Injury_Complete{};
PageScrollLayer* Scrolling_View = nullptr;
unsigned int BG_Line_Sound = 0;
float getposX = 0;
float getposY = 0;
int checkwinsize = 100;
int I5_Height = 0;
engine::Size s{0, 0};

void resetGameState() {
    Character_Selected = 4;
    sound_flag = 1;
    Which_Page = 1;
    Injury_Complete.fill(false);
    // Only forgets the panel; nothing is destroyed here.
    Scrolling_View = nullptr;
    BG_Line_Sound = 0;
    getposX = 0;
    getposY = 0;
    checkwinsize = 100;
    I5_Height = 0;
    s = {0, 0};
    ViewScale::reset();
}
