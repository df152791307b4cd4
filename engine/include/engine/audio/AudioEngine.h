#pragma once
// The audio engine: one background-music channel and any number of sound effects, mixed
// into one output. Sounds are named by bare asset file name, decoded once and cached.
// Every call is written to the trace ("music ...", "effect ...", "volume ..."). Effect ids
// start at 1 and never repeat within the process; an id that is unknown, stopped or played
// out is ignored by every operation. A missing or broken file is logged once and plays as
// silence: a non-looping effect of it is over at once, a looping one keeps its id until
// stopped. Volumes are 0 to 1 and apply at once to what is playing, loops included.
//
// Output is the SDL audio device in the window front end, or a silent output that plays
// nothing but moves every voice on with the virtual clock (headless runs and tests). The
// silent output really mixes, so what it mixes can be recorded: a sink given to
// recordSilentOutput receives every block, in order, sample for sample.
// Engine thread only; the engine never waits for the audio device.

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
    void advanceSilentOutput(double seconds);      // silent output: play on by this much time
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
    float effectsVolume() const { return effectsVolume_; }

private:
    struct EffectVoice {
        uint32_t id = 0;
        std::shared_ptr<const PcmData> pcm;  // null: a silent loop, no mixer voice
        bool loop = false;
        bool paused = false;
        bool pausedByAll = false;  // resumeAllEffects resumes only these
    };
    enum class MusicState { Stopped, Playing, Paused, Over };
    struct MusicTrack {
        std::string file;
        std::shared_ptr<const PcmData> pcm;
        bool loop = false;
        MusicState state = MusicState::Stopped;
        uint64_t voice = 0;  // its mixer voice, 0 when it has none
    };
    struct Retired {
        uint64_t sequence = 0;
        std::shared_ptr<const PcmData> pcm;
    };

    AudioEngine();
    ~AudioEngine();

    // The engine thread's half of the mixer conversation.
    void pump();
    void send(MixerCommand command);
    void startVoice(uint64_t voice, AudioBus bus, const PcmData* pcm, bool loop);
    void stopVoice(uint64_t voice, std::shared_ptr<const PcmData> pcm);
    void voiceEnded(uint64_t voice);

    EffectVoice* findEffect(uint32_t id);
    void stopEffectVoice(EffectVoice& effect);
    void setEffectPaused(EffectVoice& effect, bool paused);
    bool makeRoomForEffect();
    void startMusicVoice();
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
    uint64_t nextSequence_ = 1;
    std::deque<MixerCommand> overflow_;  // sent once the queue has room again
    std::vector<Retired> retired_;       // freed once the mixer has applied their stop
};

}  // namespace engine
