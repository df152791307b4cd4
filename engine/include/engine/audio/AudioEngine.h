#pragma once
// The audio engine: one background-music channel and any number of sound effects, mixed
// into one output. Sounds are named by bare asset file name, decoded once and cached.
// Every call of the game's is written to the trace ("music ...", "effect ...", "volume
// ..."). Effect ids start at 1 and never repeat within the process; an id that is unknown,
// stopped or played out is ignored by every operation. A missing or broken file is logged
// once and plays as silence: a non-looping effect of it is over at once, a looping one keeps
// its id until stopped. Volumes are 0 to 1 and glide to a new value at once in what is
// playing, loops included; commands reach the mixer in the order they were made, so a
// click played just before the volume goes down starts at the old volume.
//
// Decoding runs on a worker thread: a play returns at once, and a sound that is not decoded
// yet starts once it is, except a short effect that would start too late to mean anything,
// which is dropped with a log line. Scenes prefetch what they will play so that this rarely
// happens.
//
// Output is the SDL audio device in the window front end, or a silent output that plays
// nothing but moves every voice on with the virtual clock (headless runs and tests). The
// silent output really mixes, so what it mixes can be recorded: a sink given to
// recordSilentOutput receives every block, in order, sample for sample. On the silent
// output decoding takes no virtual time: each frame first waits for the decodes asked for,
// so a headless run is the same every time.
// Engine thread only; with the device, the engine never waits for it nor for the decoder.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCache.h"

namespace engine {

class SdlAudioOutput;

class AudioEngine {
public:
    static constexpr std::size_t kMaxEffectVoices = Mixer::kMaxVoices - 1;  // one is music's

    // Receives frames stereo frames (2 * frames floats, -1 to 1) just mixed; engine thread.
    using MixedBlockSink = std::function<void(const float* samples, std::size_t frames)>;

    static AudioEngine& instance();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Output.
    void useSilentOutput();             // headless: nothing plays (the default)
    [[nodiscard]] bool useSdlOutput();  // the SDL audio device; false: stays silent
    bool isUsingSdlOutput() const { return sdl_ != nullptr; }
    // The audio engine's part of a frame: decoded sounds start, and the silent output
    // plays on by this much time.
    void advance(double seconds);
    void recordSilentOutput(MixedBlockSink sink);  // silent blocks also go to sink; empty: stop
    float outputPeak() const;                      // loudest sample of the last mixed block
    void shutdown();                               // stop output, recording; free all; reusable

    // Background music.
    void preloadMusic(std::string_view file);                  // decode ahead of use
    void playMusic(std::string_view file, bool loop = false);  // replaces what plays
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();                        // restart from the beginning, playing
    void stopMusic(bool releaseData = false);  // releaseData: also drop its decoded sound
    bool isMusicPlaying();                     // playing now (not paused, stopped or over)
    bool willPlayMusic();                      // playing, or paused and resumable
    void setMusicVolume(float volume);         // clamped to 0..1
    float musicVolume() const { return musicVolume_; }

    // Sound effects.
    uint32_t playEffect(std::string_view file, bool loop = false);  // the new effect's id
    void pauseEffect(uint32_t id);
    void pauseAllEffects();
    void resumeEffect(uint32_t id);
    void resumeAllEffects();  // those paused by pauseAllEffects only
    void stopEffect(uint32_t id);
    void stopAllEffects();
    bool hasEffect(uint32_t id);  // playing or paused: not stopped or over
    bool isEffectPaused(uint32_t id);
    void preloadEffect(std::string_view file);  // decode ahead of use
    void unloadEffect(std::string_view file);   // drop its decoded sound
    void setEffectsVolume(float volume);        // clamped to 0..1; one volume for all

    // Decodes a sound the scene is about to play in the background, so its first play
    // starts on time. Not a call of the game's, so it is neither traced nor logged: a
    // missing file is reported when it is played. loop: it is played as a loop.
    void prefetch(std::string_view file, bool loop = false);
    void holdDecoding(bool held);  // tests: while held no decode starts, so plays wait
    float effectsVolume() const { return effectsVolume_; }

private:
    using Sound = SoundCache::Handle;
    struct EffectVoice {
        uint32_t id = 0;
        Sound sound;                         // what it plays; may still be loading
        std::shared_ptr<const PcmData> pcm;  // null: no mixer voice (yet)
        bool loop = false;
        bool paused = false;
        bool pausedByAll = false;  // resumeAllEffects resumes only these
        bool waiting = false;      // starts when its sound is decoded
        uint64_t playedAt = 0;     // the mixer's clock at the play
    };
    enum class MusicState { Stopped, Playing, Paused, Over };
    struct MusicTrack {
        std::string file;
        Sound sound;
        std::shared_ptr<const PcmData> pcm;
        bool loop = false;
        MusicState state = MusicState::Stopped;
        uint64_t voice = 0;  // its mixer voice, 0 when it has none
    };
    struct Retired {
        uint64_t voice = 0;
        std::shared_ptr<const PcmData> pcm;
    };

    AudioEngine();
    ~AudioEngine();

    // The engine thread's half of the mixer conversation.
    void pump();
    void send(const MixerCommand& command);
    void startVoice(uint64_t voice, AudioBus bus, const PcmData* pcm, bool loop, bool paused);
    void stopVoice(uint64_t voice, std::shared_ptr<const PcmData> pcm);
    void voiceFinished(uint64_t voice);
    void setVolume(AudioBus bus, float volume);

    // Sounds whose decoding ended start their waiting plays.
    void settle();
    void settleMusic(const Sound& sound);
    void settleEffects(const Sound& sound);
    bool startEffect(EffectVoice& effect);  // false: it is over

    EffectVoice* findEffect(uint32_t id);
    void stopEffectVoice(EffectVoice& effect);
    void setEffectPaused(EffectVoice& effect, bool paused);
    bool makeRoomForEffect();
    void startMusicVoice(bool paused = false);
    void stopMusicVoice();

    Mixer mixer_;
    SoundCache cache_;
    std::unique_ptr<SdlAudioOutput> sdl_;
    std::vector<float> silentBlock_;
    double silentFramesOwed_ = 0;
    MixedBlockSink silentSink_;

    std::vector<EffectVoice> effects_;  // oldest first
    MusicTrack music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    uint32_t nextEffectId_ = 1;
    uint64_t nextMusicVoice_ = 1;
    std::deque<MixerCommand> overflow_;  // sent once the queue has room again
    std::vector<Retired> retired_;       // freed once the mixer reports their voice over
};

}  // namespace engine
