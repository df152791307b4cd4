/*
 * Brings up a GPU renderer on its own context, or falls back to software when either step fails;
 * destruction detaches render textures, then frees renderer and context.
 */
#include "HeadlessRenderer.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/RenderTexture.h"

HeadlessRenderer::HeadlessRenderer(RendererKind kind) {
    if (kind != RendererKind::Gl) return;
    std::string why;
    context_ = engine::EglContext::create(why);
    if (context_) gpu_ = engine::GlRenderer::create();  // logs why when it cannot start
    if (!gpu_) {
        if (context_) why = "the GL renderer did not start";
        // A context without a renderer is dropped, so gpu_ alone decides what get() returns.
        context_.reset();
        engine::log("RENDER: no OpenGL ES context (%s); drawing in software", why.c_str());
        return;
    }
    engine::RenderTexture::setDrawingRenderer(gpu_.get());
}

HeadlessRenderer::~HeadlessRenderer() {
    if (gpu_) engine::RenderTexture::setDrawingRenderer(nullptr);
    gpu_.reset();  // while its context is still current
    context_.reset();
}
