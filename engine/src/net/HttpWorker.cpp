/*
 * Runs HTTP GET transfers on one thread around a curl multi handle. add() queues a job under the
 * mutex and wakes the poll; run() takes the whole queue, turns each job into a Transfer, lets curl
 * make progress and passes what has finished to finish(), which builds the response and calls the
 * callback. The mutex covers only the queue and the stop flag, so neither curl nor the callback
 * runs with it held.
 */
#include "net/HttpWorker.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

// How long the worker sleeps when nothing happens; new work and shutdown wake it at once.
constexpr int kIdlePollMilliseconds = 1000;
constexpr const char* kAllowedProtocols = "http,https";

}  // namespace

// State of one request. curl keeps raw pointers to this object and its error buffer, so it must
// stay at one address: copying is off and the map holds it by pointer.
struct HttpWorker::Transfer {
    Transfer(CURLM* owner, HttpJob job)
        : multi(owner),
          id(job.id),
          tag(std::move(job.tag)),
          maxBodyBytes(job.limits.maxBodyBytes) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The destructor body runs before the members are destroyed, so the easy handle leaves the
        // multi handle before it is freed.
        if (easy && added) curl_multi_remove_handle(multi, easy.get());
    }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // With a limit of 10 and 8 bytes stored, a chunk of 2 is accepted and a chunk of 3 ends
        // the transfer.
        if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    CURLM* multi;
    uint64_t id;
    std::string tag;
    size_t maxBodyBytes;
    std::string body;
    bool tooLarge = false;
    bool added = false;
    char error[CURL_ERROR_SIZE] = {};
    CurlEasy easy;
};

HttpWorker::HttpWorker(Finished finished)
    : finished_(std::move(finished)), multi_(curl_multi_init()) {
    if (!multi_) {
        log("HTTP: cannot start libcurl; every request will fail");
        return;
    }
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (!thread_.joinable()) return;
    // Sent after the flag is set. curl remembers a wakeup that arrives before the poll starts, so
    // a stop between the check and the poll is not slept through.
    curl_multi_wakeup(multi_.get());
    thread_.join();
}

void HttpWorker::add(HttpJob job) {
    if (!multi_) {
        // No thread exists in this case, so the callback runs on the caller's thread, before add()
        // returns.
        Transfer transfer(nullptr, std::move(job));
        finish(transfer, CURLE_FAILED_INIT);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_.get());
}

void HttpWorker::run() {
    for (;;) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard lock(mutex_);
            // Jobs still queued at this point, like the running transfers cleared below, end
            // without a callback.
            if (stopping_) break;
            jobs.swap(incoming_);
        }
        for (auto& job : jobs)
            start(std::move(job));
        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        collectFinished();
        curl_multi_poll(multi_.get(), nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
    // Cancelled: each transfer leaves the multi handle before its easy handle is freed.
    transfers_.clear();
}

void HttpWorker::start(HttpJob job) {
    // Copied first, because the job is moved into the transfer on construction.
    const std::string url = job.url;
    const HttpClient::Limits limits = job.limits;
    auto transfer = std::make_unique<Transfer>(multi_.get(), std::move(job));
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (!easy) {
        finish(*transfer, CURLE_FAILED_INIT);
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Keeps curl from using signals for timeouts, which are unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(multi_.get(), easy) != CURLM_OK) {
        // added is still false here, so the destructor does not try to remove the handle.
        finish(*transfer, CURLE_FAILED_INIT);
        return;
    }
    transfer->added = true;
    transfers_.emplace(easy, std::move(transfer));
}

void HttpWorker::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = transfers_.find(message->easy_handle);
        if (found == transfers_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        // The message is valid only while the easy handle stays in the multi handle, so the result
        // is read before transfer is destroyed.
        finish(*transfer, message->data.result);
    }
}

void HttpWorker::finish(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    response.tag = std::move(transfer.tag);
    // This means the transfer worked, not that the server agreed: a 404 also arrives as succeeded,
    // with statusCode 404.
    if (result == CURLE_OK) {
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &response.statusCode);
        response.succeeded = true;
        response.body = std::move(transfer.body);
    } else if (transfer.tooLarge) {
        // Tested before the general case, where curl would report only a failed write.
        response.error =
            "response body larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
    } else {
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
    }
    finished_(transfer.id, std::move(response));
}

}  // namespace engine
