/*
 * A root node of the director's window size, with a centred anchor but its position taken as its
 * corner.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setAnchorPoint({0.5f, 0.5f});
    setPositionIsCorner(true);
    setContentSize(Director::instance().winSize());
    return true;
}

}  // namespace engine
