/*
 * Holds an image as a reference-counted texture and keeps program-wide totals of the pixel bytes
 * in use. Taking an image stamps a fresh version, works out opacity and counts its bytes;
 * destruction takes the counted bytes off again. The texture cache checks its budget against that
 * live total.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {
// Atomic because the last reference to a texture may be dropped off the engine thread.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<uint64_t> versions{0};

bool allOpaque(const Image& image) {
    const std::size_t bytes = image.byteSize();
    const uint8_t* p = image.data();
    for (std::size_t i = Image::kBytesPerPixel - 1; i < bytes; i += Image::kBytesPerPixel) {
        if (p[i] != 255) return false;
    }
    return bytes > 0;
}

// Offers the peak one net figure: with 100 bytes live, adding 40 and removing 30 gives 110, not
// 140. A failed exchange reloads highest, so the loop also ends once another thread has stored a
// peak as high.
void count(std::size_t added, std::size_t removed) {
    const std::size_t now = live.fetch_add(added) + added - removed;
    live.fetch_sub(removed);
    std::size_t highest = peak.load();
    while (now > highest && !peak.compare_exchange_weak(highest, now)) {
    }
}
}  // namespace

Texture* Texture::create(Image image) {
    return makeAutoreleased<Texture>(std::move(image));
}

Texture* Texture::createBlank(int width, int height) {
    return create(Image(width, height));
}

bool Texture::init(Image image) {
    image_ = std::move(image);
    version_ = nextVersion();
    opaque_ = allOpaque(image_);
    count(image_.byteSize(), countedBytes_);
    countedBytes_ = image_.byteSize();
    return true;
}

Texture::~Texture() {
    count(0, countedBytes_);
}

Size Texture::sizeInPixels() const {
    return {static_cast<float>(image_.width()), static_cast<float>(image_.height())};
}

uint64_t Texture::nextVersion() {
    return versions.fetch_add(1) + 1;
}

std::size_t Texture::liveBytes() {
    return live.load();
}

std::size_t Texture::peakLiveBytes() {
    return peak.load();
}

void Texture::resetPeakLiveBytes() {
    peak.store(live.load());
}

}  // namespace engine
