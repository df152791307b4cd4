#pragma once
// ORPNodeVocabulary is the kit's apply/fetch vocabulary written once for every engine node
// kind: each kit wrapper derives from ORPNodeVocabulary<TheEngineNode> and keeps only what
// is its own (factories, colour, image swaps, enabling, alignment). Every member forwards to
// the engine node; it adds no data and nothing virtual, so a wrapper is still the engine
// node it wraps and may be passed wherever that node is expected.

#include <algorithm>
#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

template <class EngineNode>
class ORPNodeVocabulary : public EngineNode {
public:
    void applyPosition(float x, float y) { this->setPosition(x, y); }
    void applyPositionX(float x) { this->setPositionX(x); }
    void applyPositionY(float y) { this->setPositionY(y); }
    engine::Point fetchPosition() const { return this->position(); }
    float fetchPositionX() const { return this->position().x; }
    float fetchPositionY() const { return this->position().y; }

    void applyRotation(float angle) { this->setRotation(angle); }  // degrees, clockwise
    float fetchRotation() const { return this->rotation(); }

    void applyScale(float factor) { this->setScale(factor); }
    void applyScaleX(float factor) { this->setScaleX(factor); }
    void applyScaleY(float factor) { this->setScaleY(factor); }
    float fetchScale() const { return this->scale(); }  // the x factor
    float fetchScaleX() const { return this->scaleX(); }
    float fetchScaleY() const { return this->scaleY(); }

    void applyHidden(bool hidden) { this->setVisible(!hidden); }
    bool fetchHidden() const { return !this->isVisible(); }

    // On the 0..255 scale, truncated: 0.5 is fully transparent, 300 fully opaque.
    void applyAlpha(float a) { this->setOpacity(levelFrom(a)); }
    float fetchAlpha() const { return this->opacity(); }

    void applyTag(int tag) { this->setTag(tag); }
    int fetchTag() const { return this->tag(); }

    void applyAction(engine::Action* action) { this->runAction(action); }  // run it on this node
    int fetchRunAction() const {  // actions still running here
        return static_cast<int>(this->runningActionCount());
    }

    void applyAnchorPoint(float x, float y) { this->setAnchorPoint({x, y}); }
    // true: the position places the lower-left corner instead of the anchor point.
    void applyIgnoreAnchorePoint(bool ignore) { this->setPositionIsCorner(ignore); }
    bool fetchIgnoreAnchorePoint() const { return this->positionIsCorner(); }

    void addObject(engine::Node* child) { this->addChild(child); }
    float fetchWidth() const { return this->contentSize().width; }  // content size, unscaled
    float fetchHeight() const { return this->contentSize().height; }
    void applyReorder(engine::Node* child, int z) { this->reorderChild(child, z); }  // a child's z

protected:
    // The kit's levels are on the 0..255 scale: fractions truncate, above 255 gives 255,
    // and below 0 (or NaN) gives 0.
    static uint8_t levelFrom(float value) {
        if (!(value > 0)) return 0;
        return static_cast<uint8_t>(std::min(value, 255.0f));
    }
    static uint8_t channelFrom(int value) {
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
};
