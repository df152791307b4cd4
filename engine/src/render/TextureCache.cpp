#include "engine/render/TextureCache.h"

#include <algorithm>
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

bool isUnused(const Texture& texture) {
    return texture.referenceCount() == 1;  // the cache's own reference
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

// Releases nothing by itself; a lower budget takes effect at the next call that makes room.
void TextureCache::setBudgetBytes(std::size_t bytes) {
    budgetBytes_ = bytes;
}

std::optional<Image> TextureCache::load(std::string_view fileName) {
    std::string why;
    if (std::optional<std::filesystem::path> path = Assets::instance().find(fileName); !path) {
        why = "not found";
    } else if (DecodedImage decoded = loadPngFile(*path); !decoded) {
        why = decoded.error;
    } else {
        return std::move(decoded.image);
    }
    // A missing file is expected with the stand-in pack: the stand-in maker speaks for the
    // names it cannot draw. A file that is there but broken is always reported.
    const bool missing = why == "not found";
    if ((!missing || !standIn_) && reported_.insert(std::string(fileName)).second) {
        log("RENDER: cannot load \"%.*s\": %s", printable(fileName), fileName.data(), why.c_str());
    }
    return std::nullopt;
}

Image TextureCache::standInFor(std::string_view fileName) const {
    return standIn_ ? standIn_(fileName) : magentaSquare();
}

// Releases what only the cache holds, least recently asked for first, until the bytes fit.
bool TextureCache::makeRoomFor(std::size_t bytes) {
    const auto fits = [this, bytes] {
        // Comparing bytes first keeps the unsigned subtraction from wrapping. With a budget of
        // 1000 and 300 asked for, live textures may hold up to 700, counting those outside the
        // cache too.
        return bytes <= budgetBytes_ && Texture::liveBytes() <= budgetBytes_ - bytes;
    };
    if (fits()) return true;
    // Iterators are gathered before any erasing, so the container must keep the others valid when
    // one entry goes.
    std::vector<decltype(textures_)::iterator> unused;
    for (auto entry = textures_.begin(); entry != textures_.end(); ++entry) {
        if (isUnused(*entry->second.texture)) unused.push_back(entry);
    }
    std::ranges::sort(unused, {}, [](auto entry) { return entry->second.lastUse; });
    for (auto entry : unused) {
        // Tested again before each release, because erasing drops the last reference and the
        // texture's destructor lowers the live total.
        if (fits()) return true;
        textures_.erase(entry);
    }
    return fits();
}

void TextureCache::reportOverBudget(std::string_view fileName, const Image& image) {
    if (!reported_.insert(std::string(fileName)).second) return;
    log("RENDER: \"%.*s\" (%d x %d, %zu KB) does not fit the texture budget of %zu KB (%zu KB "
        "in use); drawn as a stand-in",
        printable(fileName), fileName.data(), image.width(), image.height(),
        image.byteSize() / kBytesPerKilobyte, budgetBytes_ / kBytesPerKilobyte,
        Texture::liveBytes() / kBytesPerKilobyte);
}

Texture* TextureCache::keep(std::string_view key, Image image) {
    Texture* texture = Texture::create(std::move(image));
    // An entry already under this key is replaced; its old texture lives on only while someone
    // else holds a reference.
    textures_.insert_or_assign(std::string(key), Entry{RefPtr<Texture>(texture), ++useClock_});
    return texture;
}

Texture* TextureCache::addImage(std::string_view fileName) {
    if (Texture* cached = textureForKey(fileName)) return cached;
    std::optional<Image> image = load(fileName);
    if (image && !makeRoomFor(image->byteSize())) {
        reportOverBudget(fileName, *image);
        image.reset();
    }
    if (!image) {
        image = standInFor(fileName);
        // Stand-ins are taken even over the budget: they are small, and the game needs one.
        makeRoomFor(image->byteSize());
    }
    return keep(fileName, std::move(*image));
}

Texture* TextureCache::addImage(const Image& image, std::string_view key) {
    Image copy = image;  // first: the image may be that of a texture about to make room
    // The result is ignored: the caller's pixels are kept even over the budget.
    makeRoomFor(copy.byteSize());
    return keep(key, std::move(copy));
}

Texture* TextureCache::textureForKey(std::string_view key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) return nullptr;
    // A hit counts as a use, so a plain lookup also moves a texture back in the eviction order.
    found->second.lastUse = ++useClock_;
    return found->second.texture.get();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return isUnused(*entry.second.texture); });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeTexture(const Texture* texture) {
    // Matches by identity, so a texture kept under several keys loses all of them.
    std::erase_if(textures_,
                  [texture](const auto& entry) { return entry.second.texture == texture; });
}

void TextureCache::removeTextureForKey(std::string_view key) {
    if (auto found = textures_.find(key); found != textures_.end()) textures_.erase(found);
}

// The stand-in maker and the budget are configuration, not state: they stay.
void TextureCache::reset() {
    textures_.clear();
    reported_.clear();
}

std::size_t TextureCache::memoryBytes() const {
    // Covers cached textures only, whereas the budget is checked against Texture::liveBytes, which
    // counts those held elsewhere as well.
    std::size_t total = 0;
    for (const auto& entry : textures_)
        total += entry.second.texture->memoryBytes();
    return total;
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> result;
    for (const auto& entry : textures_)
        result.push_back(entry.first);
    return result;
}

void TextureCache::logCachedTextures() const {
    for (const auto& [key, entry] : textures_) {
        log("RENDER: texture \"%s\" %d x %d, %zu KB, %u references", key.c_str(),
            entry.texture->width(), entry.texture->height(),
            entry.texture->memoryBytes() / kBytesPerKilobyte, entry.texture->referenceCount());
    }
    log("RENDER: %zu textures, %zu KB in all", textures_.size(), memoryBytes() / kBytesPerKilobyte);
}

}  // namespace engine
