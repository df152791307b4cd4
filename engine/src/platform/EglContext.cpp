/*
 * Creates OpenGL ES 2.0 contexts that need no window, using Mesa's surfaceless EGL platform. The
 * first create() opens the display that later ones share; each then makes its own context and
 * binds it to the calling thread. A failing step returns null and leaves the reason in why.
 */
#include "engine/platform/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine {
namespace {

// The display, initialised once for the process (see the header for why it stays).
EGLDisplay surfacelessDisplay(std::string& why) {
    // The initialiser runs once, so a failure is remembered and not retried. Only that first call
    // gets the detailed reason; later callers get the general text below.
    static EGLDisplay display = [&why]() -> EGLDisplay {
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        // The query returns null where EGL has no client extensions, and a std::string must not be
        // built from null.
        const std::string known = extensions ? extensions : "";
        if (known.find("EGL_MESA_platform_surfaceless") == std::string::npos) {
            why = "EGL has no surfaceless platform (Mesa's EGL is not installed)";
            return EGL_NO_DISPLAY;
        }
        const auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) {
            why = "EGL cannot open platform displays";
            return EGL_NO_DISPLAY;
        }
        EGLDisplay opened = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (opened == EGL_NO_DISPLAY || !eglInitialize(opened, &major, &minor)) {
            why = "the surfaceless EGL display does not start";
            return EGL_NO_DISPLAY;
        }
        return opened;
    }();
    if (display == EGL_NO_DISPLAY && why.empty()) why = "the surfaceless EGL display did not start";
    return display;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(std::string& why) {
    EGLDisplay display = surfacelessDisplay(why);
    if (display == EGL_NO_DISPLAY) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "EGL offers no OpenGL ES";
        return nullptr;
    }
    // Drawing goes to framebuffer objects only, so the context needs no config.
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        why = "EGL cannot make an OpenGL ES 2.0 context (EGL error " +
              std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // No EglContext owns the handle yet, so it has to be destroyed by hand on this path.
        eglDestroyContext(display, context);
        why = "the OpenGL ES context cannot be made current without a surface";
        return nullptr;
    }
    return std::unique_ptr<EglContext>(new EglContext(display, context));
}

EglContext::~EglContext() {
    // Unbound first, because EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

void EglContext::makeCurrent() const {
    // The binding belongs to the calling thread and replaces whichever context was current there.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace engine
