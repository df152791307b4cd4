#pragma once
// ORPImage is the game's image node: an engine sprite with the kit's one-call factories
// (create, place, attach) and its apply/fetch vocabulary (ORPNodeVocabulary). It adds no
// data, so a scene may hold an ORPImage* and pass it wherever a sprite is expected.

#include <string_view>

#include "engine/action/Action.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "kit/ORPNodeVocabulary.h"

class ORPImage : public ORPNodeVocabulary<engine::Sprite> {
public:
    // Factories; every one returns an autoreleased node (owned by parent when attached).
    static ORPImage* imageAdd(engine::Node* parent, std::string_view file, float x, float y);
    static ORPImage* imageAdd(engine::Node* parent, std::string_view file);  // at (0, 0)
    static ORPImage* imageAdd(std::string_view file);                        // not attached
    static ORPImage* imageAddWithSpriteFrame(engine::SpriteFrame* frame);    // null frame: null
    static ORPImage* imageAddWithSpriteFrameName(std::string_view name);     // unknown: null

    void applyColor(int r, int g, int b);  // tint; channels kept in 0..255
    void applyFlipX(bool flip);
    void applyFlipY(bool flip);
    void imageChange(std::string_view file);  // new texture; size and rectangle stay

    ORPImage() = default;  // for the factories; use them
};

static_assert(sizeof(ORPImage) == sizeof(engine::Sprite), "a wrapper adds no data");
