#pragma once
// A layer is a window-sized node that can take touches and keys. With touch enabled it
// registers while it is in the running scene: by default as a standard (set-based)
// delegate at priority 0; subclasses override registerTouches() to register targeted.
// With key events enabled it receives the back key while in the running scene.

#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node,
              public TargetedTouchDelegate,
              public StandardTouchDelegate,
              public KeyDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeyEventsEnabled(bool enabled);
    bool isKeyEventsEnabled() const { return keyEventsEnabled_; }

    void onEnter() override;
    void onExit() override;

    // The targeted default claims nothing.
    bool touchBegan(Touch*, Event*) override { return false; }

    Layer() = default;  // for create(); use create()

protected:
    virtual void registerTouches();  // called on enter when touch is enabled
    void unregisterTouches();

private:
    bool touchEnabled_ = false;
    bool keyEventsEnabled_ = false;
};

// A layer filled with one colour; its opacity and colour are the node's.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    LayerColor() = default;  // for create(); use create()
};

}  // namespace engine
