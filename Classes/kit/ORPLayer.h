#pragma once
// ORPLayer is the game's layer: an engine colour layer the size of the window (or of a given
// size) with the kit's factories and apply/fetch vocabulary (ORPNodeVocabulary). A plain
// layerAdd gives a fully transparent fill, which draws as nothing, so one class serves both
// kinds. It adds no data.

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "kit/ORPNodeVocabulary.h"

class ORPLayer : public ORPNodeVocabulary<engine::LayerColor> {
public:
    // Factories; every one returns an autoreleased layer owned by parent.
    static ORPLayer* layerAdd(engine::Node* parent);  // empty, window-sized
    // Filled with (r, g, b) at opacity a, each 0..255; window-sized or width x height.
    static ORPLayer* layerAdd(engine::Node* parent, int r, int g, int b, int a);
    static ORPLayer* layerAdd(engine::Node* parent, int r, int g, int b, int a, float width,
                              float height);

    bool checkHidden() const;  // true when not visible
    bool checkTouchEnabled() const;
    void applyContentSize(float width, float height);
    // A window point in this layer's own coordinates.
    engine::Point ORPconvertToNodeSpace(engine::Point point) const;

    ORPLayer() = default;  // for the factories; use them
};

static_assert(sizeof(ORPLayer) == sizeof(engine::LayerColor), "a wrapper adds no data");
