#pragma once
// Where a child's fingers go on each of the game's screens: what can be pressed or taken,
// and where each tool is brought to do its work, found from the screen's members wherever
// the room's random draws put them.

#include "MonkeyGameGuide.h"

class HelloWorld;
class LevelScreen;
class PaintView;
class PlayArea_1;

MonkeyAims homeAims(const HelloWorld& home);
MonkeyAims levelAims(const LevelScreen& level);
MonkeyAims roomAims(const PlayArea_1& room);
MonkeyAims paintAims(const PaintView& view);
