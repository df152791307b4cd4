#include "engine/render/TextureCache.h"

#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/Png.h"

namespace engine {
namespace {
constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr std::size_t kBytesPerKilobyte = 1024;

int printable(std::string_view text) {
    return static_cast<int>(text.size());
}
}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Image TextureCache::magentaSquare() {
    Image square(kStandInSide, kStandInSide);
    square.fill(kMagenta);
    return square;
}

void TextureCache::setStandInMaker(StandInMaker maker) {
    standIn_ = std::move(maker);
}

Image TextureCache::loadOrStandIn(std::string_view fileName) {
    std::string why;
    if (std::optional<std::filesystem::path> path = Assets::instance().find(fileName); !path) {
        why = "not found";
    } else if (DecodedImage decoded = loadPngFile(*path); !decoded) {
        why = decoded.error;
    } else {
        return std::move(*decoded.image);
    }
    // A missing file is expected with the stand-in pack: the stand-in maker speaks for the
    // names it cannot draw. A file that is there but broken is always reported.
    const bool missing = why == "not found";
    if ((!missing || !standIn_) && reported_.insert(std::string(fileName)).second) {
        log("RENDER: cannot load \"%.*s\": %s", printable(fileName), fileName.data(), why.c_str());
    }
    return standIn_ ? standIn_(fileName) : magentaSquare();
}

Texture* TextureCache::addImage(std::string_view fileName) {
    if (Texture* cached = textureForKey(fileName)) return cached;
    Texture* texture = Texture::create(loadOrStandIn(fileName));
    textures_.emplace(std::string(fileName), texture);
    return texture;
}

Texture* TextureCache::addImage(const Image& image, std::string_view key) {
    Texture* texture = Texture::create(image);
    textures_.insert_or_assign(std::string(key), RefPtr<Texture>(texture));
    return texture;
}

Texture* TextureCache::textureForKey(std::string_view key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeTexture(const Texture* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(std::string_view key) {
    if (auto found = textures_.find(key); found != textures_.end()) textures_.erase(found);
}

// The stand-in maker is configuration, not state: it stays.
void TextureCache::reset() {
    textures_.clear();
    reported_.clear();
}

std::size_t TextureCache::memoryBytes() const {
    std::size_t total = 0;
    for (const auto& entry : textures_)
        total += entry.second->memoryBytes();
    return total;
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> result;
    for (const auto& entry : textures_)
        result.push_back(entry.first);
    return result;
}

void TextureCache::logCachedTextures() const {
    for (const auto& [key, texture] : textures_) {
        log("RENDER: texture \"%s\" %d x %d, %zu KB, %u references", key.c_str(), texture->width(),
            texture->height(), texture->memoryBytes() / kBytesPerKilobyte,
            texture->referenceCount());
    }
    log("RENDER: %zu textures, %zu KB in all", textures_.size(), memoryBytes() / kBytesPerKilobyte);
}

}  // namespace engine
