/*
 * Sets up and tears down OpenGL ES drawing for an SDL window and puts frames on screen. Creation
 * builds the context, then the renderer inside it, then registers that renderer for render
 * textures; the destructor undoes these steps in reverse. Presenting draws through the same
 * renderer and ends by swapping the buffers.
 */
#include "WindowGl.h"

#include "engine/scene/RenderTexture.h"

namespace {
// The overlay's colours, as the software present draws them (premultiplied).
constexpr engine::Color4B kBacking{0, 0, 0, 160};
constexpr engine::Color4B kLit{255, 230, 0, 255};
}  // namespace

void WindowGl::requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<WindowGl> WindowGl::create(SDL_Window* window, std::string& why) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = SDL_GetError();
        return nullptr;
    }
    // From here gl owns the context, so a failed renderer start below deletes it through the
    // destructor.
    std::unique_ptr<WindowGl> gl(new WindowGl(window, context));
    // The frame loop keeps its own time; waiting for the display as well would halve it.
    SDL_GL_SetSwapInterval(0);
    gl->renderer_ = engine::GlRenderer::create();
    if (!gl->renderer_) {
        why = "the GL renderer did not start in it";
        return nullptr;
    }
    engine::RenderTexture::setDrawingRenderer(gl->renderer_.get());
    return gl;
}

WindowGl::~WindowGl() {
    if (renderer_) engine::RenderTexture::setDrawingRenderer(nullptr);
    // Members are destroyed only after this body, so without the explicit reset the renderer would
    // outlive its context.
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
}

void WindowGl::drawableSize(int& wide, int& high) const {
    SDL_GL_GetDrawableSize(window_, &wide, &high);
}

void WindowGl::present(const SDL_Rect& picture, const SDL_Rect& backing,
                       std::span<const engine::PixelRect> cells) {
    int wide = 0, high = 0;
    drawableSize(wide, high);
    // Width and height become far edges: x 40 with w 640 spans 40 to 680.
    renderer_->presentScreen(wide, high,
                             {picture.x, picture.y, picture.x + picture.w, picture.y + picture.h});
    if (!cells.empty()) {
        const engine::PixelRect back{backing.x, backing.y, backing.x + backing.w,
                                     backing.y + backing.h};
        renderer_->fillWindowRects(wide, high, {&back, 1}, kBacking);
        renderer_->fillWindowRects(wide, high, cells, kLit);
    }
    SDL_GL_SwapWindow(window_);
}
