#pragma once
// The texture cache shares one texture per picture: images are loaded once by file name
// (looked up in the assets) or added under a key, and kept until removed. A picture that is
// missing or broken is logged once ("RENDER: cannot load "x.png": why") and replaced by a
// stand-in, so the game goes on and the gap shows. Engine thread only.
//
// Texture memory is kept within a budget, counted over every live texture
// (Texture::liveBytes()). A picture that would pass it first releases the textures only the
// cache holds, least recently asked for first; a texture anyone else holds is never
// released. A file that still does not fit is logged once and drawn as its stand-in.
// Stand-ins and images given under a key (the game's own pictures) are always taken, after
// the same release. A released picture is loaded again when it is next asked for.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
    // Over three times the game's peak on the phone with art of its real sizes (78 MiB on the
    // tour of every screen: scripts/texture-budget-tour.sh).
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{256} << 20;

    static TextureCache& instance();

    // The texture of an image file, loaded on first use; a stand-in when it cannot be
    // loaded or does not fit the budget. Never null.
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
    // stand-in maker and the budget stay.
    void reset();

    std::size_t count() const { return textures_.size(); }
    std::size_t memoryBytes() const;        // of the cached textures only
    std::vector<std::string> keys() const;  // sorted
    void logCachedTextures() const;         // one log line per texture and one in all

    void setBudgetBytes(std::size_t bytes);  // for tests; takes effect at the next addition
    std::size_t budgetBytes() const { return budgetBytes_; }

    // Replace the stand-in picture (the asset manifest draws better ones); null restores the
    // magenta square.
    void setStandInMaker(StandInMaker maker);
    static Image magentaSquare();  // the default stand-in: kStandInSide pixels, opaque magenta

private:
    struct Entry {
        RefPtr<Texture> texture;
        mutable uint64_t lastUse = 0;  // the use clock when it was last asked for
    };

    TextureCache() = default;
    std::optional<Image> load(std::string_view fileName);  // logs why it could not
    Image standInFor(std::string_view fileName) const;
    bool makeRoomFor(std::size_t bytes);  // false when it cannot, even with nothing unused left
    void reportOverBudget(std::string_view fileName, const Image& image);
    Texture* keep(std::string_view key, Image image);

    std::map<std::string, Entry, std::less<>> textures_;
    std::set<std::string, std::less<>> reported_;
    StandInMaker standIn_;
    std::size_t budgetBytes_ = kDefaultBudgetBytes;
    mutable uint64_t useClock_ = 0;
};

}  // namespace engine
