#pragma once
// GoogleAnalytics sends the one analytics hit each screen makes when it is built: an HTTP
// GET of the collection endpoint's "/collect" path with a fixed query (the measurement
// protocol's app view) naming the screen. It is a layer with no state of its own that the
// screen adds as its child, so it lives as long as the screen (and, while a hit is out,
// until its answer came). Where the hits go and what they say about the app is
// configuration; with no endpoint configured a hit is built and traced as
// "http skipped URL" and never sent: a kids' game sends nothing anywhere unless told to.
// The answer is only logged. Engine thread only.

#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

struct AnalyticsConfig {
    std::string endpoint;    // "HOST:PORT" of the collection server; empty: send nothing
    std::string appName;     // the "an" value
    std::string propertyId;  // the "tid" value (every value is percent-encoded in the hit)
};

class GoogleAnalytics : public engine::Layer {
public:
    static constexpr const char* kRequestTag = "POST test1";

    static void configure(AnalyticsConfig config);  // for every hit from now on
    static const AnalyticsConfig& config();

    static GoogleAnalytics* create();  // autoreleased
    static engine::Scene* scene();     // a scene holding one analytics layer
    // What every screen's init does: a new analytics child of screen sends screenName.
    static GoogleAnalytics* addTo(engine::Node* screen, std::string_view screenName);

    bool init() override;                                 // the layer, touches on, createActor()
    void createActor() {}                                 // nothing to build
    void call_google_analytics(std::string_view screen);  // send one hit naming screen
    void onHttpRequestCompleted(engine::Ref* sender, const engine::HttpResponse& response);

    // The hit's URL for screen under the current configuration (no endpoint: the path and
    // query only).
    static std::string hitUrl(std::string_view screen);
    // Percent-encoding of every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~).
    static std::string urlEncode(std::string_view text);

    GoogleAnalytics() = default;  // for create(); use create()
};
