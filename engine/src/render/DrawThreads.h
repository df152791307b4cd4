#pragma once
// A small pool of drawing threads, made once: run(n, work) calls work(0) ... work(n - 1),
// each exactly once, spread over the pool's threads and the caller's, and returns when all
// are done. Jobs are taken in order from a shared counter, so a slow band does not hold up
// the others. Used by the renderer for the row bands of a frame; not reentrant.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DrawThreads {
public:
    explicit DrawThreads(int threads);  // threads - 1 workers; the caller is the last thread
    DrawThreads(const DrawThreads&) = delete;
    DrawThreads& operator=(const DrawThreads&) = delete;
    ~DrawThreads();

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    void run(int jobs, const std::function<void(int)>& work);

private:
    void serve();
    void takeJobs();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* work_ = nullptr;  // the batch running now
    int jobs_ = 0;
    int next_ = 0;      // the next job to take
    int finished_ = 0;  // jobs done in this batch
    uint64_t batch_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
