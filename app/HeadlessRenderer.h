#pragma once
// The renderer a headless launch draws its frames with, as --renderer chose: the software
// rasterizer, or the GPU renderer in an OpenGL ES context of its own (Mesa's surfaceless
// EGL: no display needed), which render textures then draw with too. Where no context can
// be made it draws in software, after one log line saying why.

#include <memory>

#include "RunOptions.h"
#include "engine/platform/EglContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"

class HeadlessRenderer {
public:
    explicit HeadlessRenderer(RendererKind kind);
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;
    ~HeadlessRenderer();  // render textures go back to their software renderer first

    engine::Renderer& get() { return gpu_ ? *gpu_ : software_; }
    bool onGpu() const { return gpu_ != nullptr; }

private:
    std::unique_ptr<engine::EglContext> context_;
    std::unique_ptr<engine::GlRenderer> gpu_;
    engine::Renderer software_;
};
