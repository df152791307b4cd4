/*
 * Decodes audio files on one background thread. A submitted job waits in a queue until the loop
 * takes it, decodes it and stores the result for the owner to collect. One mutex guards the queue,
 * the results and the flags, while two condition variables signal new work and idleness.
 */
#include "audio/DecodeWorker.h"

#include <utility>

namespace engine {

DecodeWorker::DecodeWorker() : thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void DecodeWorker::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<DecodeWorker::Done> DecodeWorker::takeDone() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void DecodeWorker::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // The job being decoded has already left the queue, so an empty queue alone does not mean
    // idle.
    idle_.wait(lock, [this] { return !busy_ && (queue_.empty() || held_); });
}

void DecodeWorker::hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
    idle_.notify_all();
}

void DecodeWorker::dropQueued() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    idle_.notify_all();
}

// The lock is never held while decoding, so handing in and taking back never waits long.
void DecodeWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Quitting wins over a hold, so the join in the destructor cannot hang on a held worker.
        wake_.wait(lock, [this] { return quit_ || (!held_ && !queue_.empty()); });
        if (quit_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        Done done{job.ticket, decodeAudioFile(job.path, job.use)};
        lock.lock();
        done_.push_back(std::move(done));
        busy_ = false;
        if (queue_.empty() || held_) idle_.notify_all();
    }
}

}  // namespace engine
