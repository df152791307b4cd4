// e2e_runner: the real front ends driving the harness's test application, so the runner
// itself is tested end to end without the game.

#include <memory>

#include "FrontEnd.h"
#include "HeadlessHooks.h"
#include "TestApp.h"

int main(int argc, char** argv) {
    headlessHooks().state = [] { return testAppState(); };
    return runFrontEnd(argc, argv, [] { return std::make_unique<TestApp>(); });
}
