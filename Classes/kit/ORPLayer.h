#pragma once
// ORPLayer is the game's layer: an engine colour layer the size of the window (or of a given
// size) with the kit's factories and apply/fetch vocabulary. A plain layerAdd gives a fully
// transparent fill, which draws as nothing, so one class serves both kinds. It adds no data.

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"

class ORPLayer : public engine::LayerColor {
public:
    // Factories; every one returns an autoreleased layer owned by parent.
    static ORPLayer* layerAdd(engine::Node* parent);  // empty, window-sized
    // Filled with (r, g, b) at opacity a, each 0..255; window-sized or width x height.
    static ORPLayer* layerAdd(engine::Node* parent, int r, int g, int b, int a);
    static ORPLayer* layerAdd(engine::Node* parent, int r, int g, int b, int a, float width,
                              float height);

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
    bool checkHidden() const;  // true when not visible
    void applyTag(int tag);
    int fetchTag() const;
    void applyAction(engine::Action* action);  // run it on this node
    int fetchRunAction() const;                // actions still running here
    void applyAnchorPoint(float x, float y);
    bool checkTouchEnabled() const;
    void applyContentSize(float width, float height);
    void applyReorder(engine::Node* child, int z);
    // A window point in this layer's own coordinates.
    engine::Point ORPconvertToNodeSpace(engine::Point point) const;

    ORPLayer() = default;  // for the factories; use them
};
