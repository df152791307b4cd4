// The analytics hit every screen sends: its exact query, the encoding of every value, that
// nothing leaves the machine without a configured endpoint, and what the answer logs. The
// sending cases run against a small HTTP server of the test's own on 127.0.0.1.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/GoogleAnalytics.h"
#include "engine/net/HttpClient.h"
#include "kit/ORPNavigation.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono_literals;

// The two bytes after GIF89a are control bytes (0x01 and a newline), so the answer also exercises
// the escaping of the printed dump.
constexpr const char* kAnswerBody = "GIF89a\x01\n";

// The whole request target for the configuration that configure() sets: the name and property id
// here must change together with those there. The screen is inserted as it stands, so callers pass
// names that need no encoding. cid is the encoded app name with the property id joined on
// directly.
std::string expectedQuery(const std::string& screen) {
    return "/collect?v=1&ul=en-us&t=appview&sr=320x480&an=Kids%20Doctor%20%26%20Co&a=448166238"
           "&tid=UA-12345-6&aid=com.tobrinex.zuvinoparlet&cid=Kids%20Doctor%20%26%20CoUA-12345-6"
           "&_u=.sB&av=3.1.4&_v=ma1b3&cd=" +
           screen + "&qt=2500&z=185";
}

// Port 0 makes bind pick a free port, which getsockname then reports. Port and address are stored
// in network byte order.
sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

sockaddr* asSockaddr(sockaddr_in* address) {
    return reinterpret_cast<sockaddr*>(address);
}

// Answers every request on an ephemeral port of 127.0.0.1 with one status and kAnswerBody,
// and keeps each request's target. One request per connection, one thread.
class CollectServer {
public:
    // The socket listens before the constructor returns, so a client may connect at once: the
    // connection waits in the backlog until the thread accepts it.
    explicit CollectServer(const char* status) : status_(status) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        EXPECT_EQ(::bind(listener_, asSockaddr(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 16), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, asSockaddr(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the listener and the port are set, because run() uses this object
        // from its first step.
        thread_ = std::thread([this] { run(); });
    }
    // The thread holds this object's address and the destructor closes the socket, so there can be
    // only one owner.
    CollectServer(const CollectServer&) = delete;
    CollectServer& operator=(const CollectServer&) = delete;
    // The flag is raised first, then the thread is joined, and only then is the socket closed, so
    // run() never polls a closed descriptor.
    ~CollectServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, since the server's thread may append while the test is
    // looking.
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    void run() {
        while (!stop_) {
            // The wait is cut into 10 ms pieces so that the loop gets back to stop_ even when no
            // client comes. A timeout (0) and an error (-1) both just start the next round.
            pollfd listening{listener_, POLLIN, 0};
            if (::poll(&listening, 1, 10) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            serve(client);
            ::close(client);
        }
    }

    void serve(int client) {
        std::string request;
        char buffer[4096];
        // A request may arrive in several pieces, so they are gathered until the blank line that
        // ends the headers.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            // The client closed or failed before its headers were complete: no target is kept and
            // no answer is sent.
            if (got <= 0) return;
            request.append(buffer, static_cast<size_t>(got));
        }
        // The target lies between the first two spaces. In "GET /collect?v=1 HTTP/1.1" start is 4
        // and the next space is at 16, which gives the 12 characters "/collect?v=1".
        const size_t start = request.find(' ') + 1;
        {
            // Recorded before the answer goes out, so a client that has its answer is sure to find
            // its target in the list. The lock is released before the send.
            std::lock_guard lock(mutex_);
            targets_.push_back(request.substr(start, request.find(' ', start) - start));
        }
        const std::string body = kAnswerBody;
        const std::string answer = std::string("HTTP/1.1 ") + status_ +
                                   "\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    // Only the pointer is kept, so the text must outlive the server; the tests pass string
    // literals.
    const char* status_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    // Declared after the members run() uses, so they are all constructed before a thread can
    // exist.
    std::thread thread_;
};

// A port nothing listens on: bound, then closed.
uint16_t refusingPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    EXPECT_EQ(::bind(probe, asSockaddr(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, asSockaddr(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The home screen, as far as analytics goes: its init sends its name.
class HomeScreen : public engine::Layer {
public:
    static HomeScreen* create() { return engine::makeAutoreleased<HomeScreen>(); }
    static engine::Scene* scene() { return ORPScreenScene<HomeScreen>("HelloWorld"); }
    bool init() override {
        if (!Layer::init()) return false;
        // The hit's name is spelled differently from the scene's "HelloWorld", and this spelling
        // is what cd must carry.
        GoogleAnalytics::addTo(this, "Helloworld");
        return true;
    }
};

class AnalyticsTest : public enginetest::EngineTest {
protected:
    // Each test starts without an endpoint; those that want a hit sent configure one themselves.
    void SetUp() override {
        EngineTest::SetUp();
        configure("");
    }
    // The HTTP client is shut down first, while the configuration and the engine fixture are still
    // in place.
    void TearDown() override {
        engine::HttpClient::instance().shutdown();
        GoogleAnalytics::configure({});
        EngineTest::TearDown();
    }

    // The app name holds spaces and an ampersand on purpose, so every expected query also checks
    // the encoding.
    static void configure(const std::string& endpoint) {
        GoogleAnalytics::configure({endpoint, "Kids Doctor & Co", "UA-12345-6"});
    }

    // Frames of virtual time, with real time passing for the HTTP worker, until done.
    template <class Done>
    bool framesUntil(Done done) {
        // The limit is real time on the steady clock, so a hit that never completes fails the test
        // after 8 seconds instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Until the completion of the one hit sent has run.
    bool answered() {
        return framesUntil([&] {
            const std::vector<std::string> http = traced("http");
            // Both conditions are needed: nothing may be pending, and the trace must hold an
            // outcome. The "GET " line traced on sending matches neither prefix.
            return engine::HttpClient::instance().pendingCount() == 0 &&
                   std::any_of(http.begin(), http.end(), [](const std::string& line) {
                       return line.starts_with("done ") || line.starts_with("failed ");
                   });
        });
    }
};

TEST_F(AnalyticsTest, TheAppNameIsPercentEncodedButForUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Letters, digits and - . _ ~ stay as they are, and every other byte becomes % and two hex
    // digits. Encoding goes byte by byte: the two UTF-8 bytes of an accented e become %C3%A9.
    const Case cases[] = {
        {"Zuvinoparlet", "Zuvinoparlet"},
        {"a-b.c_d~e09", "a-b.c_d~e09"},
        {"Kids Doctor & Co", "Kids%20Doctor%20%26%20Co"},
        {"100%/?#=+", "100%25%2F%3F%23%3D%2B"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoogleAnalytics::urlEncode(c.text), c.encoded);
}

// The names of the query's parameters, in order.
std::vector<std::string> queryKeys(const std::string& url) {
    // Walks from separator to separator. For "/collect?v=1&z=185" start goes from 8 to 9, the next
    // & is at 12 and the key is v; the second round yields z. A URL without a question mark gives
    // an empty list.
    std::vector<std::string> keys;
    size_t start = url.find('?');
    while (start != std::string::npos) {
        ++start;
        const size_t end = url.find('&', start);
        // For the last parameter end is npos; the count is then huge and substr stops at the end
        // of the string. Storing npos in start ends the loop.
        const std::string parameter = url.substr(start, end - start);
        keys.push_back(parameter.substr(0, parameter.find('=')));
        start = end;
    }
    return keys;
}

TEST_F(AnalyticsTest, EveryValueIsEncodedSoNoneAddsParametersOrCutsTheHit) {
    struct Case {
        AnalyticsConfig config;
        const char* screen;
        std::vector<std::string> has;  // pieces of the hit, encoded
    };
    // Each case puts separators into values: an ampersand or equals sign could add a parameter,
    // and a # could start a fragment. The expected pieces begin and end with &, so they match a
    // whole value.
    const Case cases[] = {
        {{"", "App", "UA-1&tid=other#frag"},
         "Helloworld",
         {"&tid=UA-1%26tid%3Dother%23frag&", "&cid=AppUA-1%26tid%3Dother%23frag&"}},
        {{"", "A&an=b", "UA-2"}, "Helloworld", {"&an=A%26an%3Db&", "&cid=A%26an%3DbUA-2&"}},
        {{"", "App", "UA 3/4?"},
         "Level#1&cd=x",
         {"&tid=UA%203%2F4%3F&", "&cd=Level%231%26cd%3Dx&"}},
    };
    const std::vector<std::string> keys = {"v",   "ul", "t",  "sr", "an", "a",  "tid", "aid",
                                           "cid", "_u", "av", "_v", "cd", "qt", "z"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.propertyId + " " + c.config.appName + " " + c.screen);
        GoogleAnalytics::configure(c.config);
        const std::string hit = GoogleAnalytics::hitUrl(c.screen);
        // Comparing the full list in order catches an added, a lost and a moved parameter alike.
        EXPECT_EQ(queryKeys(hit), keys) << hit;
        EXPECT_EQ(hit.find('#'), std::string::npos) << hit;
        for (const std::string& piece : c.has)
            EXPECT_NE(hit.find(piece), std::string::npos) << piece << " in " << hit;
    }
}

TEST_F(AnalyticsTest, WithoutAnEndpointTheHitIsTracedAndNotSent) {
    // On this screen NoBorder scales by 4, the larger of 3.375 and 4, so only 1080 / 4 = 270
    // points of the width are visible. A size taken from the visible area or the device would show
    // up in sr.
    director().setFrameSize({1080, 1920});
    director().setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    engine::Scene* scene = runScene("PlayArea_1");
    GoogleAnalytics* analytics = GoogleAnalytics::addTo(scene, "Playarea_1");
    EXPECT_EQ(analytics->parent(), scene);
    EXPECT_TRUE(analytics->isTouchEnabled());
    EXPECT_EQ(traced("http"), std::vector<std::string>{"skipped " + expectedQuery("Playarea_1")})
        << "sr is the window's 320x480 on every screen";
    EXPECT_EQ(engine::HttpClient::instance().pendingCount(), 0u);
}

using ThreadsAnalyticsHit = AnalyticsTest;

TEST_F(ThreadsAnalyticsHit, TheServerGetsTheExactQueryAndTheAnswerIsLogged) {
    struct Case {
        const char* status;
        std::vector<std::string> logged;
    };
    // Both statuses count as answers and log the same first three lines; only 200 adds the success
    // line.
    const Case cases[] = {
        {"200 OK",
         {"POST test1 completed", "response code: 200",
          "response code: HTTP Status Code: 200, tag = POST test1", "Success. Thank You"}},
        {"404 Not Found",
         {"POST test1 completed", "response code: 404",
          "response code: HTTP Status Code: 404, tag = POST test1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CollectServer server(c.status);
        configure(server.endpoint());
        engine::Scene* scene = runScene("StoryScene");
        // Restarted after the scene is running, so the trace holds only what the hit causes.
        engine::Trace::instance().startCapture();
        testing::internal::CaptureStdout();
        GoogleAnalytics::addTo(scene, "Story_Scene");
        EXPECT_EQ(traced("http"), std::vector<std::string>{"GET http://" + server.endpoint() +
                                                           expectedQuery("Story_Scene")});
        const bool done = answered();
        // Taken before the assertion on done, which can leave the test: a capture left open would
        // break the next CaptureStdout.
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(done);
        EXPECT_EQ(server.targets(), std::vector<std::string>{expectedQuery("Story_Scene")});
        EXPECT_EQ(traced("log"), c.logged);
        // The body is the server's bytes: shown on one line, control bytes escaped.
        EXPECT_EQ(printed, "Http Test, dump data: GIF89a\\x01\\x0a\n");
        // The next case gets a new server on another port, so the client and the director start
        // over too.
        engine::HttpClient::instance().shutdown();
        engine::Director::reset();
    }
}

TEST_F(ThreadsAnalyticsHit, EnteringTheHomeScreenTwiceSendsTwoHits) {
    CollectServer server("200 OK");
    configure(server.endpoint());
    runScene("LevelScreen");
    for (int entry = 0; entry < 2; ++entry) {
        // A new HomeScreen is built on each pass, and its init sends a hit.
        ORPNavigation::presentView(HomeScreen::scene());
        frames(1);
    }
    testing::internal::CaptureStdout();
    ASSERT_TRUE(framesUntil([&] {
        // Arrival at the server is not enough: waiting for the pending count as well lets both
        // completions print while stdout is still captured.
        return server.targets().size() == 2 && engine::HttpClient::instance().pendingCount() == 0;
    }));
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(server.targets(), std::vector<std::string>(2, expectedQuery("Helloworld")));
}

TEST_F(ThreadsAnalyticsHit, ARefusedConnectionIsLoggedAndTheGameCarriesOn) {
    configure("127.0.0.1:" + std::to_string(refusingPort()));
    engine::Scene* scene = runScene("Level_Screen");
    GoogleAnalytics::addTo(scene, "Level_Screen");
    ASSERT_TRUE(answered());
    const std::vector<std::string> logged = traced("log");
    // Four lines are fixed. The fifth carries the error's text, so only its prefix and the
    // presence of some reason are checked. The status is 0 because no response came.
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(logged.begin(), logged.begin() + 4),
              (std::vector<std::string>{"POST test1 completed", "response code: 0",
                                        "response code: HTTP Status Code: 0, tag = POST test1",
                                        "response failed"}));
    EXPECT_TRUE(logged[4].starts_with("error buffer: ")) << logged[4];
    EXPECT_GT(logged[4].size(), std::string("error buffer: ").size()) << "the reason is given";

    const uint64_t before = director().frameCount();
    frames(3);
    EXPECT_EQ(director().frameCount(), before + 3);
    EXPECT_EQ(director().runningScene(), scene) << "the screen carries on";
}

}  // namespace
