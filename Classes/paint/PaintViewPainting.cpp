// The paint view's drawing engine: pencils, shapes and the multicolour cycle on the brush,
// strokes stamped into the canvas one brush stamp per point of length, clip-art stamps that
// fly in, follow the finger, mirror and pinch, and the clean tool.
//
// A stroke draws only the brush, into the one canvas that keeps the paint, so its cost is
// its length times the brush's size, however much has been painted before.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "DesignSpace.h"
#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/render/Blend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "kit/ORPActions.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPImage.h"
#include "kit/ORPSound.h"
#include "paint/PaintView.h"

namespace {
constexpr const char* kButtonSound = "Button.m4a";
constexpr int kStampZ = 100, kStampUnderZ = 9, kStampSelectedZ = 10;
constexpr engine::Point kStampFlightEnd{370, 450};  // design: the middle of the patient
constexpr float kStampFlightSeconds = 0.5f;
constexpr engine::Point kStampsCleanedAway{54665464, 6465465856};  // layer points
constexpr int kClipVoiceCount = 10;

// A picked pencil hops and snaps back.
constexpr float kHopSeconds = 0.15f, kHopRise = 25, kHopHeight = 15;

// Pencils 3 to 24: red, green, blue.
constexpr std::array<engine::Color3B, PaintView::kPencilCount - 2> kPencilColors = {{
    {235, 0, 0},     {89, 100, 0},   {100, 150, 236}, {122, 0, 0},     {208, 28, 112},
    {235, 138, 0},   {231, 182, 1},  {227, 206, 100}, {0, 0, 0},       {120, 236, 50},
    {32, 0, 236},    {30, 146, 146}, {38, 170, 208},  {135, 36, 132},  {177, 0, 236},
    {147, 40, 10},   {235, 36, 132}, {185, 133, 57},  {222, 191, 163}, {230, 231, 131},
    {122, 123, 124}, {38, 43, 26},
}};

// The ends of a touch's latest move, in window points, y up.
engine::Point current(const engine::Touch* touch) {
    return touch->location();
}
engine::Point previous(const engine::Touch* touch) {
    return touch->previousLocation();
}
}  // namespace

engine::Color3B PaintView::pencilColor(int n) {
    if (n <= kMulticolorPencil || n > kPencilCount) return {0, 0, 0};
    return kPencilColors[static_cast<std::size_t>(n - kMulticolorPencil - 1)];
}

// ---- the brush ----

void PaintView::fun_BrushAction(engine::Ref* sender) {
    paintMode = Paint;
    eraserOn = 0;
    ORPSound::playEffect(kButtonSound);
    auto* pencil = dynamic_cast<ORPButtonImage*>(sender);
    const int n = pencil ? pencil->fetchTag() - kPencilTagBase : 0;
    if (n >= 1 && n <= kPencilCount) {
        const float rise = kHopRise * DesignSpace::fitY();
        const float height = kHopHeight * DesignSpace::fitY();
        const auto i = static_cast<std::size_t>(n - 1);
        for (ORPButtonImage* button : {colorButtons[i], brushButtons[i]}) {
            button->applyAction(
                ORPSequence::applySequence(ORPJumpBy::applyJump(kHopSeconds, 0, rise, height, 1),
                                           ORPJumpBy::applyJump(0, 0, -rise, 0, 1)));
        }
    }
    engine::log("%d", n);
    if (n == kMulticolorPencil) {
        multiColor = 1;  // the brush keeps its colour until the first stroke step
    } else {
        multiColor = 0;
        if (n == kEraserPencil) eraserOn = 1;
        if (n > kMulticolorPencil && n <= kPencilCount) {
            const engine::Color3B color = pencilColor(n);
            brushR = color.r;
            brushG = color.g;
            brushB = color.b;
        }
    }
    brush->applyColor(brushR, brushG, brushB);
    brush->setBlendFunc(n == kEraserPencil ? engine::kBlendErase : engine::kBlendPremultiplied);
}

void PaintView::fun_ShapeAction(engine::Ref* sender) {
    ORPSound::playEffect(kButtonSound);
    auto* shape = dynamic_cast<ORPButtonImage*>(sender);
    if (!shape) return;
    const int k = shape->fetchTag() - kShapeTagBase;
    brush->imageChange(engine::formatText("paint_shape%d.png", k));
}

// Red, then round the hue circle: each phase moves one channel one step until it reaches
// its end, so a whole turn is 6 x 255 steps.
void PaintView::Change_Color_Scheduler() {
    switch (rainbowPhase) {
        case 1:
            rainbowR = 255, rainbowG = 0, ++rainbowB;
            if (rainbowB >= 255) rainbowPhase = 2;
            break;
        case 2:
            rainbowG = 0, --rainbowR, rainbowB = 255;
            if (rainbowR <= 0) rainbowPhase = 3;
            break;
        case 3:
            rainbowR = 0, ++rainbowG, rainbowB = 255;
            if (rainbowG >= 255) rainbowPhase = 4;
            break;
        case 4:
            rainbowG = 255, --rainbowB, rainbowR = 0;
            if (rainbowB <= 0) rainbowPhase = 5;
            break;
        case 5:
            rainbowG = 255, ++rainbowR, rainbowB = 0;
            if (rainbowR >= 255) rainbowPhase = 6;
            break;
        case 6:
            rainbowB = 0, --rainbowG, rainbowR = 255;
            if (rainbowG <= 0) rainbowPhase = 1;
            break;
        default:
            break;
    }
    brush->applyColor(rainbowR, rainbowG, rainbowB);
}

// ---- clip-art stamps ----

void PaintView::fun_ClipArt1Action(engine::Ref* sender) {
    fun_ClipArt_Sound();
    if (auto* item = dynamic_cast<ORPButtonImage*>(sender))
        placeStamp(1, item->fetchTag() - kClipArt1TagBase);
}

void PaintView::fun_ClipArt2Action(engine::Ref* sender) {
    fun_ClipArt_Sound();
    if (auto* item = dynamic_cast<ORPButtonImage*>(sender))
        placeStamp(2, item->fetchTag() - kClipArt2TagBase);
}

// The stamp starts where the finger lifted from the panel and flies to the patient.
void PaintView::placeStamp(int set, int k) {
    ORPImage* stamp = ORPImage::imageAdd(engine::formatText("ClipArt%d_%d.png", set, k));
    lastStamp = stamp;
    stamp->applyPosition(getposX, getposY);
    DesignSpace::applyFit(stamp);
    stamp->applyTag(kFirstStampTag + stampCount);
    stamp->setName(engine::formatText("stamp[%d]", stampCount));
    addChild(stamp, kStampZ);
    const engine::Point to = DesignSpace::point(kStampFlightEnd.x, kStampFlightEnd.y);
    stamp->applyAction(ORPMoveTo::applyMove(kStampFlightSeconds, to.x, to.y));
    ++stampCount;
}

void PaintView::fun_ClipArt_Sound() {
    ORPSound::stopEffect(clipSoundId);
    const unsigned n = engine::Random::instance().next() % kClipVoiceCount + 1;
    clipSoundId = ORPSound::playEffect(engine::formatText("clip %u.m4a", n));
}

engine::Sprite* PaintView::stampWithTag(int tag) const {
    return dynamic_cast<engine::Sprite*>(childByTag(tag));
}

int PaintView::stampAt(engine::Point point) const {
    int found = 0;
    for (int tag = kFirstStampTag; tag < kFirstStampTag + stampCount; ++tag) {
        const engine::Sprite* stamp = stampWithTag(tag);
        if (stamp && stamp->boundingBox().contains(point)) found = tag;
    }
    return found;
}

float PaintView::pinchedScale(float scale, float ratio) {
    if (scale > 2 * DesignSpace::fitX()) return scale;
    const float a = DesignSpace::fitAverage();
    return std::clamp(scale * ratio, a, 2 * a);
}

void PaintView::fun_btnCleanAction(engine::Ref*) {
    pressToolButton(cleanButton);
    canvas->clear({0, 0, 0, 0});
    // A stamp still flying in stops too: a cleaned stamp must never come back.
    for (int tag = kFirstStampTag; tag < kFirstStampTag + stampCount; ++tag) {
        if (engine::Sprite* stamp = stampWithTag(tag)) {
            stamp->stopAllActions();
            stamp->setPosition(kStampsCleanedAway);
        }
    }
}

// ---- touches ----

engine::Point PaintView::touchLocation(const engine::TouchSet& touches) const {
    const engine::Point view = touches.first()->locationInView();
    return convertToNodeSpace(engine::Director::instance().convertToEngine(view));
}

void PaintView::drawDot() {
    canvas->begin();
    brush->setPosition(touchPoint);
    canvas->visitNode(brush);
    canvas->end();
}

// One stamp per point of length, from the previous point to the current one; a move that
// went nowhere stamps once where it is.
void PaintView::drawSegment(const engine::Touch* touch) {
    startStrokeSound();
    const engine::Point c = current(touch);
    const engine::Point p = previous(touch);
    canvas->begin();
    const float d = c.distanceTo(p);
    for (int i = static_cast<int>(d); i >= 0; --i) {
        const float t = d > 0 ? static_cast<float>(i) / d : 0;
        brush->setPosition(c + (p - c) * t);
        canvas->visitNode(brush);
        if (multiColor == 1) Change_Color_Scheduler();
    }
    canvas->end();
}

void PaintView::startStrokeSound() {
    if (eraserOn == 1) {
        engine::log("earaser");
        if (!strokeSoundOn) strokeSoundId = ORPSound::playEffect("eraser.m4a", true);
    } else if (!strokeSoundOn) {
        strokeSoundId = ORPSound::playEffect("brush.m4a", true);
    }
    strokeSoundOn = true;
}

void PaintView::moveStamp(const engine::TouchSet& touches, engine::Sprite* stamp) {
    for (int tag = kFirstStampTag; tag < kFirstStampTag + stampCount; ++tag)
        if (engine::Sprite* other = stampWithTag(tag)) reorderChild(other, kStampUnderZ);
    reorderChild(stamp, kStampSelectedZ);
    if (touches.size() >= 2 && stamp->boundingBox().contains(touchPoint)) {
        touchCount = 2;
        pinchStamp(touches, stamp);
    }
    if (touchCount != 1) return;
    const engine::Touch* touch = touches.first();
    if (touchPoint.y > kDragFloorY * DesignSpace::fitY()) stamp->setPosition(touchPoint);
    stamp->setFlipX(current(touch).x > previous(touch).x);
}

// The stamp grows with the fingers' spread and stays under both fingers.
void PaintView::pinchStamp(const engine::TouchSet& touches, engine::Sprite* stamp) {
    auto it = touches.begin();
    const engine::Touch* one = it->get();
    const engine::Touch* two = (++it)->get();
    const float now = current(one).distanceTo(current(two));
    const float before = previous(one).distanceTo(previous(two));
    const float ratio = now > 0 && before > 0 ? now / before : 1;
    const float scale = stamp->scaleX();
    if (scale > 2 * DesignSpace::fitX()) return;
    const float grown = pinchedScale(scale, ratio);
    stamp->setScale(grown);
    const engine::Point at = stamp->position();
    const float k = grown / scale;
    const engine::Point underOne = current(one) + (at - previous(one)) * k;
    const engine::Point underTwo = current(two) + (at - previous(two)) * k;
    stamp->setPosition((underOne + underTwo) * 0.5f);
}

void PaintView::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    engine::TextureCache::instance().removeUnusedTextures();
    touchPoint = touchLocation(touches);
    fun_eyeRotateInit();
    if (const int tag = stampAt(touchPoint)) selectedStamp = tag;
    if (touches.size() == 2) {
        touchCount = 2;
    } else if ((paintMode == Paint || paintMode == Shapes) && selectedStamp == 0) {
        drawDot();
    }
    engine::log("%f,%f", static_cast<double>(touchPoint.x), static_cast<double>(touchPoint.y));
}

void PaintView::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    engine::TextureCache::instance().removeUnusedTextures();
    touchPoint = touchLocation(touches);
    fun_eyeRotateStart();
    if (selectedStamp != 0) {
        if (engine::Sprite* stamp = stampWithTag(selectedStamp)) moveStamp(touches, stamp);
    } else if (paintMode == Paint || paintMode == Shapes) {
        drawSegment(touches.first());
    }
}

void PaintView::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    engine::TextureCache::instance().removeUnusedTextures();
    touchPoint = touchLocation(touches);
    fun_eyeRotateStop();
    endGesture();
    engine::log("->applyPosition(POSX*%3.0f, POSY*%3.0f);", static_cast<double>(touchPoint.x),
                static_cast<double>(touchPoint.y));
}

// A cancelled touch ends its stroke too: the brush's loop must not go on by itself.
void PaintView::touchesCancelled(const engine::TouchSet&, engine::Event*) {
    endGesture();
}

void PaintView::endGesture() {
    selectedStamp = 0;
    touchCount = 1;
    strokeSoundOn = false;
    ORPSound::stopEffect(strokeSoundId);
}
