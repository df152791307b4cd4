#pragma once
// A sprite frame names a rectangle of a texture: what a sprite shows, and the steps of a
// frame animation. It holds its texture.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // rect is in texels, from the picture's top-left corner; null when texture is null.
    static SpriteFrame* create(Texture* texture, Rect rect);
    static SpriteFrame* create(Texture* texture);  // the whole texture
    bool init(Texture* texture, Rect rect);

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }

    SpriteFrame() = default;  // for create(); use create()

private:
    RefPtr<Texture> texture_;
    Rect rect_;
};

}  // namespace engine
