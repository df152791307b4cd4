#pragma once
// The engine's uniform 32-bit random source. One seeded generator for the whole game, so a
// script run with the same seed draws the same numbers. Engine thread only.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 20261223;
    static Random& instance();

    void seed(uint32_t value);  // restart the sequence
    uint32_t next();            // uniform over the full 32-bit range
    float nextUnit();           // uniform in [0, 1)
    float nextSigned();         // uniform in [-1, 1)

private:
    std::mt19937 generator_{kDefaultSeed};
};

}  // namespace engine
