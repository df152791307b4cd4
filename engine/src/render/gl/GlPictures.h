#pragma once
// The GPU copies of the engine's textures. A copy is uploaded on first use and again only
// when the texture's version moves on; a texture drawn into as a target gets a framebuffer,
// is stored bottom row first like every target, and is held (retained) while the GPU has
// pixels the texture's image lacks. Copies of other textures are found by address and
// version: a texture made where a destroyed one lived has a version of its own, so it is
// uploaded afresh, and copies no draw has used for a while are released.

#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>

#include "GlGeometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine::gl {

struct Picture {
    GLuint name = 0;
    GLuint framebuffer = 0;  // once drawn into
    StoredPicture stored;
    uint64_t version = 0;    // the texture's version the copy was made from or read into
    bool gpuNewer = false;   // drawn into since: the texture's image is behind
    uint64_t lastFrame = 0;  // the frame it was last used in
    RefPtr<Texture> keep;    // targets: their pixels live here
};

class Pictures {
public:
    // Frames a copy no draw uses is kept for (ten seconds of the window's frames).
    static constexpr uint64_t kIdleFrames = 600;

    Pictures() = default;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures();

    // The copy to sample, up to date with the texture; null when it has no pixels.
    Picture* forSampling(const Texture& texture, uint64_t frame);
    // Whether the copy to sample is there and up to date (no upload needed).
    bool isCurrent(const Texture& texture) const;
    // The copy to draw into, with its framebuffer; null when it has no pixels or the
    // framebuffer cannot be made (logged).
    Picture* forTarget(Texture& texture, uint64_t frame);
    // The pixels the GPU drew, copied into the texture's image (rows top-down) if newer.
    void download(Texture& texture);
    // Releases the copies of targets only this store holds and of idle pictures.
    void sweep(uint64_t frame);
    std::size_t count() const { return pictures_.size(); }

private:
    void upload(Picture& picture, const Texture& texture, bool bottomFirst);
    static void release(Picture& picture);

    std::unordered_map<const Texture*, Picture> pictures_;
};

// The framebuffer's pixels, bottom row first in GL, into the image's rows top-down.
void readFramebuffer(GLuint framebuffer, Image& into);
// A new RGBA texture holding the image (bottom row first when asked), clamped at its edges.
GLuint makeTexture(const Image& image, bool bottomFirst);
// A framebuffer drawing into the texture; 0 (logged) when GL cannot make it.
GLuint makeFramebuffer(GLuint texture);

}  // namespace engine::gl
