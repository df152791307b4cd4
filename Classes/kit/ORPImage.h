#pragma once
// ORPImage is the game's image node: an engine sprite with the kit's one-call factories
// (create, place, attach) and its apply/fetch vocabulary. It adds no data, so a scene may
// hold an ORPImage* and pass it wherever a sprite is expected.

#include <string_view>

#include "engine/action/Action.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

class ORPImage : public engine::Sprite {
public:
    // Factories; every one returns an autoreleased node (owned by parent when attached).
    static ORPImage* imageAdd(engine::Node* parent, std::string_view file, float x, float y);
    static ORPImage* imageAdd(engine::Node* parent, std::string_view file);  // at (0, 0)
    static ORPImage* imageAdd(std::string_view file);                        // not attached
    static ORPImage* imageAddWithSpriteFrame(engine::SpriteFrame* frame);    // null frame: null
    static ORPImage* imageAddWithSpriteFrameName(std::string_view name);     // unknown: null

    void applyPosition(float x, float y);
    void applyPositionX(float x);
    void applyPositionY(float y);
    engine::Point fetchPosition() const;
    float fetchPositionX() const;
    float fetchPositionY() const;
    void applyRotation(float angle);  // degrees, clockwise
    float fetchRotation() const;
    void applyScale(float s);
    void applyScaleX(float s);
    void applyScaleY(float s);
    float fetchScale() const;  // the x factor
    float fetchScaleX() const;
    float fetchScaleY() const;
    void applyHidden(bool hidden);
    bool fetchHidden() const;
    void applyAlpha(float a);  // 0..255 scale, truncated and kept in range
    float fetchAlpha() const;
    void applyColor(int r, int g, int b);  // tint; channels kept in 0..255
    void applyTag(int tag);
    int fetchTag() const;
    void applyAction(engine::Action* action);  // run it on this node
    int fetchRunAction() const;                // actions still running here
    void applyAnchorPoint(float x, float y);
    void applyIgnoreAnchorePoint(bool ignore);  // true: position places the lower-left corner
    bool fetchIgnoreAnchorePoint() const;
    void applyFlipX(bool flip);
    void applyFlipY(bool flip);
    void imageChange(std::string_view file);  // new texture; size and rectangle stay
    void addObject(engine::Node* child);
    float fetchWidth() const;  // content size, unscaled
    float fetchHeight() const;
    void applyReorder(engine::Node* child, int z);

    ORPImage() = default;  // for the factories; use them
};
