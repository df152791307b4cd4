#pragma once
// Test fixture for anything that runs on the engine: a fresh director with a virtual clock,
// a captured trace, and helpers to run frames. TearDown resets the engine and drains the
// autorelease pool, so every test starts like a new process and LeakSanitizer sees the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/StandInArt.h"
#include "engine/scene/Scene.h"
#include "support/TraceLines.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        // Missing art is drawn from the pack's manifest, at the sizes the game lays out with.
        static const bool standIns = (engine::installStandInArt(), true);
        (void)standIns;
        engine::setLogToStderr(false);
        engine::Trace::instance().startCapture();
    }
    void TearDown() override {
        engine::Director::reset();
        engine::Trace::instance().stopCapture();
        engine::setLogToStderr(true);
    }

    engine::Director& director() { return engine::Director::instance(); }

    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().step(1.0 / 60);
    }

    // Runs frames until the virtual clock reads at least seconds.
    void runUntil(double seconds) {
        while (director().now() + 1e-9 < seconds)
            frames(1);
    }

    // Runs frames for that many seconds from now.
    void runFor(double seconds) { runUntil(director().now() + seconds); }

    // The running scene drawn now by that renderer, as a frame draws it; no game time passes.
    static engine::Image frameDrawnBy(engine::Renderer& renderer) {
        engine::Director& d = engine::Director::instance();
        d.setRenderer(&renderer);
        d.drawScene();
        d.setRenderer(nullptr);
        return renderer.screen();
    }

    // A running scene to hang nodes on (entered after one frame).
    engine::Scene* runScene(const std::string& name = "Test") {
        engine::Scene* scene = engine::Scene::create();
        scene->setName(name);
        director().runWithScene(scene);
        frames(1);
        return scene;
    }

    // A node in a running scene, for actions and timers to run on.
    engine::Node* runningNode() {
        engine::Scene* scene = runScene();
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    // The captured trace lines of one kind, without their time stamps.
    std::vector<std::string> traced(const std::string& kind) const { return tracedLines(kind); }
};

}  // namespace enginetest
