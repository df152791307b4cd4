// The background-music half of the audio engine.
#include "engine/audio/AudioEngine.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

// Music voices live apart from effect ids, which are only 32 bits wide.
constexpr uint64_t kMusicVoiceBit = uint64_t{1} << 32;

void traceMusicFile(const char* verb, std::string_view file, const char* suffix = "") {
    trace("music",
          formatText("%s \"%.*s\"%s", verb, static_cast<int>(file.size()), file.data(), suffix));
}

}  // namespace

// Going through request rather than prefetch marks the sound as wanted, so a file that is missing
// or cannot be decoded is logged.
void AudioEngine::preloadMusic(std::string_view file) {
    pump();
    traceMusicFile("preload", file);
    (void)cache_.request(file, SoundUse::Loop);  // the game's music loops
}

void AudioEngine::playMusic(std::string_view file, bool loop) {
    pump();
    traceMusicFile("play", file, loop ? " loop=1" : " loop=0");
    // The old voice has to be retired before music_ is overwritten. Otherwise its id would be lost
    // and its samples could be freed while the mixer still reads them.
    stopMusicVoice();
    music_ = MusicTrack{std::string(file),
                        cache_.request(file, loop ? SoundUse::Loop : SoundUse::Once),
                        nullptr,
                        loop,
                        MusicState::Stopped,
                        0};
    startMusicVoice();
}

// A track still loading starts once it is decoded; one that failed to load plays as
// silence: over at once, or a silent loop.
void AudioEngine::startMusicVoice(bool paused) {
    // The state is set before the loading check, because settleMusic reads it once the decoder is
    // done to decide whether to start the voice, and whether paused.
    music_.state = paused ? MusicState::Paused : MusicState::Playing;
    if (!music_.sound || music_.sound->state == SoundCache::Sound::State::Loading) return;
    if (music_.sound->state == SoundCache::Sound::State::Failed) {
        if (!music_.loop) music_.state = MusicState::Over;
        return;
    }
    music_.pcm = music_.sound->pcm;
    // With a counter of 5 the id is 4294967301. The high bit also keeps it from being 0, which
    // stands for no voice.
    music_.voice = kMusicVoiceBit | nextMusicVoice_++;
    startVoice(music_.voice, AudioBus::Music, music_.pcm.get(), music_.loop, paused);
}

void AudioEngine::settleMusic(const Sound& sound) {
    if (sound != music_.sound || music_.voice != 0) return;
    if (music_.state != MusicState::Playing && music_.state != MusicState::Paused) return;
    startMusicVoice(music_.state == MusicState::Paused);
}

void AudioEngine::stopMusicVoice() {
    if (music_.voice == 0) return;
    // The samples move to the retired list and the id is cleared, so the later report of this
    // voice's end frees the old data and leaves the current track's state alone.
    stopVoice(music_.voice, std::move(music_.pcm));
    music_.voice = 0;
}

void AudioEngine::pauseMusic() {
    pump();
    trace("music", "pause");
    if (music_.state != MusicState::Playing) return;
    music_.state = MusicState::Paused;
    // A track still loading has no voice to pause; the state alone carries the pause until
    // settleMusic starts it.
    if (music_.voice) send({.kind = MixerCommand::Kind::Pause, .voice = music_.voice});
}

void AudioEngine::resumeMusic() {
    pump();
    trace("music", "resume");
    if (music_.state != MusicState::Paused) return;
    music_.state = MusicState::Playing;
    if (music_.voice) send({.kind = MixerCommand::Kind::Resume, .voice = music_.voice});
}

void AudioEngine::rewindMusic() {
    pump();
    trace("music", "rewind");
    // Only a stopped track is refused, so one that has run out plays again from its beginning.
    if (music_.state == MusicState::Stopped) return;
    stopMusicVoice();
    startMusicVoice();
}

void AudioEngine::stopMusic(bool releaseData) {
    pump();
    trace("music", "stop");
    stopMusicVoice();
    music_.state = MusicState::Stopped;
    if (releaseData) {
        cache_.drop(music_.file);
        music_.pcm.reset();
        music_.sound.reset();
    }
}

bool AudioEngine::isMusicPlaying() {
    // Pumping first lets a voice that has just ended turn the state to Over before it is read. A
    // track still loading counts as playing.
    pump();
    return music_.state == MusicState::Playing;
}

bool AudioEngine::willPlayMusic() {
    pump();
    return music_.state == MusicState::Playing || music_.state == MusicState::Paused;
}

}  // namespace engine
