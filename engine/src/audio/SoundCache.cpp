/*
 * Keeps sounds by name and use, and hands out shared handles that are filled in later. A new sound
 * goes to the decode worker under a ticket, and collect matches each result to the handle waiting
 * for it. A handle stays in the loading state until collect runs, even if its decoding is over, so
 * the owner has to keep calling it. One handle can be stored under both uses.
 */
#include "engine/audio/SoundCache.h"

#include "audio/DecodeWorker.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"

namespace engine {
namespace {

SoundUse otherUse(SoundUse use) {
    return use == SoundUse::Once ? SoundUse::Loop : SoundUse::Once;
}

}  // namespace

SoundCache::SoundCache() : worker_(std::make_unique<DecodeWorker>()) {}

SoundCache::~SoundCache() = default;

SoundCache::Handle SoundCache::request(std::string_view name, SoundUse use) {
    Handle sound = start(name, use, /*quiet=*/false);
    // A prefetched sound that fails stays unlogged until somebody requests it; from here on a
    // failure is reported, at once if it has already happened.
    sound->wanted = true;
    if (sound->state == Sound::State::Failed) logFailure(*sound);
    return sound;
}

SoundCache::Handle SoundCache::prefetch(std::string_view name, SoundUse use) {
    return start(name, use, /*quiet=*/true);
}

SoundCache::Handle SoundCache::find(std::string_view name, SoundUse use) const {
    auto known = sounds_.find(Key(name, use));
    return known == sounds_.end() ? nullptr : known->second;
}

SoundCache::Handle SoundCache::start(std::string_view name, SoundUse use, bool quiet) {
    // A known sound is returned in whatever state it is, so a failed one is not tried again until
    // it is dropped or the cache is cleared.
    if (Handle known = find(name, use)) return known;
    // A sound that was not resampled serves both uses.
    if (Handle other = find(name, otherUse(use));
        other && other->state == Sound::State::Ready && !other->resampled) {
        sounds_.emplace(Key(name, use), other);
        return other;
    }
    std::optional<std::filesystem::path> path = Assets::instance().find(name);
    // A quiet miss leaves no entry behind, so a later request looks for the file again and can log
    // it.
    if (!path && quiet) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->name = std::string(name);
    sound->use = use;
    if (!path) {
        sound->state = Sound::State::Failed;
        sound->missing = true;
        sounds_.emplace(Key(name, otherUse(use)), sound);  // logged once, whatever the use
    } else {
        // Tickets are not reset by clear, so a late result from before it cannot be taken for a
        // newer sound.
        const uint64_t ticket = nextTicket_++;
        loading_.emplace(ticket, sound);
        worker_->submit({ticket, std::move(*path), use});
    }
    sounds_.emplace(Key(name, use), sound);
    return sound;
}

std::vector<SoundCache::Handle> SoundCache::collect() {
    std::vector<Handle> settled;
    for (DecodeWorker::Done& done : worker_->takeDone()) {
        auto waiting = loading_.find(done.ticket);
        if (waiting == loading_.end()) continue;  // dropped meanwhile
        Handle sound = std::move(waiting->second);
        loading_.erase(waiting);
        if (done.decoded) {
            sound->state = Sound::State::Ready;
            sound->pcm = std::move(done.decoded.data);
            sound->resampled = done.decoded.resampled;
        } else {
            sound->state = Sound::State::Failed;
            sound->error = std::move(done.decoded.error);
            if (sound->wanted) logFailure(*sound);
        }
        settled.push_back(std::move(sound));
    }
    return settled;
}

void SoundCache::waitForDecoding() {
    // A worker still busy with a job that clear has forgotten is not waited for. Under a hold this
    // returns with sounds still loading.
    if (!loading_.empty()) worker_->waitUntilIdle();
}

void SoundCache::holdDecoding(bool held) {
    worker_->hold(held);
}

void SoundCache::logFailure(Sound& sound) {
    if (sound.logged) return;
    // Set even if the line is then left out because the other use has logged it.
    sound.logged = true;
    // A file that cannot be decoded for one use cannot for the other: one line says so.
    const Handle other = find(sound.name, otherUse(sound.use));
    if (other && other.get() != &sound && other->logged) return;
    if (sound.missing) {
        log("AUDIO: cannot find \"%s\"", sound.name.c_str());
    } else {
        log("AUDIO: cannot decode \"%s\": %s", sound.name.c_str(), sound.error.c_str());
    }
}

void SoundCache::drop(std::string_view name) {
    for (SoundUse use : {SoundUse::Once, SoundUse::Loop}) {
        auto known = sounds_.find(Key(name, use));
        // One still loading finishes for the plays waiting for it; the cache just forgets it.
        if (known != sounds_.end()) sounds_.erase(known);
    }
}

void SoundCache::clear() {
    // This removes only jobs not yet started. One being decoded still delivers its result, which
    // collect discards because its ticket is gone.
    worker_->dropQueued();
    sounds_.clear();
    loading_.clear();
}

bool SoundCache::contains(std::string_view name) const {
    for (SoundUse use : {SoundUse::Once, SoundUse::Loop}) {
        const Handle sound = find(name, use);
        // Entries still loading or failed do not count.
        if (sound && sound->state == Sound::State::Ready) return true;
    }
    return false;
}

}  // namespace engine
