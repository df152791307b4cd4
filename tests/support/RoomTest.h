#pragma once
// Test fixture for the treatment room: the room entered and its help skipped, touches at
// window points or where a node shows, and the room's log and sound lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "kit/PageScrollLayer.h"
#include "playarea/PlayArea_1.h"
#include "support/GameTest.h"

namespace gametest {

// One line of a start operation's guard table: what is raised before the start, or
// nothing (null) for the start that goes ahead.
struct GuardCase {
    const char* name;
    std::function<void(PlayArea_1&)> raise;
};
inline void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomTest : public GameTest {
protected:
    // The room after its first second, the help skipped: treatment begins.
    PlayArea_1* enterTreatment() {
        PlayArea_1* room = runScreen<PlayArea_1>();
        frames(60);
        room->SkipAction();
        frames(1);
        return room;
    }

    // The treatment begun and the panel resting on a page (1 to 4).
    PlayArea_1* enterTreatmentOnPage(int page) {
        PlayArea_1* room = enterTreatment();
        room->Scrolling_View->moveToPage(page);
        frames(60);
        EXPECT_EQ(Which_Page, page);
        return room;
    }

    using GameTest::touchAt;
    // A touch where a node's anchor is on the screen now.
    void touchAt(engine::TouchPhase phase, const engine::Node* node, int id = 1) {
        touchAt(phase, node->parent()->convertToWorldSpace(node->position()), id);
    }
    // A finger down and up where a node's anchor is.
    void tap(const engine::Node* node) {
        touchAt(engine::TouchPhase::Began, node);
        touchAt(engine::TouchPhase::Ended, node);
    }
    // One finger down at the first window point, moved through the others, lifted at the last.
    void stroke(std::initializer_list<engine::Point> points) {
        const engine::Point* p = points.begin();
        touchAt(engine::TouchPhase::Began, *p);
        for (++p; p != points.end(); ++p)
            touchAt(engine::TouchPhase::Moved, *p);
        touchAt(engine::TouchPhase::Ended, *(points.end() - 1));
    }

    // Whether a sprite shows the picture of that file now.
    static bool showsPicture(const engine::Sprite* sprite, const std::string& file) {
        return sprite->texture() == engine::TextureCache::instance().textureForKey(file);
    }
};

}  // namespace gametest
