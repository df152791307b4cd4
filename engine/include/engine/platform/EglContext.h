#pragma once
// An OpenGL ES 2.0 context with no window, through EGL on Mesa's surfaceless platform: what
// the headless runner and the tests draw with GlRenderer in, without a display (Mesa's
// llvmpipe draws in software where there is no GPU). Drawing goes to framebuffer objects.
//
// The context is current on the creating thread while the object lives. The EGL display
// stays initialised for the rest of the process: terminating it would unload Mesa's
// drivers, whose blocks LeakSanitizer would then count as lost.

#include <memory>
#include <string>

namespace engine {

class EglContext {
public:
    // A current context; null when none can be made, with why (no Mesa, no ES 2.0).
    static std::unique_ptr<EglContext> create(std::string& why);
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext();  // no longer current, destroyed

    void makeCurrent() const;  // current on this thread again

private:
    EglContext(void* display, void* context) : display_(display), context_(context) {}
    void* display_;
    void* context_;
};

}  // namespace engine
