#pragma once
// Decoded sounds by bare file name and use, so a button click is decoded once and not on
// every press. Decoding runs on a worker thread: asking for a sound returns at once with a
// sound that may still be loading, and collect() hands back those whose decoding ended. A
// file that is missing or cannot be decoded is logged once (when a play or a preload first
// meets it) and remembered as such until it is dropped, so a sound the pack lacks does not
// fill the log. A 44.1 kHz file decodes alike for both uses, and is then decoded once.
// Engine thread only, apart from the worker it owns.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/PcmData.h"

namespace engine {

class DecodeWorker;

class SoundCache {
public:
    struct Sound {
        enum class State : uint8_t { Loading, Ready, Failed };
        std::string name;
        SoundUse use = SoundUse::Once;
        State state = State::Loading;
        std::shared_ptr<const PcmData> pcm;  // Ready only
        bool resampled = false;              // Ready only: the two uses differ
        bool missing = false;                // Failed only: no such file, else it would not decode
        std::string error;                   // Failed only: the decoder's reason
        bool wanted = false;                 // a play or preload asked: failures get logged
        bool logged = false;
    };
    using Handle = std::shared_ptr<Sound>;

    SoundCache();
    ~SoundCache();
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The sound, known or newly asked for, never null. A missing file fails at once.
    Handle request(std::string_view name, SoundUse use);
    // The same without a log line or a memory of a missing file (null then): for decoding
    // ahead what a scene may play, which is not the game's own call.
    Handle prefetch(std::string_view name, SoundUse use);
    std::vector<Handle> collect();  // sounds that became Ready or Failed since the last call
    void waitForDecoding();         // blocks until every decode asked for so far is done
    void holdDecoding(bool held);   // tests: while held, no decode starts

    void drop(std::string_view name);            // forget it (voices playing it keep theirs)
    void clear();                                // forget everything
    bool contains(std::string_view name) const;  // decoded and kept

private:
    using Key = std::pair<std::string, SoundUse>;
    Handle find(std::string_view name, SoundUse use) const;
    Handle start(std::string_view name, SoundUse use, bool quiet);
    void logFailure(Sound& sound);

    std::map<Key, Handle> sounds_;
    std::map<uint64_t, Handle> loading_;  // by the worker's ticket
    uint64_t nextTicket_ = 1;
    std::unique_ptr<DecodeWorker> worker_;
};

}  // namespace engine
