#include "engine/render/Texture.h"

#include <utility>

namespace engine {

Texture* Texture::create(Image image) {
    return makeAutoreleased<Texture>(std::move(image));
}

Texture* Texture::createBlank(int width, int height) {
    return create(Image(width, height));
}

bool Texture::init(Image image) {
    image_ = std::move(image);
    return true;
}

Size Texture::sizeInPixels() const {
    return {static_cast<float>(image_.width()), static_cast<float>(image_.height())};
}

}  // namespace engine
