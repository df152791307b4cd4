/*
 * Spreads the numbered jobs of a batch over worker threads and the calling thread. run publishes
 * the batch under the mutex, wakes the workers and takes jobs itself; each worker compares the
 * batch number with the last one it saw, so it sleeps until a new batch appears. The caller then
 * waits on the finished count, because workers may still be busy when no job is left to take.
 */
#include "DrawThreads.h"

namespace engine {

DrawThreads::DrawThreads(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { serve(); });
}

DrawThreads::~DrawThreads() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void DrawThreads::run(int jobs, const std::function<void(int)>& work) {
    if (jobs <= 0) return;
    if (workers_.empty()) {
        for (int i = 0; i < jobs; ++i)
            work(i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        jobs_ = jobs;
        next_ = 0;
        finished_ = 0;
        ++batch_;
    }
    wake_.notify_all();
    takeJobs();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == jobs_; });
    // A worker that wakes only now finds null and takes nothing, so the caller's function is not
    // used after run returns.
    work_ = nullptr;
}

// Takes jobs of the current batch until none is left.
void DrawThreads::takeJobs() {
    std::unique_lock lock(mutex_);
    while (work_ && next_ < jobs_) {
        const int job = next_++;
        const std::function<void(int)>& work = *work_;
        lock.unlock();
        work(job);
        lock.lock();
        if (++finished_ == jobs_) done_.notify_one();
    }
}

void DrawThreads::serve() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
            if (stopping_) return;
            seen = batch_;
        }
        takeJobs();
    }
}

}  // namespace engine
