/*
 * Shows or hides the target node on update, whatever the progress value, and does nothing without
 * a target.
 */
#include "engine/action/Visibility.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return makeAutoreleased<Show>();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
