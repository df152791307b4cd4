#pragma once
// The thread that decodes sound files, so the engine thread never waits for a decoder: it
// hands in jobs and, whenever it likes, takes back what is done. Jobs run one at a time, in
// the order they were given. The worker knows nothing of names or caches; a ticket ties
// each result to its job.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace engine {

class DecodeWorker {
public:
    struct Job {
        uint64_t ticket = 0;
        std::filesystem::path path;
        SoundUse use = SoundUse::Once;
    };
    struct Done {
        uint64_t ticket = 0;
        DecodedAudio decoded;
    };

    DecodeWorker();
    ~DecodeWorker();  // the job being decoded finishes; the queued ones are dropped
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    void submit(Job job);
    std::vector<Done> takeDone();  // finished since the last call, in order
    void waitUntilIdle();          // every job given so far is done (or held)
    void hold(bool held);          // while held no new job starts
    void dropQueued();             // forget the jobs not started yet

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;  // a job, a release or the end
    std::condition_variable idle_;  // the queue ran dry or is held
    std::deque<Job> queue_;
    std::vector<Done> done_;
    bool busy_ = false;
    bool held_ = false;
    bool quit_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine
