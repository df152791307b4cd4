#pragma once
// The mixer adds up the playing voices into one stereo float block. It has two sides. The
// engine thread sends it commands (start, stop, pause, resume, a bus's volume) and reads
// back which voices are over, through lock-free queues. The render side (the audio
// callback, or the engine thread itself with the silent output) applies the commands in the
// order they were sent, at the start of the block it renders next, and mixes. Every change
// of level is a short ramp that starts at that block's first frame: a bus's volume glides
// to its new value over 20 ms and a pause, resume or stop fades its voice over 10 ms, so
// nothing clicks. A stopped voice plays on through its fade before it is over. The mix goes
// through the master limiter, which delays it by Limiter::kDelayFrames.
//
// Rendering never blocks and never allocates: voices live in a fixed table, and the sound
// data they play is kept alive by the engine thread until the mixer reports the voice over.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/audio/Limiter.h"
#include "engine/audio/PcmData.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

// The audio callback may touch nothing that could take a lock.
static_assert(std::atomic<float>::is_always_lock_free &&
              std::atomic<uint64_t>::is_always_lock_free);

enum class AudioBus : uint8_t { Music, Effects };

struct MixerCommand {
    enum class Kind : uint8_t { Start, Stop, Pause, Resume, Volume };
    Kind kind = Kind::Start;
    AudioBus bus = AudioBus::Effects;  // Start and Volume
    bool loop = false;                 // Start only
    bool paused = false;               // Start only: the voice waits, silent, for a resume
    float volume = 1.0f;               // Volume only: the bus's new volume, 0 to 1
    uint64_t voice = 0;                // the engine's key for the voice; never 0 (not Volume)
    const PcmData* pcm = nullptr;      // Start only; kept alive by the engine thread
};

class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 64;  // the most the engine keeps playing
    // Voices fading out after a stop need room beside those playing on.
    static constexpr std::size_t kVoiceSlots = 2 * kMaxVoices;
    static constexpr std::size_t kCommandCapacity = 1024;
    // Every start is reported over exactly once. Between two reads of the engine thread the
    // mixer applies at most one queue of commands, beside the voices already in the table.
    static constexpr std::size_t kFinishedCapacity = kCommandCapacity + kVoiceSlots;
    static constexpr std::size_t kVolumeRampFrames = kMixSampleRate / 50;  // 20 ms
    static constexpr std::size_t kFadeFrames = kMixSampleRate / 100;       // 10 ms
    static constexpr std::size_t kLatencyFrames = Limiter::kDelayFrames;

    // Engine thread.
    [[nodiscard]] bool trySend(const MixerCommand& command);  // false when the queue is full
    // A voice that is over (played out, faded out after a stop, or never started): the
    // mixer no longer reads its sound data.
    std::optional<uint64_t> takeFinished();
    uint64_t framesRendered() const;  // the mixer's clock: frames mixed since it was made

    // Render side: fills frames stereo frames (2 * frames floats) of out.
    void render(float* out, std::size_t frames);
    float lastPeak() const;  // the loudest sample of the last block

    // Forgets every voice and queued message; only while no render side runs.
    void clear();

private:
    // A gain moving in a straight line to its target over a number of frames: the first
    // frame still has the old value, the frame after the last has the target exactly.
    struct Ramp {
        float value = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
        std::size_t left = 0;  // frames until the target
        bool moving() const { return left > 0; }
        void moveTo(float to, std::size_t frames);
        float advance();  // this frame's gain; moves on to the next
    };
    enum class AfterFade : uint8_t { Nothing, Pause, Stop };
    struct Voice {
        uint64_t key = 0;  // 0: free
        const PcmData* pcm = nullptr;
        std::size_t position = 0;  // in frames
        AudioBus bus = AudioBus::Effects;
        bool loop = false;
        bool paused = false;    // silent and still; a resume fades it back in
        bool finished = false;  // over; freed once the engine thread has been told
        Ramp fade;              // the voice's own gain: 1 playing, 0 paused
        AfterFade after = AfterFade::Nothing;
    };
    // Long enough to mix efficiently, short enough for per-frame gains on the stack.
    static constexpr std::size_t kChunkFrames = 256;

    void applyCommands();
    void apply(const MixerCommand& command);
    void start(const MixerCommand& command);
    void fadeOut(Voice& voice, AfterFade after);
    Voice* find(uint64_t key);
    Voice* freeSlot();
    void reportFinished();
    static const float* busGains(Ramp& ramp, float* gains, std::size_t frames);
    static void mixVoice(Voice& voice, float* out, std::size_t frames, const float* busGains,
                         float busGain);

    std::array<Voice, kVoiceSlots> voices_{};
    std::array<Ramp, 2> buses_{};  // by AudioBus
    SpscQueue<MixerCommand, kCommandCapacity> commands_;
    SpscQueue<uint64_t, kFinishedCapacity> finished_;
    Limiter limiter_;
    std::atomic<uint64_t> framesRendered_{0};
    std::atomic<float> peak_{0.0f};
};

}  // namespace engine
