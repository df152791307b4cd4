/*
 * Builds a screen-view hit as a URL, sends it and logs the answer. A screen calls addTo, which
 * attaches a new layer and has it send at once; the URL is put together from the shared
 * configuration and the current window size, then either traced or handed to the HTTP client. The
 * client's completion comes back to the same layer, which writes the outcome to the log and a
 * printable form of the body to standard output. The configuration is one process-wide object, so
 * it has to be set before the first screen is built for that screen's hit to use it.
 */
#include "bridge/GoogleAnalytics.h"

#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

namespace {

constexpr long kHttpOk = 200;

AnalyticsConfig& currentConfig() {
    static AnalyticsConfig config;
    return config;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The body as one printable line: the answer is the server's bytes (a GIF, for the real
// endpoint), and raw control bytes must not reach a terminal.
std::string printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5c, so a literal "\x0a" in the body cannot be
        // mistaken for an escaped line feed.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text += c;
        } else {
            // Holds exactly a backslash, an x, two hex digits and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}

}  // namespace

void GoogleAnalytics::configure(AnalyticsConfig config) {
    currentConfig() = std::move(config);
}

const AnalyticsConfig& GoogleAnalytics::config() {
    // A reference to the live object: a later configure changes what the caller sees through it.
    return currentConfig();
}

GoogleAnalytics* GoogleAnalytics::create() {
    return engine::makeAutoreleased<GoogleAnalytics>();
}

engine::Scene* GoogleAnalytics::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("GoogleAnalytics");
    scene->addChild(create());
    return scene;
}

GoogleAnalytics* GoogleAnalytics::addTo(engine::Node* screen, std::string_view screenName) {
    GoogleAnalytics* analytics = create();
    // Attached before sending, so the screen already owns the autoreleased layer when the request
    // goes out.
    screen->addChild(analytics);
    analytics->call_google_analytics(screenName);
    return analytics;
}

bool GoogleAnalytics::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    createActor();
    return true;
}

std::string GoogleAnalytics::urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Where char is signed, a byte above 0x7f would be negative and the shift below would
        // index outside kHex, hence the unsigned copy.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            // Works byte by byte, so a space becomes %20, an ampersand %26, and a two-byte UTF-8
            // character such as 0xC3 0xA9 becomes %C3%A9.
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xf];
        }
    }
    return encoded;
}

std::string GoogleAnalytics::hitUrl(std::string_view screen) {
    const AnalyticsConfig& config = currentConfig();
    const engine::Size window = engine::Director::instance().winSize();
    // The casts drop any fraction, so a 320 by 480 window is sent as 320x480.
    const std::string windowSize = std::to_string(static_cast<int>(window.width)) + "x" +
                                   std::to_string(static_cast<int>(window.height));
    // Every value is encoded, so none can add a parameter, end the query or start a fragment.
    const std::pair<const char*, std::string> parameters[] = {
        {"v", "1"},
        {"ul", "en-us"},
        {"t", "appview"},
        {"sr", windowSize},
        {"an", config.appName},
        {"a", "448166238"},
        {"tid", config.propertyId},
        {"aid", "com.tobrinex.zuvinoparlet"},
        {"cid", config.appName + config.propertyId},
        {"_u", ".sB"},
        {"av", "3.1.4"},
        {"_v", "ma1b3"},
        {"cd", std::string(screen)},
        {"qt", "2500"},
        {"z", "185"},
    };
    std::string url = config.endpoint.empty() ? "" : "http://" + config.endpoint;
    url += "/collect";
    // The first parameter follows a question mark; after it the separator switches to an ampersand
    // for the rest.
    char separator = '?';
    for (const auto& [name, value] : parameters) {
        url += separator;
        url += name;
        url += '=';
        url += urlEncode(value);
        separator = '&';
    }
    return url;
}

void GoogleAnalytics::call_google_analytics(std::string_view screen) {
    // Built before the endpoint is checked, because the skipped case traces the same URL, only
    // without scheme and host.
    std::string url = hitUrl(screen);
    if (currentConfig().endpoint.empty()) {
        engine::trace("http", "skipped " + url);
        return;
    }
    engine::HttpRequest request;
    request.url = std::move(url);
    request.tag = kRequestTag;
    request.target = this;  // keeps this layer alive until the completion has run
    request.completion = [this](const engine::HttpResponse& response) {
        onHttpRequestCompleted(this, response);
    };
    engine::HttpClient::instance().send(std::move(request));
}

void GoogleAnalytics::onHttpRequestCompleted(engine::Ref* /*sender*/,
                                             const engine::HttpResponse& response) {
    if (!response.tag.empty()) engine::log("%s completed", response.tag.c_str());
    engine::log("response code: %ld", response.statusCode);
    // The line is formatted first and passed through "%s", so a percent sign in the tag is printed
    // as it is and not read as a format.
    engine::log("response code: %s", engine::formatText("HTTP Status Code: %ld, tag = %s",
                                                        response.statusCode, response.tag.c_str())
                                         .c_str());
    // The status code and the succeeded flag are tested separately; the flag alone decides whether
    // the error text or the body is written.
    if (response.statusCode == kHttpOk) engine::log("Success. Thank You");
    if (!response.succeeded) {
        engine::log("response failed");
        engine::log("error buffer: %s", response.error.c_str());
        return;
    }
    std::printf("Http Test, dump data: %s\n", printable(response.body).c_str());
}
