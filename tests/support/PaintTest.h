#pragma once
// Test fixture for the paint view: the view running (alone, or pushed over a treatment
// room), touches at window points, the canvas's pixels, and the view's sound lines.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "paint/PaintView.h"
#include "support/GameTest.h"

namespace gametest {

class PaintTest : public GameTest {
protected:
    // The paint view alone, its tool buttons slid in.
    PaintView* enterPaintView() {
        PaintView* view = runScreen<PaintView>();
        runFor(1.2);
        return view;
    }

    // A finger down at from, one move to to, lifted there: one stroke segment.
    void stroke(engine::Point from, engine::Point to) {
        touchAt(engine::TouchPhase::Began, from);
        touchAt(engine::TouchPhase::Moved, to);
        touchAt(engine::TouchPhase::Ended, to);
    }
    // A press of a button, as its menu delivers it.
    static void press(engine::MenuItem* button) { button->activate(); }

    // The canvas pixel under a window point (y up); the canvas has one pixel per point here.
    static engine::Color4B canvasAt(const PaintView* view, float x, float y) {
        const engine::Image image = view->canvas->makeImage();
        return image.pixel(static_cast<int>(x), image.height() - 1 - static_cast<int>(y));
    }
};

}  // namespace gametest
