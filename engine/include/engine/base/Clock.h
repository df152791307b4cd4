#pragma once
// Clocks the director can run on: real time for the window, virtual time for the headless
// runner and tests. Virtual time moves only when the director steps a frame, so every run
// of a script is the same. Reads are safe from any thread (the trace stamps lines from
// worker threads).

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;       // seconds since the clock started
    virtual void advance(double dt) = 0;  // called once per frame with the frame's dt
};

// Counts whole frames of the standard interval exactly (30 frames at 1/60 s read exactly
// 0.5 s); any other dt is added as it is.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int framesPerSecond = 60) : framesPerSecond_(framesPerSecond) {}
    double now() const override;
    void advance(double dt) override;

private:
    const int framesPerSecond_;
    std::atomic<int64_t> frames_{0};
    std::atomic<double> extra_{0};
};

class RealClock final : public Clock {
public:
    RealClock();
    double now() const override;
    void advance(double) override {}

private:
    std::chrono::steady_clock::time_point start_;
};

// The engine's time of day, as seconds and microseconds, read from a clock.
struct TimeOfDay {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};
TimeOfDay timeOfDay(const Clock& clock);

}  // namespace engine
