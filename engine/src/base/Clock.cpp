/*
 * Supplies time in seconds, counted by hand through advance or read from the steady clock, and
 * splits a reading into whole seconds and microseconds.
 */
#include "engine/base/Clock.h"

#include <cmath>

namespace engine {

double VirtualClock::now() const {
    return static_cast<double>(frames_.load()) / framesPerSecond_ + extra_.load();
}

void VirtualClock::advance(double dt) {
    // A step of one nominal frame is counted as an integer, so long runs do not pile up the
    // rounding error of summed fractions.
    if (std::abs(dt * framesPerSecond_ - 1.0) < 1e-9) {
        frames_.fetch_add(1);
    } else {
        extra_.store(extra_.load() + dt);  // only the engine thread advances
    }
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

TimeOfDay timeOfDay(const Clock& clock) {
    const double seconds = clock.now();
    TimeOfDay result;
    result.seconds = static_cast<int64_t>(std::floor(seconds));
    // Rounded to the microsecond so 0.5 s reads 500000 us, not 499999.
    result.microseconds = std::llround((seconds - static_cast<double>(result.seconds)) * 1e6);
    // Rounding can carry: 1.9999999 leaves 999999.9, which rounds to 1000000 and becomes 2 s and 0
    // us.
    if (result.microseconds >= 1000000) {
        result.seconds += 1;
        result.microseconds -= 1000000;
    }
    return result;
}

}  // namespace engine
