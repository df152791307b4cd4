/*
 * Forwards each call unchanged to the one shared audio engine and hands back whatever it returns.
 * Nothing is stored here, so volumes, playing state and effect ids live in the engine alone.
 */
#include "kit/ORPSound.h"

#include "engine/audio/AudioEngine.h"

namespace {
// Looked up on every call rather than cached, so this file holds no reference that could outlive
// the engine or be taken too early.
engine::AudioEngine& audio() {
    return engine::AudioEngine::instance();
}
}  // namespace

void ORPSound::applyPreloadMusic(std::string_view file) {
    audio().preloadMusic(file);
}
void ORPSound::playMusic(std::string_view file, bool loop) {
    audio().playMusic(file, loop);
}
void ORPSound::stopMusic(bool release) {
    audio().stopMusic(release);
}
void ORPSound::pauseMusic() {
    audio().pauseMusic();
}
void ORPSound::resumeMusic() {
    audio().resumeMusic();
}
void ORPSound::rewindMusic() {
    audio().rewindMusic();
}
bool ORPSound::checkPlayMusic() {
    return audio().willPlayMusic();
}
bool ORPSound::checkMusicPlaying() {
    return audio().isMusicPlaying();
}
float ORPSound::fetchMusicVolume() {
    return audio().musicVolume();
}
// The value passes through as given; the clamping to 0 to 1 is left to the engine, as with the
// effects volume.
void ORPSound::applyMusicVolume(float volume) {
    audio().setMusicVolume(volume);
}

float ORPSound::fetchEffectsVolume() {
    return audio().effectsVolume();
}
void ORPSound::applyEffectsVolume(float volume) {
    audio().setEffectsVolume(volume);
}
// Keep the returned id: pausing, resuming or stopping this one play later needs it, not the file
// name.
unsigned int ORPSound::playEffect(std::string_view file, bool loop) {
    return audio().playEffect(file, loop);
}
void ORPSound::pauseEffect(unsigned int id) {
    audio().pauseEffect(id);
}
void ORPSound::pauseAllEffects() {
    audio().pauseAllEffects();
}
void ORPSound::resumeEffect(unsigned int id) {
    audio().resumeEffect(id);
}
void ORPSound::resumeAllEffects() {
    audio().resumeAllEffects();
}
void ORPSound::stopEffect(unsigned int id) {
    audio().stopEffect(id);
}
void ORPSound::stopAllEffects() {
    audio().stopAllEffects();
}
void ORPSound::preloadEffect(std::string_view file) {
    audio().preloadEffect(file);
}
void ORPSound::unloadEffect(std::string_view file) {
    audio().unloadEffect(file);
}
