// The plaster belt's design board: the belt shown large over the board picture, a canvas
// the brush paints on in the colour of the chosen bottle, and the board picture laid over the
// canvas with a hole the shape of the belt, so paint shows only inside the belt. The tick
// bakes belt and paint into the belt on the arm, cut to its outline; the eraser starts a
// fresh design; the scissor cuts the belt away for good.

#include <array>
#include <cmath>
#include <cstdint>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Blend.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "kit/MaskNode.h"
#include "kit/ORPActions.h"
#include "kit/ORPButtonImage.h"
#include "kit/ORPFrameAnimation.h"
#include "kit/ORPImage.h"
#include "kit/ORPParticle.h"
#include "kit/ORPSound.h"
#include "playarea/PlayArea_1.h"

namespace {
constexpr float kOffScreen = 10000;
constexpr float kBoardCentreX = 384, kBoardCentreY = 512;
// Where the belt stands on the board, in window points: its picture is authored for them.
constexpr engine::Point kBeltOnBoard{160, 284};
constexpr int kBoardBehindZ = 197, kBoardFrontZ = 201;
constexpr int kBakedPictureZ = 1000, kBakeMaskZ = 27;
constexpr const char* kBakedKey = "Image_Key";
constexpr const char* kBeltPicture = "belt_iphone.png";
constexpr const char* kBoardPicture = "BG_Plaster_Board-copy_Iphone5.png";
constexpr const char* kButtonSound = "Button.m4a";

constexpr float kBottlePressScale = 1.2f, kBottlePressSeconds = 0.1f;
// The paint of each bottle, by its tag.
constexpr std::array<engine::Color3B, 8> kPaintColors = {{{124, 180, 252},
                                                          {216, 140, 70},
                                                          {204, 61, 163},
                                                          {163, 38, 14},
                                                          {174, 124, 34},
                                                          {204, 48, 218},
                                                          {204, 68, 62},
                                                          {166, 255, 76}}};
// The baked design keeps its colours only where the belt's outline is drawn.
constexpr engine::BlendFunc kBlendKeepInsideMask{engine::BlendFactor::DstAlpha,
                                                 engine::BlendFactor::Zero};

constexpr float kScissorFrameSeconds = 0.2f;
// Each cutting move over the belt fades it by this much; below the floor it is cut away.
constexpr int kCutStep = 5, kCutFloor = 10;
constexpr const char* kScissorButtonImage = "BTN_Scissor.png";
constexpr const char* kSpentButtonImage = "blank-btn.png";
constexpr const char* kScissorOpen = "scissor_Knife1.png";

// A board node leaves the scene and its member: the next board, or the tick, must not reach
// a node that is gone.
template <class T>
void removeMember(T*& member) {
    T* node = member;
    if (!node) return;
    PlayArea_1::Rename_Member(member, static_cast<T*>(nullptr), "");
    node->removeFromParent();
}

// Render textures hold content-scale pixels per point, so their pictures are shown whole at
// the size in points they were drawn at.
void showWholeTexture(engine::Sprite* sprite, engine::Texture* texture, engine::Size points) {
    sprite->setTexture(texture);
    sprite->setTextureRect(
        {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    sprite->setContentSize(points);
}

void showOnButton(ORPButtonImage* button, const char* file) {
    button->changeNormalImage(file);
    button->changeSelectedImage(file);
}

// The touch's previous location converted as touchInWindow converts the current one.
engine::Point previousInWindow(const engine::Touch* touch) {
    engine::Point view = touch->previousLocationInView();
    view.y += static_cast<float>(I5_Height);
    return engine::Director::instance().convertToEngine(view);
}
}  // namespace

void PlayArea_1::Create_Plaster_View_Paint() {
    removeMember(Design_Canvas);
    removeMember(Design_Mask);
    removeMember(Plaster_Board);
    removeMember(Belt_Mask);
    removeMember(Belt_Design);

    // Unless erased, the board starts from the design the belt on the arm wears.
    const auto beltOnBoard = [this] {
        ORPImage* belt = ORPImage::imageAdd(kBeltPicture);
        belt->setPosition(kBeltOnBoard);
        if (!Design_Erased) {
            belt->setTexture(Plaster_Belt->texture());
            belt->setTextureRect(Plaster_Belt->textureRect());
            belt->setContentSize(Plaster_Belt->contentSize());
            belt->applyFlipY(Plaster_Belt->isFlipY());
        }
        return belt;
    };
    const engine::Point middle = design(kBoardCentreX, kBoardCentreY);
    Rename_Member(Belt_Design, beltOnBoard(), "Belt_Design");
    addChild(Belt_Design, kBoardFrontZ);
    Rename_Member(Plaster_Board, ORPImage::imageAdd(kBoardPicture), "Plaster_Board");
    Plaster_Board->setPosition(middle);
    addChild(Plaster_Board, kBoardBehindZ);
    Rename_Member(Belt_Mask, beltOnBoard(), "Belt_Mask");
    addChild(Belt_Mask, kBoardBehindZ);

    Rename_Member(Design_Canvas,
                  engine::RenderTexture::create(static_cast<int>(Win_Size.width),
                                                static_cast<int>(Win_Size.height)),
                  "Design_Canvas");
    Design_Canvas->setPosition(middle);
    addChild(Design_Canvas, kBoardFrontZ);
    Rename_Member(Design_Mask, MaskNode::createMaskForObject(Plaster_Board, Belt_Mask),
                  "Design_Mask");
    Design_Mask->setAnchorPoint({0.5f, 0.5f});
    addChild(Design_Mask, kBoardFrontZ);
    Design_Mask->mask();
    Plaster_Board_Bg->setPosition(middle);
}

void PlayArea_1::func_PencilThumbAction(engine::Ref* sender) {
    Scissor_Active = false;
    ORPSound::playEffect(kButtonSound);
    if (auto* bottle = dynamic_cast<ORPButtonImage*>(sender)) {
        const float k = fitAverage();
        bottle->applyAction(ORPSequence::applySequence(
            ORPScaleTo::applyScale(kBottlePressSeconds, kBottlePressScale * k),
            ORPScaleTo::applyScale(kBottlePressSeconds, k)));
        const int tag = bottle->fetchTag();
        if (tag >= 0 && tag < static_cast<int>(kPaintColors.size()))
            Design_Brush->setColor(kPaintColors[static_cast<std::size_t>(tag)]);
    }
    Design_Painting = true;
    Design_Brush->setBlendFunc(engine::kBlendPremultiplied);
    Design_Brush->applyAlpha(255);
}

// One stamp of the brush per point of the stroke, from its start to the finger.
void PlayArea_1::Plaster_Paint(const engine::Touch* touch) {
    Design_Brush->setPosition(Touch_Location);
    if (!Design_Brush->boundingBox().intersects(Belt_Design->boundingBox())) return;
    Design_Erased = false;
    const engine::Point now = touchInWindow(touch);
    const engine::Point before = previousInWindow(touch);
    Design_Canvas->begin();
    const float length = std::hypot(now.x - before.x, now.y - before.y);
    if (length > 1) {
        for (int n = static_cast<int>(length) - 1; n >= 0; --n) {
            const float t = static_cast<float>(n) / length;
            Design_Brush->setPosition(now.x + (before.x - now.x) * t,
                                      now.y + (before.y - now.y) * t);
            Design_Canvas->visitNode(Design_Brush);
        }
    }
    Design_Canvas->end();
}

void PlayArea_1::eraserbtn_Action(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    Scissor_Active = false;
    Design_Painting = false;
    Design_Erased = true;
    if (!Belt_Cut) Create_Plaster_View_Paint();
    Star_Particle->resetSystem();
}

void PlayArea_1::correctbtn_Action(engine::Ref*) {
    Plaster_Design_Enable(false);
    engine::log("1.1");
    Star_Particle->resetSystem();
    ORPSound::playEffect(kButtonSound);
    Design_Painting = false;
    Scissor_Active = false;
    engine::log("1.2");
    if (Belt_Design) Belt_Design->applyAlpha(255);
    Plaster_Belt->applyAlpha(255);
    engine::log("1.3");
    engine::TextureCache::instance().removeAllTextures();
    engine::log("1.4");
    Plaster_Bake_Design(!Belt_Cut);
    removeMember(Design_Canvas);
    removeMember(Design_Mask);
    removeMember(Plaster_Board);
    removeMember(Belt_Design);
    removeMember(Belt_Mask);
    engine::log("1.11");
    func_Hide_Menu();
    Design_View_Open = false;
    engine::log("1.12");
}

// The board as it shows (belt, then paint) drawn into one picture, which is baked into the
// belt on the arm cut by the belt's outline.
void PlayArea_1::Plaster_Bake_Design(bool withDesign) {
    const engine::Point middle = design(kBoardCentreX, kBoardCentreY);
    engine::RenderTexture* board = engine::RenderTexture::create(
        static_cast<int>(Win_Size.width), static_cast<int>(Win_Size.height));
    board->setPosition(middle);
    board->begin();
    engine::log("1.5");
    if (withDesign) {
        board->visitNode(Belt_Design);
        board->visitNode(Design_Canvas);
    }
    if (Belt_Design) Belt_Design->setPosition(design(kOffScreen, kOffScreen));
    board->end();
    engine::log("1.6");

    engine::Texture* texture =
        engine::TextureCache::instance().addImage(board->makeImage(), kBakedKey);
    ORPImage* picture = ORPImage::imageAddWithSpriteFrame(engine::SpriteFrame::create(texture));
    picture->setContentSize(Win_Size);
    picture->setPosition(middle);
    addChild(picture, kBakedPictureZ);
    engine::log("1.7");
    ORPImage* outline = ORPImage::imageAdd(kBeltPicture);
    outline->setPosition(kBeltOnBoard);
    addChild(outline, kBakeMaskZ);
    engine::log("1.8");
    if (withDesign) maskedSpriteWithSprite(picture, outline, 0, 0);
    engine::log("1.9");
    outline->removeFromParent();
    picture->removeFromParent();
    engine::log("1.10");
}

void PlayArea_1::maskedSpriteWithSprite(ORPImage* texture, ORPImage* mask, float dx, float dy) {
    const engine::Point textureAt = texture->position();
    const engine::Point maskAt = mask->position();
    const engine::Size t = texture->contentSize();
    const engine::Size m = mask->contentSize();
    texture->setPosition(t.width / 2 - maskAt.x + m.width / 2 - dx,
                         t.height / 2 - maskAt.y + m.height / 2 + dy);
    mask->setPosition(m.width / 2, m.height / 2);

    engine::RenderTexture* baked = engine::RenderTexture::create(static_cast<int>(m.width),
                                                                 static_cast<int>(m.height));
    if (baked) {
        mask->setBlendFunc(engine::kBlendCopy);
        mask->texture()->setAliased(true);
        texture->setBlendFunc(kBlendKeepInsideMask);
        baked->begin();
        baked->visitNode(mask);
        baked->visitNode(texture);
        baked->end();
        const engine::Size beltSize = Plaster_Belt->contentSize();
        showWholeTexture(Plaster_Belt, baked->texture(), beltSize);
        Plaster_Belt->applyFlipY(true);
        Plaster_Belt->applyAlpha(255);
    }
    texture->setPosition(textureAt);
    mask->setPosition(maskAt);
}

// ---- the scissor ----

void PlayArea_1::scissorbtn_Action(engine::Ref*) {
    ORPSound::playEffect(kButtonSound);
    Design_Painting = false;
    Scissor_Active = true;
    Scissor->applyHidden(false);
    Design_Brush->setBlendFunc(engine::kBlendErase);
    Design_Brush->applyAlpha(255);
    Scissor->applyAction(ORPRepeatForever::applyRepeatForever(ORPFrameAnimation::applyFrame(
        kScissorFrameSeconds, frameNames({kScissorOpen, "scissor_Knife2.png"}))));
}

void PlayArea_1::Plaster_Cut() {
    Scissor->setPosition(Touch_Location);
    if (Belt_Cut) return;
    showOnButton(Scissor_Button, kSpentButtonImage);
    if (!Scissor->boundingBox().intersects(Belt_Design->boundingBox())) {
        Scissor_Sound_On = false;
        ORPSound::stopEffect(Scissor_Sound_Id);
        return;
    }
    if (!Scissor_Sound_On) {
        Scissor_Sound_On = true;
        Scissor_Sound_Id = ORPSound::playEffect("Scissor.m4a", true);
    }
    if (Belt_Design->opacity() < kCutFloor) {
        Plaster_Cut_Away();
        return;
    }
    Belt_Design->setOpacity(static_cast<uint8_t>(Belt_Design->opacity() - kCutStep));
}

void PlayArea_1::Plaster_Cut_Away() {
    ORPSound::stopEffect(Scissor_Sound_Id);
    Scissor->stopAllActions();
    Scissor->imageChange(kScissorOpen);
    Scissor->setPosition(design(kOffScreen, kOffScreen));
    showOnButton(Scissor_Button, kScissorButtonImage);
    Scissor_Active = false;
    Belt_Cut = true;
    Belt_Design->applyHidden(true);
    Plaster_Belt->applyHidden(true);
    removeMember(Design_Canvas);
    removeMember(Design_Mask);
    correctbtn_Action();
}

void PlayArea_1::Plaster_Scissor_End() {
    Scissor_Sound_On = false;
    ORPSound::stopEffect(Scissor_Sound_Id);
    Scissor->setPosition(design(kOffScreen, kOffScreen));
    Scissor_Active = false;
    showOnButton(Scissor_Button, kScissorButtonImage);
}
