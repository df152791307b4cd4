#pragma once
// The thread behind HttpClient: one curl multi handle running every transfer at once.
// It knows nothing of targets or completions, only ids, so it never touches a Ref; each
// finished transfer is handed to the callback on the worker thread. Destroying the worker
// cancels whatever is still running and joins the thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "net/CurlHandles.h"

namespace engine {

struct HttpJob {
    uint64_t id = 0;
    std::string url;
    std::string tag;
    HttpClient::Limits limits;
};

class HttpWorker {
public:
    using Finished = std::function<void(uint64_t id, HttpResponse response)>;

    explicit HttpWorker(Finished finished);  // starts the thread
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;
    ~HttpWorker();  // cancels running transfers, joins

    void add(HttpJob job);  // any thread

private:
    struct Transfer;
    void run();
    void start(HttpJob job);
    void collectFinished();
    void finish(Transfer& transfer, CURLcode result);

    Finished finished_;
    CurlMulti multi_;
    std::mutex mutex_;
    std::vector<HttpJob> incoming_;
    bool stopping_ = false;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker thread only
    std::thread thread_;
};

}  // namespace engine
