/*
 * Remembers the application constructed last, until that one is destroyed.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // Destroying an older instance leaves a newer one current.
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::current() {
    return currentApplication;
}

}  // namespace engine
