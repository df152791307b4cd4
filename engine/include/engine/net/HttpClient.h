#pragma once
// The engine's HTTP client: asynchronous GETs run by libcurl on one worker thread, started
// on first use. A completion runs on the engine thread at the start of the frame after
// the answer arrived (it is posted to the director). Time-outs keep a dead or slow network
// from holding a request for long. shutdown() cancels whatever is still in flight: no
// completion of those ever runs and their targets are released on the calling thread.
// Engine thread only; the worker never touches a Ref.
//
// Traced: "http GET URL" when sent, then one outcome: "http done TAG CODE" or "http failed
// TAG ERROR" when the completion runs, or "http cancelled TAG" when shutdown() drops it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

class HttpWorker;

class HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{3000};  // to establish the connection
        std::chrono::milliseconds totalTimeout{5000};    // for the whole transfer
        std::size_t maxBodyBytes = 8 * 1024 * 1024;      // a larger body fails the request
    };

    static HttpClient& instance();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request);        // trace "http GET URL" and start it
    void setLimits(const Limits& limits);  // for requests sent from now on
    const Limits& limits() const { return limits_; }
    std::size_t pendingCount() const { return pending_.size(); }  // completions not yet run
    // Cancel everything in flight (each traced as cancelled, in the order sent), join the
    // worker and drop pending completions; the client starts again on the next send().
    // Safe to call more than once.
    void shutdown();

private:
    struct Pending {
        std::string tag;
        RefPtr<Ref> target;
        std::function<void(const HttpResponse&)> completion;
    };

    HttpClient();
    ~HttpClient();
    void deliver(uint64_t id, const HttpResponse& response);
    void stopWorkerAndDropPending();

    Limits limits_;
    uint64_t nextId_ = 1;  // never reused, so a stale completion never finds a new request
    std::map<uint64_t, Pending> pending_;
    std::unique_ptr<HttpWorker> worker_;
};

}  // namespace engine
