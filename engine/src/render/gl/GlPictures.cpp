/*
 * Keeps GPU copies of textures in step with their images, in both directions. Sampling or
 * targeting a texture uploads its image when the version or row order differs; targeting also
 * attaches a framebuffer and marks the GPU copy as the newer one, until a download brings the
 * pixels back or an upload overwrites them. Sweeping frees copies that are no longer needed. The
 * calls share one map keyed by the texture's address, and need the GL context current.
 */
#include "GlPictures.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace engine::gl {
namespace {

void specify(const Image& image, bool bottomFirst) {
    // The flipped copy has to live until glTexImage2D returns, as GL reads the rows during that
    // call.
    const Image flipped = bottomFirst ? image.flippedVertically() : Image();
    const Image& rows = bottomFirst ? flipped : image;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rows.width(), rows.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rows.data());
}

}  // namespace

GLuint makeTexture(const Image& image, bool bottomFirst) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL's default minifying filter expects mipmaps; with only level 0 supplied, the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    specify(image, bottomFirst);
    return name;
}

// Returns 0 when the texture cannot be drawn into; on success the new framebuffer stays bound.
GLuint makeFramebuffer(GLuint texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RENDER: GL cannot draw into a texture (framebuffer status 0x%x)", status);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

void readFramebuffer(GLuint framebuffer, Image& into) {
    if (into.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const int w = into.width(), h = into.height();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * Image::kBytesPerPixel;
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL hands back the bottom row first, so with h = 4 its row 0 lands in image row 3.
    for (int y = 0; y < h; ++y)
        std::memcpy(into.row(h - 1 - y), rows.data() + rowBytes * static_cast<std::size_t>(y),
                    rowBytes);
}

Pictures::~Pictures() {
    for (auto& entry : pictures_)
        release(entry.second);
}

void Pictures::release(Picture& picture) {
    if (picture.framebuffer != 0) glDeleteFramebuffers(1, &picture.framebuffer);
    if (picture.name != 0) glDeleteTextures(1, &picture.name);
    picture.framebuffer = 0;
    picture.name = 0;
}

void Pictures::upload(Picture& picture, const Texture& texture, bool bottomFirst) {
    const Image& image = texture.image();
    if (picture.name == 0) {
        picture.name = makeTexture(image, bottomFirst);
    } else {
        // Respecifying under the same name keeps an existing framebuffer attached to this texture.
        glBindTexture(GL_TEXTURE_2D, picture.name);
        specify(image, bottomFirst);
    }
    picture.stored = {image.width(), image.height(), bottomFirst};
    picture.version = texture.version();
    picture.gpuNewer = false;
}

namespace {
// A copy of a target stays bottom row first; others are stored as the texture reads.
bool storedBottomFirst(const Picture& picture, const Texture& texture) {
    // Without the framebuffer test, sampling a drawn target whose texture reads top row first
    // would look out of date, and the upload would replace the GPU's drawing with the older image.
    return picture.framebuffer != 0 || texture.rowsFromBottom();
}

bool isUpToDate(const Picture& picture, const Texture& texture) {
    return picture.name != 0 && picture.version == texture.version() &&
           picture.stored.bottomFirst == storedBottomFirst(picture, texture);
}
}  // namespace

bool Pictures::isCurrent(const Texture& texture) const {
    const auto found = pictures_.find(&texture);
    return found != pictures_.end() && isUpToDate(found->second, texture);
}

Picture* Pictures::forSampling(const Texture& texture, uint64_t frame) {
    if (texture.image().empty()) return nullptr;
    // A texture seen for the first time gets an empty entry here, whose name of 0 forces the
    // upload below.
    Picture& picture = pictures_[&texture];
    picture.lastFrame = frame;
    const bool bottomFirst = storedBottomFirst(picture, texture);
    if (!isUpToDate(picture, texture)) {
        // The image was written since the GPU drew: what the program wrote wins.
        upload(picture, texture, bottomFirst);
    }
    return &picture;
}

Picture* Pictures::forTarget(Texture& texture, uint64_t frame) {
    // Read through const: the writable image() counts as a change of picture.
    if (static_cast<const Texture&>(texture).image().empty()) return nullptr;
    Picture& picture = pictures_[&texture];
    picture.lastFrame = frame;
    if (picture.name == 0 || picture.version != texture.version() || !picture.stored.bottomFirst)
        upload(picture, texture, true);
    if (picture.framebuffer == 0) picture.framebuffer = makeFramebuffer(picture.name);
    if (picture.framebuffer == 0) return nullptr;
    // Holds a reference, so the texture outlives its other owners until sweep() finds this one is
    // the last.
    picture.keep = &texture;
    // Set before any drawing happens: the caller is expected to draw into the framebuffer it gets.
    picture.gpuNewer = true;
    return &picture;
}

void Pictures::download(Texture& texture) {
    const auto found = pictures_.find(&texture);
    if (found == pictures_.end() || !found->second.gpuNewer) return;
    Picture& picture = found->second;
    const Image& image = static_cast<const Texture&>(texture).image();
    if (image.width() != picture.stored.width || image.height() != picture.stored.height) return;
    readFramebuffer(picture.framebuffer, texture.image());
    // Read after the writable image() call above, which itself changes the version; an earlier
    // value would make the next use upload the same pixels again.
    picture.version = texture.version();
    picture.gpuNewer = false;
}

void Pictures::sweep(uint64_t frame) {
    for (auto entry = pictures_.begin(); entry != pictures_.end();) {
        Picture& picture = entry->second;
        const bool onlyHere = picture.keep && picture.keep->referenceCount() == 1;
        // Targets are exempt from the idle limit, since the GPU may hold the only copy of what was
        // drawn.
        const bool idle = !picture.keep && picture.lastFrame + kIdleFrames < frame;
        if (onlyHere || idle) {
            release(picture);
            entry = pictures_.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace engine::gl
