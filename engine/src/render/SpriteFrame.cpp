/*
 * Builds frames that pair a texture with a rectangle, the whole texture by default; init refuses a
 * null texture.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect) {
    return makeAutoreleased<SpriteFrame>(texture, rect);
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    // The size can't be read from a null texture, so it goes on to the other overload with an
    // empty rect.
    if (!texture) return create(texture, Rect{});
    return create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                static_cast<float>(texture->height())));
}

bool SpriteFrame::init(Texture* texture, Rect rect) {
    if (!texture) {
        log("RENDER: a sprite frame needs a texture; pass one from the texture cache");
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    return true;
}

}  // namespace engine
