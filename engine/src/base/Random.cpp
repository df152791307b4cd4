#include "engine/base/Random.h"

namespace engine {

Random& Random::instance() {
    static Random source;
    return source;
}

void Random::seed(uint32_t value) {
    generator_.seed(value);
}

uint32_t Random::next() {
    return static_cast<uint32_t>(generator_());
}

float Random::nextUnit() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

float Random::nextSigned() {
    return nextUnit() * 2.0f - 1.0f;
}

}  // namespace engine
