/*
 * Draws a rectangular part of a sprite's picture, chosen by a percentage, a midpoint and a rate
 * per axis. The setters only clamp and store these; draw asks shownFraction for the part as
 * fractions of the whole and cuts texels and area by it alike, so the picture is cropped, not
 * squeezed. The sprite itself is not drawn here: it lends its texture, flips, colour and blend,
 * read anew at each draw.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return makeAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    // Taken once: a later change of the sprite's size does not reach the area drawn here.
    setContentSize(sprite->contentSize());
    return true;
}

void ProgressTimer::setMidpoint(Point midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Point rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::shownFraction() const {
    const float alpha = percentage_ / 100.0f;
    // Half the shown extent on each axis: whole where the rate is 0, alpha where it is 1.
    const Point half{(1 - rate_.x + alpha * rate_.x) / 2, (1 - rate_.y + alpha * rate_.y) / 2};
    Point low = midpoint_ - half;
    Point high = midpoint_ + half;
    // A bar against an edge grows away from it.
    if (low.x < 0) {
        // With midpoint 0, rate 1 and 40 percent, half is 0.2: low -0.2 and high 0.2 become 0 and
        // 0.4, so the extent stays 0.4.
        high.x -= low.x;
        low.x = 0;
    }
    if (high.x > 1) {
        low.x -= high.x - 1;
        high.x = 1;
    }
    if (low.y < 0) {
        high.y -= low.y;
        low.y = 0;
    }
    if (high.y > 1) {
        low.y -= high.y - 1;
        high.y = 1;
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture* texture = sprite_->texture();
    const Rect shown = shownFraction();
    // At 0 percent an axis of rate 1 has no extent and nothing is drawn; with both rates 0 the
    // whole picture shows at any percentage.
    if (!texture || shown.size.width <= 0 || shown.size.height <= 0) return;
    const Size size = contentSize();
    const Rect texels = sprite_->textureRect();
    TexturedQuad quad;
    quad.texture = texture;
    // Texel rows count from the top, the fraction from the bottom.
    quad.textureRect = {texels.minX() + shown.minX() * texels.size.width,
                        texels.minY() + (1 - shown.maxY()) * texels.size.height,
                        shown.size.width * texels.size.width,
                        shown.size.height * texels.size.height};
    quad.area = {shown.minX() * size.width, shown.minY() * size.height,
                 shown.size.width * size.width, shown.size.height * size.height};
    quad.flipX = sprite_->isFlipX();
    quad.flipY = sprite_->isFlipY();
    quad.color = sprite_->color();
    quad.opacity = opacity();
    quad.blend = sprite_->blendFunc();
    renderer.drawQuad(quad, nodeToWorld);
}

}  // namespace engine
