#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "net/HttpWorker.h"

namespace engine {

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() = default;

// Silent: at exit the trace may already be gone, and a front end that wants the outcomes
// traced calls shutdown() first.
HttpClient::~HttpClient() {
    stopWorkerAndDropPending();
}

void HttpClient::setLimits(const Limits& limits) {
    limits_ = limits;
}

void HttpClient::send(HttpRequest request) {
    trace("http", "GET " + request.url);
    if (!worker_) {
        // libcurl's global set-up is not thread-safe everywhere: do it once, before the
        // first worker thread exists.
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // Looked up here, on the engine thread, so the worker never creates the director.
        Director* director = &Director::instance();
        worker_ = std::make_unique<HttpWorker>([this, director](uint64_t id,
                                                                HttpResponse response) {
            director->post([this, id, response = std::move(response)] { deliver(id, response); });
        });
    }
    const uint64_t id = nextId_++;
    pending_.emplace(
        id, Pending{request.tag, std::move(request.target), std::move(request.completion)});
    worker_->add(HttpJob{id, std::move(request.url), std::move(request.tag), limits_});
}

void HttpClient::deliver(uint64_t id, const HttpResponse& response) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;  // cancelled by shutdown()
    Pending pending = std::move(found->second);
    pending_.erase(found);
    if (response.succeeded) {
        trace("http", formatText("done %s %ld", response.tag.c_str(), response.statusCode));
    } else {
        trace("http", "failed " + response.tag + " " + response.error);
    }
    if (pending.completion) pending.completion(response);
}

void HttpClient::shutdown() {
    // Ids grow with every send, so the map's order is the order sent.
    for (const auto& [id, pending] : pending_)
        trace("http", "cancelled " + pending.tag);
    stopWorkerAndDropPending();
}

void HttpClient::stopWorkerAndDropPending() {
    worker_.reset();
    // Moved out first: a target's destructor may use the client again.
    auto dropped = std::move(pending_);
    pending_.clear();
}

}  // namespace engine
