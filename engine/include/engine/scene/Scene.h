#pragma once
// A scene is the root of what the director shows: window-sized, anchored at its centre,
// positioned by its lower-left corner. Its name is what the trace calls it.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Scene() = default;  // for create(); use create()
};

}  // namespace engine
