/*
 * Creates a Delay, handing the duration to its init unchanged.
 */
#include "engine/action/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    return makeAutoreleased<Delay>(duration);
}

}  // namespace engine
