#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

// The layer's colour and opacity make one premultiplied fill over its content rectangle.
void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = contentSize();
    renderer.drawSolidRect({0, 0, size.width, size.height}, modulationFactor(color(), opacity()),
                           kBlendPremultiplied, nodeToWorld);
}

}  // namespace engine
