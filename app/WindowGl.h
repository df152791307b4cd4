#pragma once
// The window's GPU drawing: an OpenGL ES 2.0 context SDL makes for the window (current on
// the engine thread while it lives), the GPU renderer in it (render textures draw with it
// too), and the present: the frame letterboxed into the window and swapped in.

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "engine/render/GlRenderer.h"

class WindowGl {
public:
    // Asks SDL for OpenGL ES 2.0 contexts: before the window is made, with SDL_WINDOW_OPENGL.
    static void requestContext();
    // Null, with why, when the window gets no context or the renderer cannot start in it.
    static std::unique_ptr<WindowGl> create(SDL_Window* window, std::string& why);
    WindowGl(const WindowGl&) = delete;
    WindowGl& operator=(const WindowGl&) = delete;
    ~WindowGl();  // render textures back to software, the renderer, then the context

    engine::GlRenderer& renderer() { return *renderer_; }
    void drawableSize(int& wide, int& high) const;
    // The last frame into the picture rectangle (drawable pixels, y down), black around it,
    // the overlay's backing and lit cells over it, then on screen.
    void present(const SDL_Rect& picture, const SDL_Rect& backing,
                 std::span<const engine::PixelRect> cells);

private:
    WindowGl(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    SDL_Window* window_;
    SDL_GLContext context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};
