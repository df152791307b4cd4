#pragma once
// What the platform's back key does on each of the six screens, in one table: on the splash
// and home screens it only tells the host (and the home screen silences its effects first);
// everywhere else it silences the effects and goes back one step: the level screen to home,
// story, play area and paint view to the level screen, always without a transition. A
// screen's keyBackClicked() calls BackKey with its own kind.
//
// The two destinations are scene factories the application registers once the screens
// exist (setBackKeyScenes), so this table does not depend on the screens' classes.

#include "engine/scene/Scene.h"

enum class BackKeyScreen { Splash, Home, LevelScreen, Story, PlayArea, PaintView };

using ScreenSceneFactory = engine::Scene* (*)();

void setBackKeyScenes(ScreenSceneFactory home, ScreenSceneFactory levelScreen);  // null: none yet
void BackKey(BackKeyScreen screen);  // what the back key does on that screen
