// zuvinoparlet: the game with its front ends (window or headless runner).

#include <memory>

#include "AppDelegate.h"
#include "FrontEnd.h"

int main(int argc, char** argv) {
    return runFrontEnd(argc, argv, [] { return std::make_unique<AppDelegate>(); });
}
