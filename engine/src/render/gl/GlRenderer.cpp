/*
 * Queues textured quads, meshes and solid rectangles as vertices and hands them to OpenGL ES in
 * runs that share one DrawState. A draw checks the top target, gets a texture through
 * startTextured() or the white texel, and appends vertices; flush() then sends the run to whatever
 * target is on top. Target, scissor and texture changes therefore flush first, or queued draws
 * would land in the wrong place or read the wrong pixels. create() needs a current context, and
 * beginScene() must run before the screen can be drawn to, since it makes the screen's texture and
 * framebuffer. The scene is drawn there, and presentScreen() then copies it to the window.
 */
#include "engine/render/GlRenderer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GlGeometry.h"
#include "GlPictures.h"
#include "GlProgram.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// Below the largest 32-bit int (2147483647), so a coordinate clamped to it still converts.
constexpr double kFarAway = 1e9;
constexpr Color4B kWhite4B{255, 255, 255, 255};

// Blend factors keep their GL values; one outside the list counts as Zero, as the software
// rasterizer counts it, rather than leaving GL with an invalid enum and the old function.
GLenum glFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
        case BlendFactor::One:
        case BlendFactor::SrcColor:
        case BlendFactor::OneMinusSrcColor:
        case BlendFactor::SrcAlpha:
        case BlendFactor::OneMinusSrcAlpha:
        case BlendFactor::DstAlpha:
        case BlendFactor::OneMinusDstAlpha:
        case BlendFactor::DstColor:
        case BlendFactor::OneMinusDstColor:
            return static_cast<GLenum>(factor);
    }
    return GL_ZERO;
}

// Rounds halves away from zero, so 333.5 gives 334. NaN is tested first because it passes through
// clamp unchanged and lround has no defined result for it.
int roundedPixel(double v) {
    return std::isnan(v) ? 0 : static_cast<int>(std::lround(std::clamp(v, -kFarAway, kFarAway)));
}

// Where the vertex shader finds each attribute in a gl::Vertex.
struct VertexAttribute {
    GLuint location;
    GLint components;
    GLenum type;
    // GL_TRUE maps bytes 0 to 255 onto 0.0 to 1.0, so a colour byte of 51 reaches the shader as
    // 0.2.
    GLboolean normalized;
    std::size_t offset;
};
// Both create(), which enables the arrays, and draw(), which points them at the buffer, loop over
// this table, so a new attribute needs a row here. A row with several components reads consecutive
// memory: the fields after x, s, sMin and sClosed must stay adjacent and in order.
constexpr VertexAttribute kVertexAttributes[] = {
    {gl::Program::kPosition, 2, GL_FLOAT, GL_FALSE, offsetof(gl::Vertex, x)},
    {gl::Program::kTexel, 2, GL_FLOAT, GL_FALSE, offsetof(gl::Vertex, s)},
    {gl::Program::kBounds, 4, GL_FLOAT, GL_FALSE, offsetof(gl::Vertex, sMin)},
    {gl::Program::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(gl::Vertex, color)},
    {gl::Program::kEdges, 4, GL_FLOAT, GL_FALSE, offsetof(gl::Vertex, sClosed)},
    {gl::Program::kDivisor, 1, GL_FLOAT, GL_FALSE, offsetof(gl::Vertex, w)},
};

// What a run of vertices is drawn with; a draw that needs other state starts a new run.
struct DrawState {
    GLuint texture = 0;
    int textureWidth = 1, textureHeight = 1;
    bool nearest = false;
    BlendFunc blend = kBlendPremultiplied;
    ColorMask mask = kColorMaskAll;
    // Compares each member, so a field added here splits runs without further code.
    bool operator==(const DrawState&) const = default;
};

// One entry of the target stack. The framebuffer is borrowed, from the screen or from a texture's
// picture, unless ownTexture is set.
struct FrameTarget {
    GLuint framebuffer = 0;
    int width = 0, height = 0;
    float scale = 1;
    std::optional<PixelRect> scissor;  // rows top-down, as the software renderer keeps it
    Image* image = nullptr;            // a pushed image, read back when popped
    // Nonzero also marks the framebuffer as this entry's to delete.
    GLuint ownTexture = 0;             // that image's texture
    bool nowhere = false;              // a push without a picture: draws land nowhere
    bool isScreen = false;
};

}  // namespace

// The GL objects and the queue behind the renderer. Its destruction makes GL calls, so the context
// must still be current then.
struct GlRenderer::State {
    gl::Program program;
    gl::Pictures pictures;
    GLuint buffer = 0;
    GLuint white = 0;    // one white texel: solid colours
    GLuint scratch = 0;  // a target's copy, for a draw that samples the target itself
    GLuint screenTexture = 0, screenFramebuffer = 0;
    int screenWidth = 0, screenHeight = 0;
    Image screenImage;
    // The screen's framebuffer has changed since screenImage was last read from it.
    bool screenStale = false;
    std::vector<FrameTarget> targets;
    // The run not yet sent to GL; it belongs to the top target.
    std::vector<gl::Vertex> vertices;
    // Describes the queued vertices, and means nothing while there are none.
    DrawState pending;
    uint64_t frame = 1;

    ~State() {
        // Targets still open here are dropped without a read back, so their images do not get the
        // pixels drawn.
        for (FrameTarget& t : targets)
            dropOwn(t);
        // Names that are still 0 may stay in the list, as GL ignores them when deleting.
        const GLuint textures[] = {white, scratch, screenTexture};
        glDeleteTextures(3, textures);
        if (screenFramebuffer != 0) glDeleteFramebuffers(1, &screenFramebuffer);
        if (buffer != 0) glDeleteBuffers(1, &buffer);
    }

    // Does nothing for a borrowed framebuffer, nor on a second call, since ownTexture is zeroed.
    static void dropOwn(FrameTarget& t) {
        if (t.ownTexture == 0) return;
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.ownTexture);
        t.ownTexture = 0;
    }

    FrameTarget screenTarget(float scale) const {
        FrameTarget t;
        t.framebuffer = screenFramebuffer;
        t.width = screenWidth;
        t.height = screenHeight;
        t.scale = scale;
        t.isScreen = true;
        return t;
    }

    // The vertices so far into the framebuffer, with the state they were made with.
    void draw(GLuint framebuffer, int width, int height, const std::optional<PixelRect>& scissor,
              const DrawState& state) {
        if (vertices.empty()) return;
        bind(framebuffer, width, height, scissor, state.mask);
        glBlendFunc(glFactor(state.blend.source), glFactor(state.blend.destination));
        // Must come before the setters below: glUniform calls write to the program in use.
        program.use();
        program.setTarget(width, height);
        program.setPicture(state.textureWidth, state.textureHeight, state.nearest);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, state.texture);
        // The shader weighs texels itself, fetching each at its centre.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Bound before the attribute pointers are set, because each pointer remembers the buffer
        // bound at that moment and its last argument is then a byte offset into it.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(gl::Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        for (const VertexAttribute& a : kVertexAttributes) {
            glVertexAttribPointer(a.location, a.components, a.type, a.normalized,
                                  sizeof(gl::Vertex), reinterpret_cast<const void*>(a.offset));
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        // Emptied here so that a run is drawn once; the vector keeps its memory for the next one.
        vertices.clear();
    }

    void bind(GLuint framebuffer, int width, int height, const std::optional<PixelRect>& scissor,
              ColorMask mask) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        if (scissor) {
            // Rows top-down to GL's bottom-up, within the target.
            const PixelRect r = scissor->intersection({0, 0, width, height});
            glEnable(GL_SCISSOR_TEST);
            if (r.empty()) {
                // An empty box lets no pixel through. Turning the test off instead would let draws
                // cover the whole target.
                glScissor(0, 0, 0, 0);
            } else {
                // In a target 480 rows high, rows 100 to 150 from the top start 480 - 150 = 330
                // rows from the bottom and are 50 high.
                glScissor(r.x0, height - r.y1, r.x1 - r.x0, r.y1 - r.y0);
            }
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Applies to glClear as well as to draws, which is why clear() passes its mask here too.
        glColorMask(mask.red, mask.green, mask.blue, mask.alpha);
    }

    // Draws to the target on top now, so call it before pushing, popping or changing the scissor.
    // With nothing queued it makes no GL call and leaves the screen image current.
    void flush() {
        if (vertices.empty() || targets.empty()) return;
        const FrameTarget& t = targets.back();
        draw(t.framebuffer, t.width, t.height, t.scissor, pending);
        if (t.isScreen) screenStale = true;
    }

    // Puts the draw in the run, starting a new run when its state differs.
    void use(const DrawState& state) {
        // The old run goes out before pending is overwritten, because flush() draws with pending.
        if (!vertices.empty() && !(state == pending)) flush();
        pending = state;
    }

    // The state a draw of the texture onto the top target needs, its picture up to date and
    // in the run; null when the texture has no pixels. A texture drawn into itself is read
    // from a copy, which the draw must flush once its vertices are in (see drewFromCopy).
    const gl::Picture* startTextured(const Texture& texture, BlendFunc blend, ColorMask mask) {
        // Draws made so far read the picture as it was; an upload must come after them.
        if (!pictures.isCurrent(texture)) flush();
        // The pointer is used for its name, size and framebuffer; null returns before use(),
        // leaving pending as it was.
        const gl::Picture* picture = pictures.forSampling(texture, frame);
        if (!picture) return nullptr;
        DrawState state{picture->name,
                        picture->stored.width,
                        picture->stored.height,
                        texture.isAliased(),
                        blend,
                        mask};
        // Equal framebuffers mean the texture is being drawn into itself. The snapshot replaces
        // only the texture name; size and row order are the target's own, so texel coordinates
        // need no change.
        const FrameTarget& t = targets.back();
        if (picture->framebuffer != 0 && picture->framebuffer == t.framebuffer)
            state.texture = snapshotOfTarget(t);
        use(state);
        return picture;
    }

    // After a draw from the target's copy: the copy is the next draw's to remake.
    void drewFromCopy() {
        if (!vertices.empty() && pending.texture == scratch) flush();
    }

    // A copy of the target's pixels as they are now: GL leaves a texture sampled while it
    // is drawn into undefined, where the software renderer reads the picture as it was.
    GLuint snapshotOfTarget(const FrameTarget& t) {
        // Draws queued earlier must be in the target before it is copied, or this draw would miss
        // them.
        flush();
        // The size of 1 by 1 does not matter: the copy below gives the texture new storage of the
        // target's size each time.
        if (scratch == 0) scratch = gl::makeTexture(Image(1, 1), true);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glBindTexture(GL_TEXTURE_2D, scratch);
        // Reads from the framebuffer bound above and writes to the bound texture, so both bindings
        // are needed.
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, t.width, t.height, 0);
        return scratch;
    }

    void resizeScreen(int width, int height) {
        // An unchanged size keeps the texture and its pixels. Otherwise both GL objects are
        // replaced and the old pixels are lost, which beginScene() covers by clearing afterwards.
        if (width == screenWidth && height == screenHeight && screenTexture != 0) return;
        if (screenFramebuffer != 0) glDeleteFramebuffers(1, &screenFramebuffer);
        if (screenTexture != 0) glDeleteTextures(1, &screenTexture);
        screenTexture = gl::makeTexture(Image(width, height), true);
        screenFramebuffer = gl::makeFramebuffer(screenTexture);
        screenWidth = width;
        screenHeight = height;
        screenImage = Image(width, height);
    }

    // Pops the top target; a pushed image gets the pixels drawn into it.
    void popTop() {
        // The queued vertices were meant for this target; after the pop they would be drawn into
        // the one below.
        flush();
        FrameTarget& t = targets.back();
        // Read back before dropOwn() deletes the framebuffer. The image is held by pointer, so it
        // must outlive its time on the stack.
        if (t.image) gl::readFramebuffer(t.framebuffer, *t.image);
        dropOwn(t);
        targets.pop_back();
    }
};

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is a complete type, as unique_ptr needs that to delete it.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create() {
    if (!glGetString(GL_VERSION)) {
        log("RENDER: the GL renderer needs a current OpenGL ES 2.0 context");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    std::string why;
    if (!state->program.build(why)) {
        log("RENDER: the GL renderer cannot start: %s", why.c_str());
        return nullptr;
    }
    glGenBuffers(1, &state->buffer);
    Image white(1, 1);
    white.fill(kWhite4B);
    state->white = gl::makeTexture(white, true);
    // Enabled once for the renderer's life, as are the blend and dither settings below; draw()
    // does not set them again, so other GL code sharing the context must leave them as they are.
    for (const VertexAttribute& a : kVertexAttributes)
        glEnableVertexAttribArray(a.location);
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);  // the software rasterizer rounds; GL may not dither either
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Keeps the stack from being empty, so back() is valid at once. Its framebuffer is 0 until the
    // first beginScene(), and draws and clears until then are skipped.
    state->targets.push_back(state->screenTarget(1));
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

void GlRenderer::beginScene() {
    State& s = *state_;
    const Director& director = Director::instance();
    const float requested = director.contentScale();
    // A zero, negative, infinite or NaN scale falls back to 1.
    const float scale = std::isfinite(requested) && requested > 0 ? requested : 1;
    const Size window = director.winSize();
    s.flush();
    // Popped one by one rather than discarded, so that pushed images still receive their pixels.
    while (s.targets.size() > 1)
        s.popTop();
    // A window 480 points wide at scale 1.5 gives 720 pixels.
    s.resizeScreen(roundedPixel(static_cast<double>(window.width) * scale),
                   roundedPixel(static_cast<double>(window.height) * scale));
    // Rebuilt because the framebuffer, size and scale may have changed; this also drops last
    // frame's scissor.
    s.targets.assign(1, s.screenTarget(scale));
    // Before clear(), which honours the mask and would otherwise leave masked channels with last
    // frame's values.
    setColorMask(kColorMaskAll);
    ++s.frame;
    s.pictures.sweep(s.frame);
    clear(kSceneClearColor);
}

void GlRenderer::endScene() {
    State& s = *state_;
    s.flush();
    if (s.targets.size() > 1) {
        log("RENDER: %zu render target(s) still open at the end of the frame; closed them",
            s.targets.size() - 1);
        while (s.targets.size() > 1)
            s.popTop();
    }
}

Image& GlRenderer::screen() {
    State& s = *state_;
    s.flush();
    // Reads the pixels back only when something was drawn or cleared since the last call, so
    // repeated calls cost little. Without a framebuffer the image is returned as it is.
    if (s.screenStale && s.screenFramebuffer != 0) {
        gl::readFramebuffer(s.screenFramebuffer, s.screenImage);
        s.screenStale = false;
    }
    return s.screenImage;
}

void GlRenderer::flush() {
    state_->flush();
}

const Image& GlRenderer::targetPixels(Texture& texture) {
    // Queued draws may be aimed at this very texture, so they go out before its pixels are
    // fetched.
    state_->flush();
    state_->pictures.download(texture);
    return static_cast<const Texture&>(texture).image();
}

void GlRenderer::pushTarget(Texture* texture, float pixelsPerPoint) {
    State& s = *state_;
    s.flush();
    FrameTarget t;
    t.scale = pixelsPerPoint;
    if (!texture) {
        // Still pushed, so that the caller's popTarget() stays paired.
        log("RENDER: pushTarget() needs a texture; draws go nowhere until popTarget()");
        t.nowhere = true;
    } else if (const gl::Picture* picture = s.pictures.forTarget(*texture, s.frame)) {
        // Borrowed from the picture, with ownTexture left 0: popping neither deletes it nor reads
        // it back. The pixels stay on the GPU until targetPixels() asks for them.
        t.framebuffer = picture->framebuffer;
        t.width = picture->stored.width;
        t.height = picture->stored.height;
    } else {
        t.nowhere = true;  // no pixels to draw into
    }
    s.targets.push_back(t);
}

void GlRenderer::pushTarget(Image& image, float pixelsPerPoint) {
    State& s = *state_;
    s.flush();
    FrameTarget t;
    t.scale = pixelsPerPoint;
    t.nowhere = image.empty();
    if (!t.nowhere) {
        // Starts from the image's present pixels, so draws go on top of them and untouched areas
        // survive the read back.
        t.ownTexture = gl::makeTexture(image, true);
        t.framebuffer = gl::makeFramebuffer(t.ownTexture);
        t.width = image.width();
        t.height = image.height();
        t.image = &image;
        if (t.framebuffer == 0) {
            glDeleteTextures(1, &t.ownTexture);
            // Reset as a whole, so popTop() finds no image to fill and no texture to delete.
            t = FrameTarget{};
            t.nowhere = true;
        }
    }
    s.targets.push_back(t);
}

void GlRenderer::popTarget() {
    // The screen at the bottom is not popped, so one call too many is harmless to the stack.
    if (state_->targets.size() > 1) state_->popTop();
}

std::size_t GlRenderer::pushedTargets() const {
    return state_->targets.size() - 1;
}

float GlRenderer::pixelsPerPoint() const {
    return state_->targets.back().scale;
}

int GlRenderer::targetWidth() const {
    return state_->targets.back().width;
}

int GlRenderer::targetHeight() const {
    return state_->targets.back().height;
}

void GlRenderer::setScissor(const Rect& worldRect) {
    State& s = *state_;
    // The queued run was made under the old scissor, which flush() reads from the target. The
    // scissor belongs to this target alone: a pushed one starts without, and popping brings this
    // one back.
    s.flush();
    FrameTarget& t = s.targets.back();
    t.scissor = gl::scissorPixels(worldRect, t.scale, t.height);
}

void GlRenderer::clearScissor() {
    state_->flush();
    state_->targets.back().scissor.reset();
}

void GlRenderer::clear(Color4B color) {
    State& s = *state_;
    // Without this, draws made before the clear would be sent after it and show on top.
    s.flush();
    const FrameTarget& t = s.targets.back();
    if (t.nowhere || t.framebuffer == 0) return;
    s.bind(t.framebuffer, t.width, t.height, t.scissor, colorMask());
    constexpr float kChannel = 255;
    glClearColor(color.r / kChannel, color.g / kChannel, color.b / kChannel, color.a / kChannel);
    glClear(GL_COLOR_BUFFER_BIT);
    if (t.isScreen) s.screenStale = true;
}

void GlRenderer::drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) {
    // An empty span means no clipping to drawTextured(), which is why the overload below has to
    // turn away an empty polygon itself.
    drawTextured(quad, nodeToWorld, {});
}

void GlRenderer::drawQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                          std::span<const Point> clipPolygon) {
    if (clipPolygon.empty()) return;  // an empty polygon holds nothing
    drawTextured(quad, nodeToWorld, clipPolygon);
}

void GlRenderer::drawTextured(const TexturedQuad& quad, const AffineTransform& nodeToWorld,
                              std::span<const Point> clipPolygon) {
    State& s = *state_;
    const FrameTarget& t = s.targets.back();
    if (t.nowhere || t.framebuffer == 0 || !quad.texture) return;
    // Comes before the count is taken, because it may flush and so empty the vertices.
    const gl::Picture* picture = s.startTextured(*quad.texture, quad.blend, colorMask());
    if (!picture) return;
    const std::size_t before = s.vertices.size();
    if (!gl::appendQuad(s.vertices, quad, {nodeToWorld, t.scale}, clipPolygon, picture->stored)) {
        // Takes back whatever a failed append added, leaving earlier draws of the run in place.
        s.vertices.resize(before);
        return;
    }
    s.drewFromCopy();
}

void GlRenderer::drawMesh(const TexturedMesh& mesh) {
    State& s = *state_;
    const FrameTarget& t = s.targets.back();
    if (t.nowhere || t.framebuffer == 0 || !mesh.texture) return;
    const gl::Picture* picture = s.startTextured(*mesh.texture, mesh.blend, colorMask());
    if (!picture) return;
    const std::size_t before = s.vertices.size();
    // A mesh comes without a node transform, so it is placed by the target's scale and height
    // alone.
    if (!gl::appendMesh(s.vertices, mesh, {t.scale, t.height}, picture->stored)) {
        s.vertices.resize(before);
        return;
    }
    s.drewFromCopy();
}

void GlRenderer::drawSolidRect(const Rect& area, Color4B color, BlendFunc blend,
                               const AffineTransform& nodeToWorld) {
    State& s = *state_;
    const FrameTarget& t = s.targets.back();
    if (t.nowhere || t.framebuffer == 0) return;
    // The colour travels in the vertices, so solid rectangles of different colours can share one
    // run if blend and mask match.
    s.use({s.white, 1, 1, true, blend, colorMask()});
    // Measured after use(), which may have sent the run before to GL.
    const std::size_t before = s.vertices.size();
    if (!gl::appendSolidRect(s.vertices, area, color, {nodeToWorld, t.scale}))
        s.vertices.resize(before);
}

void GlRenderer::presentScreen(int windowWidth, int windowHeight, const PixelRect& picture) {
    State& s = *state_;
    s.flush();
    // Framebuffer 0 is the window. All of it is cleared to opaque black, so whatever the picture
    // does not cover shows as black bars.
    s.bind(0, windowWidth, windowHeight, std::nullopt, kColorMaskAll);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (s.screenTexture == 0 || picture.empty()) return;
    // Turned to bottom-up rows: in a window 600 high, a picture from row 10 to row 30 starts at
    // 600 - 30 = 570 and is 20 high.
    const Rect pixels{static_cast<float>(picture.x0), static_cast<float>(windowHeight - picture.y1),
                      static_cast<float>(picture.x1 - picture.x0),
                      static_cast<float>(picture.y1 - picture.y0)};
    const Rect texels{0, 0, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
    gl::appendPixelRect(s.vertices, pixels, texels, kWhite4B);
    // Calls draw() directly, since flush() would send the vertices to the top target. The whole
    // screen texture is stretched over the picture with bilinear sampling, and the copy blend lets
    // it replace the black.
    s.draw(0, windowWidth, windowHeight, std::nullopt,
           {s.screenTexture, s.screenWidth, s.screenHeight, false, kBlendCopy, kColorMaskAll});
}

void GlRenderer::fillWindowRects(int windowWidth, int windowHeight,
                                 std::span<const PixelRect> rects, Color4B color) {
    State& s = *state_;
    s.flush();
    // The rectangles share one colour and state, so they go out in a single draw; if there are
    // none, or all are empty, draw() returns at once.
    for (const PixelRect& r : rects) {
        if (r.empty()) continue;
        const Rect pixels{static_cast<float>(r.x0), static_cast<float>(windowHeight - r.y1),
                          static_cast<float>(r.x1 - r.x0), static_cast<float>(r.y1 - r.y0)};
        gl::appendPixelRect(s.vertices, pixels, {0, 0, 1, 1}, color);
    }
    s.draw(0, windowWidth, windowHeight, std::nullopt,
           {s.white, 1, 1, true, kBlendPremultiplied, kColorMaskAll});
}

std::size_t GlRenderer::gpuPictures() const {
    return state_->pictures.count();
}

}  // namespace engine
