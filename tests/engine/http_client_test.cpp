// The HTTP client against a small server of the test's own on 127.0.0.1: answers, errors,
// time-outs, many requests at once, and shutdown with requests still in flight (each
// traced as cancelled, so every request sent has an outcome line).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOkBody = "hello from the test server";
// At 65536 bytes the body is 64 times the 1024-byte limit that the outcome test sets, so /big is
// sure to exceed it.
constexpr size_t kBigBodyBytes = 64 * 1024;

// Serves on an ephemeral port of 127.0.0.1 from one thread until destroyed:
//   /ok 200 with kOkBody, /missing 404, /n/K 200 with body K, /big 200 with kBigBodyBytes,
//   /silent accepted and never answered.
class TestServer {
public:
    // The socket is bound to port 0, which lets the kernel pick a free port, so test processes
    // running side by side don't clash. It is already listening when the constructor returns, so a
    // connection made at once waits in the backlog even if the thread has not reached poll() yet.
    TestServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        EXPECT_EQ(::bind(listener_, asSockaddr(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 64), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, asSockaddr(&address), &length);
        // getsockname() has replaced the port 0 in the address with the one the kernel chose, in
        // network byte order.
        port_ = ntohs(address.sin_port);
        EXPECT_EQ(::pipe2(stopPipe_, O_CLOEXEC), 0);
        // Started last, because run() reads the listener and the stop pipe without any lock.
        thread_ = std::thread([this] { run(); });
    }
    // The thread captures this and the destructor closes the descriptors, so a copy would close
    // them twice and own no thread of its own.
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    // run() sleeps in poll() with no time limit, so a byte through the pipe is what wakes it. The
    // join has to come before the closes: until then the thread may still be using the descriptors
    // and changing clients_.
    ~TestServer() {
        const char stop = 1;
        EXPECT_EQ(::write(stopPipe_[1], &stop, 1), 1);
        thread_.join();
        for (const auto& [fd, request] : clients_)
            ::close(fd);
        ::close(listener_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts requests for /silent whose headers have fully arrived, not merely accepted
    // connections. The counter is atomic because the test thread reads it while the server thread
    // adds to it.
    int silentConnections() const { return silent_.load(); }
    int answered() const { return answered_.load(); }

    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static sockaddr* asSockaddr(sockaddr_in* address) {
        return reinterpret_cast<sockaddr*>(address);
    }

private:
    // The poll list is rebuilt on each round because accepting and serving both change clients_.
    // Slot 0 is the stop pipe, slot 1 the listener, and clients start at slot 2.
    void run() {
        for (;;) {
            std::vector<pollfd> fds{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& [fd, request] : clients_)
                fds.push_back({fd, POLLIN, 0});
            // A failed poll(), for instance one interrupted by a signal, leaves nothing to read in
            // revents, so the round starts over.
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) return;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                // The subscript inserts an empty request buffer for the new descriptor. It is not
                // in fds yet, so it is first polled in the next round.
                if (client >= 0) clients_[client];
            }
            // Walks the fds snapshot and not clients_, since serve() erases from the map.
            // Accepting comes before this loop, so a descriptor closed here can't be reused by a
            // new client within the same round.
            for (size_t i = 2; i < fds.size(); ++i) {
                // Any event bit counts, hang-ups and errors included: the recv() in serve() then
                // returns zero or less and the client is dropped.
                if (fds[i].revents) serve(fds[i].fd);
            }
        }
    }

    // Does one recv() per readiness event, so a slow client can't block the others. A request may
    // come in pieces, which gather in clients_ until the blank line that ends the headers.
    void serve(int fd) {
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero means the peer closed and a negative value an error. A connection left open by
        // /silent also ends here when its peer hangs up, or else in the destructor.
        if (got <= 0) {
            ::close(fd);
            clients_.erase(fd);
            return;
        }
        std::string& request = clients_[fd];
        request.append(buffer, static_cast<size_t>(got));
        if (request.find("\r\n\r\n") == std::string::npos) return;
        // Takes the text between the first two spaces. For "GET /n/7 HTTP/1.1" the first space is
        // at 3, so start is 4; the next is at 8, which gives the 4 characters "/n/7".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/silent") {
            ++silent_;
            request.clear();  // keep the connection, never answer
            return;
        }
        answer(fd, path);
        ::close(fd);
        clients_.erase(fd);
        // Raised only after the send and the close, so a test that sees the count rise knows the
        // server has finished with that answer.
        ++answered_;
    }

    // /ok has no branch of its own: it gets the defaults, as does any path not matched below.
    static void answer(int fd, const std::string& path) {
        std::string status = "200 OK";
        std::string body = kOkBody;
        if (path == "/missing") {
            status = "404 Not Found";
            body = "no such page";
        } else if (path == "/big") {
            body.assign(kBigBodyBytes, 'x');
        } else if (path.rfind("/n/", 0) == 0) {
            // Drops the three characters of "/n/", so "/n/17" is answered with "17".
            body = path.substr(3);
        }
        // Content-Length tells the client where the body ends, and "Connection: close" matches
        // serve() closing the socket straight afterwards. MSG_NOSIGNAL turns writing to a peer
        // that has hung up into an error return, where SIGPIPE would end the test process.
        const std::string response = "HTTP/1.1 " + status +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + body;
        ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::map<int, std::string> clients_;  // server thread only
    std::atomic<int> silent_{0};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

// A target that says when it is gone.
class Probe : public Ref {
public:
    // The flag is borrowed, so it must outlive the probe; the tests declare it before anything
    // that holds one.
    bool init(std::atomic<bool>* destroyed) {
        destroyed_ = destroyed;
        return true;
    }
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    std::atomic<bool>* destroyed_ = nullptr;
};

// A captured line is a time, a space, then kind and text. Comparison starts after the first space,
// so the time never matters, and whatever follows the prefix is ignored.
bool traceHasPrefix(const std::string& kindAndText) {
    const auto lines = Trace::instance().captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const size_t afterTime = line.find(' ');
        return afterTime != std::string::npos &&
               line.compare(afterTime + 1, kindAndText.size(), kindAndText) == 0;
    });
}

// The text of every traced "http" line, in order.
std::vector<std::string> httpLines() {
    // Skipping 6 characters from the first space removes that space and "http ", so a time
    // followed by "http GET u" becomes "GET u".
    std::vector<std::string> texts;
    for (const std::string& line : Trace::instance().captured()) {
        const size_t afterTime = line.find(' ');
        if (afterTime != std::string::npos && line.compare(afterTime + 1, 5, "http ") == 0)
            texts.push_back(line.substr(afterTime + 6));
    }
    return texts;
}

class ThreadsHttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        Trace::instance().startCapture();
    }
    void TearDown() override {
        // The client is shared by all tests in the process, so it is stopped and given default
        // limits again here. This also runs before server_ is destroyed, so the client is shut
        // down while its server still exists.
        HttpClient::instance().shutdown();
        HttpClient::instance().setLimits(HttpClient::Limits{});
        Director::reset();
        Trace::instance().stopCapture();
        setLogToStderr(true);
    }

    // Frames at 1/60 s of virtual time, with real time passing for the worker, until done.
    template <class Done>
    bool stepUntil(Done done, std::chrono::milliseconds limit = 8s) {
        // The deadline is in real time, because the network works in real time whatever the
        // virtual clock says. The condition is tested first, so one that already holds steps no
        // frame.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Director::instance().step(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    static void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Director::instance().step(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        }
    }

    TestServer server_;
};

TEST_F(ThreadsHttpClient, AnswerRunsTheCompletionOnTheEngineThreadAndReleasesTheTarget) {
    std::atomic<bool> destroyed{false};
    RefPtr<Probe> probe = makeAutoreleased<Probe>(&destroyed);
    std::vector<HttpResponse> responses;
    std::thread::id ranOn;
    const std::string url = server_.url("/ok");
    HttpClient::instance().send({url, "first", probe.get(), [&](const HttpResponse& response) {
                                     responses.push_back(response);
                                     ranOn = std::this_thread::get_id();
                                 }});
    EXPECT_TRUE(traceHasPrefix("http GET " + url));
    EXPECT_TRUE(responses.empty()) << "the completion waits for a frame";

    ASSERT_TRUE(stepUntil([&] { return !responses.empty(); }));
    // Extra frames give a completion that wrongly ran twice the chance to show up in the count
    // below.
    stepFrames(3);
    ASSERT_EQ(responses.size(), 1u);
    const HttpResponse& response = responses[0];
    EXPECT_TRUE(response.succeeded);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, kOkBody);
    EXPECT_EQ(response.tag, "first");
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(traceHasPrefix("http done first 200"));
    EXPECT_EQ(probe->referenceCount(), 1u) << "the client let go of the target";
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
}

TEST_F(ThreadsHttpClient, EveryOutcomeIsReportedInTheResponseAndTheTrace) {
    struct Case {
        const char* tag;
        std::string url;
        bool succeeded;
        long statusCode;
        const char* errorHas;
    };
    // Set before anything is sent. The last value is the body limit that /big breaks; the short
    // times keep the unanswered request well under the 3 s bound checked below.
    HttpClient::instance().setLimits({500ms, 1000ms, 1024});

    // A bound socket that never listens: connecting to it is refused, with no race
    // against anyone else taking the port.
    const int unused = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = TestServer::loopback(0);
    ASSERT_EQ(::bind(unused, TestServer::asSockaddr(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(unused, TestServer::asSockaddr(&address), &length);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    // A 404 is a success here, since an HTTP answer did arrive. "onnect" and "rotocol" leave out
    // the first letter so that either case matches, and 99999 is above 65535, the highest TCP
    // port.
    const std::vector<Case> cases = {
        {"notFound", server_.url("/missing"), true, 404, ""},
        {"refused", refused + "/ok", false, 0, "onnect"},
        {"neverAnswers", server_.url("/silent"), false, 0, "timed out"},
        {"bodyOverTheLimit", server_.url("/big"), false, 0, "larger than 1024 bytes"},
        {"notHttp", "file:///etc/hostname", false, 0, "rotocol"},
        {"malformed", "http://127.0.0.1:99999/", false, 0, "URL"},
    };
    std::map<std::string, HttpResponse> responses;
    std::map<std::string, std::chrono::steady_clock::duration> took;
    const auto started = std::chrono::steady_clock::now();
    // All are sent before the first frame, so they are in flight together and each time in took is
    // measured from the same start.
    for (const Case& c : cases) {
        HttpClient::instance().send({c.url, c.tag, nullptr, [&](const HttpResponse& response) {
                                         responses[response.tag] = response;
                                         took[response.tag] =
                                             std::chrono::steady_clock::now() - started;
                                     }});
    }
    ASSERT_TRUE(stepUntil([&] { return responses.size() == cases.size(); }));
    ::close(unused);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const HttpResponse& response = responses[c.tag];
        EXPECT_EQ(response.succeeded, c.succeeded);
        EXPECT_EQ(response.statusCode, c.statusCode);
        // An empty errorHas is found at position 0 of any string, so the 404 case passes this
        // without a branch.
        EXPECT_NE(response.error.find(c.errorHas), std::string::npos) << response.error;
        const std::string traced = c.succeeded
                                       ? formatText("http done %s %ld", c.tag, c.statusCode)
                                       : "http failed " + std::string(c.tag) + " " + response.error;
        EXPECT_TRUE(traceHasPrefix(traced)) << traced;
        if (!c.succeeded) {
            EXPECT_TRUE(response.body.empty());
        }
        EXPECT_LT(took[c.tag], 3s) << "the time-outs bound every request";
    }
}

TEST_F(ThreadsHttpClient, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
    constexpr int kRequests = 20;
    std::map<std::string, std::string> bodyByTag;
    for (int k = 0; k < kRequests; ++k) {
        const std::string tag = std::to_string(k);
        HttpClient::instance().send(
            {server_.url("/n/" + tag), tag, nullptr, [&](const HttpResponse& response) {
                 EXPECT_EQ(response.statusCode, 200);
                 bodyByTag[response.tag] = response.body;
             }});
    }
    // No frame has been stepped yet, so all 20 still count as pending however quickly the server
    // answered.
    EXPECT_EQ(HttpClient::instance().pendingCount(), size_t{kRequests});
    ASSERT_TRUE(stepUntil([&] { return bodyByTag.size() == size_t{kRequests}; }));
    for (const auto& [tag, body] : bodyByTag)
        EXPECT_EQ(body, tag);
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
}

TEST_F(ThreadsHttpClient, ShutdownCancelsRequestsInFlightWithoutCallingBack) {
    constexpr int kSilent = 5;
    std::atomic<bool> destroyed{false};
    int completions = 0;
    {
        // The requests hold the only references to the target.
        RefPtr<Probe> probe = makeAutoreleased<Probe>(&destroyed);
        // After this only the RefPtr and, soon, the requests hold the probe. Once the block ends
        // the requests alone keep it alive, so destroyed shows exactly when the client lets go.
        Director::instance().step(1.0 / 60);  // drains the creation reference
        for (int i = 0; i < kSilent; ++i) {
            HttpClient::instance().send({server_.url("/silent"), "silent", probe.get(),
                                         [&](const HttpResponse&) { ++completions; }});
        }
        // Answered but, with no frame stepped, its completion is still queued or on its way.
        HttpClient::instance().send(
            {server_.url("/ok"), "ok", probe.get(), [&](const HttpResponse&) { ++completions; }});
    }
    // Waits in real time without stepping, because a frame could run the completion of "ok" and
    // the test needs it still undelivered at shutdown.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((server_.silentConnections() < kSilent || server_.answered() < 1) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(server_.silentConnections(), kSilent);
    EXPECT_FALSE(destroyed);

    const auto started = std::chrono::steady_clock::now();
    HttpClient::instance().shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "no waiting for time-outs";
    EXPECT_TRUE(destroyed) << "shutdown released the target";
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    HttpClient::instance().shutdown();  // a second time does nothing

    // A completion that had survived the shutdown in some queue would run during these frames.
    stepFrames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(traceHasPrefix("http done"));
    EXPECT_FALSE(traceHasPrefix("http failed"));
    // Every request sent has its outcome in the trace, in the order they were sent, the
    // answered one whose completion never ran included; the second shutdown adds nothing.
    std::vector<std::string> expected;
    // The list comes to 12 lines: six GETs in sending order, then six cancellations in the same
    // order.
    for (int i = 0; i < kSilent; ++i)
        expected.push_back("GET " + server_.url("/silent"));
    expected.push_back("GET " + server_.url("/ok"));
    for (int i = 0; i < kSilent; ++i)
        expected.push_back("cancelled silent");
    expected.push_back("cancelled ok");
    EXPECT_EQ(httpLines(), expected);

    // The client starts again on the next request.
    HttpClient::instance().send(
        {server_.url("/ok"), "again", nullptr, [&](const HttpResponse&) { ++completions; }});
    // The count was still 0 after the shutdown, so reaching 1 can only come from the new request.
    ASSERT_TRUE(stepUntil([&] { return completions == 1; }));
    EXPECT_TRUE(traceHasPrefix("http done again 200"));
}

}  // namespace
}  // namespace engine
