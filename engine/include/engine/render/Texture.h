#pragma once
// A texture is a picture the renderer samples: an Image of premultiplied pixels plus how
// to read it. Sprites, labels and particles hold textures; a render texture draws into the
// image of its own texture. Reference counted: the texture cache and every sprite using a
// texture hold a reference. The pixel bytes of all live textures are counted, so the texture
// cache can keep the whole of them within its budget.

#include <cstddef>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
public:
    static Texture* create(Image image);                 // autoreleased
    static Texture* createBlank(int width, int height);  // transparent black, autoreleased
    bool init(Image image);
    ~Texture() override;

    int width() const { return image_.width(); }  // in pixels
    int height() const { return image_.height(); }
    Size sizeInPixels() const;
    const Image& image() const { return image_; }
    // Render textures draw here; the picture no longer counts as opaque from then on, and
    // counts as changed.
    Image& image() {
        opaque_ = false;
        version_ = nextVersion();
        return image_;
    }
    // Changes whenever the picture is set or handed out for writing, so a copy of it kept
    // elsewhere (a GPU texture) knows when it is stale. Drawn from one sequence for all
    // textures: a texture made where a destroyed one lived never has that one's version.
    uint64_t version() const { return version_; }
    // Every pixel fully opaque, as found when the picture was set (so an opaque picture drawn
    // over at full opacity is a plain copy); false for a picture that may since have changed.
    bool isOpaque() const { return opaque_; }
    std::size_t memoryBytes() const { return image_.byteSize(); }

    // Aliased textures are sampled at the nearest texel (hard edges for masks); others
    // bilinearly.
    void setAliased(bool aliased) { aliased_ = aliased; }
    bool isAliased() const { return aliased_; }

    // A texture whose rows count from the bottom: texel row 0 is the image's last row. Render
    // textures read this way, as their content always has, so that sprites made from them
    // show it upright with a vertical flip.
    void setRowsFromBottom(bool fromBottom) { rowsFromBottom_ = fromBottom; }
    bool rowsFromBottom() const { return rowsFromBottom_; }

    // The pixel bytes of every texture alive now, and the most there were at once since the
    // last resetPeakLiveBytes(); each texture counts the size it was made with.
    static std::size_t liveBytes();
    static std::size_t peakLiveBytes();
    static void resetPeakLiveBytes();  // the peak starts again from what is alive now

    Texture() = default;  // for create(); use create()

private:
    static uint64_t nextVersion();

    Image image_;
    uint64_t version_ = nextVersion();
    std::size_t countedBytes_ = 0;  // what this texture added to liveBytes()
    bool aliased_ = false;
    bool rowsFromBottom_ = false;
    bool opaque_ = false;
};

}  // namespace engine
