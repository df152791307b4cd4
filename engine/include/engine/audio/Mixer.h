#pragma once
// The mixer adds up the playing voices into one stereo float block. It has two sides. The
// engine thread sends it commands (start, stop, pause, resume) and reads back which voices
// ended, through lock-free queues, and sets the two volumes through atomics. The render
// side (the audio callback, or the engine thread itself with the silent output) applies
// the commands and mixes. Rendering never blocks and never allocates: voices live in a
// fixed table and the sound data they play is kept alive by the engine thread, which
// frees it only once the mixer has confirmed it no longer reads it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/audio/PcmData.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

// The audio callback may touch nothing that could take a lock.
static_assert(std::atomic<float>::is_always_lock_free &&
              std::atomic<uint64_t>::is_always_lock_free);

enum class AudioBus : uint8_t { Music, Effects };

struct MixerCommand {
    enum class Kind : uint8_t { Start, Stop, Pause, Resume };
    Kind kind = Kind::Start;
    AudioBus bus = AudioBus::Effects;  // Start only
    bool loop = false;                 // Start only
    uint64_t voice = 0;                // the engine's key for the voice; never 0
    const PcmData* pcm = nullptr;      // Start only; kept alive by the engine thread
    uint64_t sequence = 0;             // increasing; reported back once applied
};

class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 64;
    static constexpr std::size_t kCommandCapacity = 1024;
    // Every voice can end once between two reads of the engine thread, with room to spare.
    static constexpr std::size_t kEndedCapacity = 2 * kMaxVoices + 1;

    // Engine thread.
    [[nodiscard]] bool trySend(const MixerCommand& command);  // false when the queue is full
    std::optional<uint64_t> takeEnded();         // a voice that played to its end, if any
    uint64_t appliedSequence() const;            // every command up to this one is applied
    void setVolume(AudioBus bus, float volume);  // takes effect from the next block
    float volume(AudioBus bus) const;

    // Render side: fills frames stereo frames (2 * frames floats) of out.
    void render(float* out, std::size_t frames);
    float lastPeak() const;  // the loudest sample of the last block

    // Forgets every voice and queued message; only while no render side runs.
    void clear();

private:
    struct Voice {
        uint64_t key = 0;  // 0: free
        const PcmData* pcm = nullptr;
        std::size_t position = 0;  // in frames
        AudioBus bus = AudioBus::Effects;
        bool loop = false;
        bool paused = false;
        bool ended = false;  // played out; freed once the engine thread has been told
    };
    void applyCommands();
    void apply(const MixerCommand& command);
    void start(const MixerCommand& command);
    Voice* find(uint64_t key);
    void reportEnded();
    static void mixVoice(Voice& voice, float* out, std::size_t frames, float volume);
    void finishBlock(float* out, std::size_t frames);

    std::array<Voice, kMaxVoices> voices_{};
    SpscQueue<MixerCommand, kCommandCapacity> commands_;
    SpscQueue<uint64_t, kEndedCapacity> ended_;
    std::atomic<uint64_t> applied_{0};
    std::atomic<float> musicVolume_{1.0f};
    std::atomic<float> effectsVolume_{1.0f};
    std::atomic<float> peak_{0.0f};
};

}  // namespace engine
