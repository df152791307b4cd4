/*
 * Provides a window-sized container that can take touch and key events, and sets up a coloured
 * variant of it. The two enabled flags record what is wanted, while the dispatchers hold the layer
 * only as long as it is running. Entering registers according to the flags, exiting unregisters,
 * and changing a flag on a running layer acts at once.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setAnchorPoint({0.5f, 0.5f});
    // Positions then name the lower-left corner, while scale and rotation still work about the
    // centre anchor.
    setPositionIsCorner(true);
    setContentSize(Director::instance().winSize());
    return true;
}

Layer::~Layer() {
    // Registrations end on exit; these cover a layer destroyed while still registered.
    Director::instance().touchDispatcher().removeDelegate(this);
    Director::instance().keyDispatcher().removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this test, enabling twice on a running layer would add it to the dispatcher again.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Before the layer runs only the flag is stored; onEnter() reads it and registers.
    if (!isRunning()) return;
    if (enabled) {
        registerTouches();
    } else {
        unregisterTouches();
    }
}

void Layer::setKeyEventsEnabled(bool enabled) {
    if (enabled == keyEventsEnabled_) return;
    keyEventsEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Director::instance().keyDispatcher().addDelegate(this);
    } else {
        Director::instance().keyDispatcher().removeDelegate(this);
    }
}

void Layer::registerTouches() {
    Director::instance().touchDispatcher().addStandardDelegate(this, 0);
}

void Layer::unregisterTouches() {
    Director::instance().touchDispatcher().removeDelegate(this);
}

void Layer::onEnter() {
    // Registered before the children enter, so a layer precedes its child menus of equal
    // priority, the order a reader of the tree expects.
    if (touchEnabled_) registerTouches();
    if (keyEventsEnabled_) Director::instance().keyDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouches();
    if (keyEventsEnabled_) Director::instance().keyDispatcher().removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    const Size window = Director::instance().winSize();
    return create(color, window.width, window.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        // A failed layer was never autoreleased, so it is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    const Size window = Director::instance().winSize();
    return initWithColor({0, 0, 0, 0}, window.width, window.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // Names the base class because LayerColor::init() itself calls this method.
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Has to follow Layer::init(), which sets the size to the whole window.
    setContentSize({width, height});
    return true;
}

}  // namespace engine
