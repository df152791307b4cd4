#pragma once
// The texture cache shares one texture per picture: images are loaded once by file name
// (looked up in the assets) or added under a key, and kept until removed. A picture that is
// missing or broken is logged once ("RENDER: cannot load "x.png": why") and replaced by a
// stand-in, so the game goes on and the gap shows. Engine thread only.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // Draws the picture that stands in for a missing or broken image of that name.
    using StandInMaker = std::function<Image(std::string_view name)>;
    static constexpr int kStandInSide = 32;

    static TextureCache& instance();

    // The texture of an image file, loaded on first use; a stand-in when it cannot be
    // loaded. Never null.
    Texture* addImage(std::string_view fileName);
    // A texture made from the image, cached under the key; an earlier texture under the same
    // key is dropped from the cache (holders keep theirs).
    Texture* addImage(const Image& image, std::string_view key);
    Texture* textureForKey(std::string_view key) const;  // null when nothing is cached there

    void removeUnusedTextures();  // those only the cache holds
    void removeAllTextures();
    void removeTexture(const Texture* texture);
    void removeTextureForKey(std::string_view key);
    // Every texture and which names were already reported (tests, engine reset); the
    // stand-in maker stays.
    void reset();

    std::size_t count() const { return textures_.size(); }
    std::size_t memoryBytes() const;
    std::vector<std::string> keys() const;  // sorted
    void logCachedTextures() const;         // one log line per texture and one in all

    // Replace the stand-in picture (the asset manifest draws better ones); null restores the
    // magenta square.
    void setStandInMaker(StandInMaker maker);
    static Image magentaSquare();  // the default stand-in: kStandInSide pixels, opaque magenta

private:
    TextureCache() = default;
    Image loadOrStandIn(std::string_view fileName);

    std::map<std::string, RefPtr<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> reported_;
    StandInMaker standIn_;
};

}  // namespace engine
