#pragma once
// The pictures and sprite lists the rasterizer benchmarks draw, in one place, so that the
// rasterizer's own benchmark and the side-by-side one against pixman draw the same things:
// a screen-sized gradient, a soft-edged icon, forty icons over the screen, a paint stroke's
// stamps, all at content scale 2.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/PixelMath.h"
#include "engine/render/Renderer.h"

namespace rastercases {

inline constexpr float kScale = 2;
inline constexpr float kWindowWidth = 320, kWindowHeight = 480;
inline constexpr int kScreenWidth = 640, kScreenHeight = 960;
// The paint view's canvas: 768 x 1024 points.
inline constexpr int kCanvasWidth = 1536, kCanvasHeight = 2048;

// An opaque gradient the size of the screen.
inline engine::Image backgroundPicture() {
    engine::Image image(kScreenWidth, kScreenHeight);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y,
                           {static_cast<uint8_t>(x * 255 / kScreenWidth),
                            static_cast<uint8_t>(y * 255 / kScreenHeight), 90, 255});
        }
    }
    return image;
}

// A soft-edged disc: mostly transparent corners, an opaque middle (premultiplied).
inline engine::Image discPicture(int side) {
    engine::Image image(side, side);
    const float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float coverage = std::clamp(r - d, 0.0f, 4.0f) / 4.0f;
            const auto a = static_cast<uint8_t>(coverage * 255);
            image.setPixel(x, y, engine::premultiplied({230, static_cast<uint8_t>(x * 2), 40, a}));
        }
    }
    return image;
}

struct Sprite {
    engine::Texture* texture;
    engine::Point position;  // of the centre, in points
    float scale;
    float rotation;
    uint8_t opacity;
    engine::Color3B tint;
};

inline engine::TexturedQuad quadOf(const Sprite& s) {
    const float w = static_cast<float>(s.texture->width()) / kScale;
    const float h = static_cast<float>(s.texture->height()) / kScale;
    engine::TexturedQuad quad{
        s.texture,
        {0, 0, static_cast<float>(s.texture->width()), static_cast<float>(s.texture->height())},
        {-w / 2, -h / 2, w, h}};
    quad.opacity = s.opacity;
    quad.color = s.tint;
    return quad;
}

inline engine::AffineTransform transformOf(const Sprite& s) {
    return engine::AffineTransform::scaling(s.scale, s.scale)
        .then(engine::AffineTransform::rotationClockwise(s.rotation))
        .then(engine::AffineTransform::translation(s.position.x, s.position.y));
}

class Scene {
public:
    Scene()
        : background_(engine::Texture::create(backgroundPicture())),
          icon_(engine::Texture::create(discPicture(128))),
          brush_(engine::Texture::create(discPicture(48))) {
        engine::AutoreleasePool::instance().drain();  // the handles own them now
    }

    Sprite fullScreen(float scale, float rotation, uint8_t opacity) const {
        return {background_.get(), {kWindowWidth / 2, kWindowHeight / 2}, scale, rotation, opacity,
                engine::kWhite};
    }
    // Forty icons over the screen: a fixed spread of sizes, turns, opacities and tints.
    std::vector<Sprite> icons() const {
        std::vector<Sprite> list;
        for (int i = 0; i < 40; ++i) {
            const engine::Point at{20.0f + static_cast<float>(i % 8) * 40,
                                   30.0f + static_cast<float>(i / 8) * 95};
            const float scale = 0.5f + static_cast<float>(i % 5) * 0.25f;
            const float rotation = (i % 3 == 0) ? 0 : static_cast<float>(i * 37 % 360);
            const uint8_t opacity = (i % 4 == 0) ? 255 : static_cast<uint8_t>(120 + i * 3);
            const engine::Color3B tint =
                (i % 6 == 0) ? engine::Color3B{255, 200, 120} : engine::kWhite;
            list.push_back({icon_.get(), at, scale, rotation, opacity, tint});
        }
        return list;
    }
    // The whole list: background, a translucent overlay, then the icons.
    std::vector<Sprite> frame() const {
        std::vector<Sprite> list = {fullScreen(1, 0, 255), fullScreen(1.1f, 3, 100)};
        for (const Sprite& s : icons())
            list.push_back(s);
        return list;
    }
    // One move event of painting into the canvas: a 100-point stroke stamps a tinted brush
    // 101 times.
    std::vector<Sprite> strokeStamps() const {
        std::vector<Sprite> list;
        for (int i = 0; i <= 100; ++i) {
            list.push_back({brush_.get(),
                            {200.0f + static_cast<float>(i), 400.0f + static_cast<float>(i) * 0.5f},
                            0.5f,
                            0,
                            255,
                            {235, 0, 0}});
        }
        return list;
    }

private:
    engine::RefPtr<engine::Texture> background_;
    engine::RefPtr<engine::Texture> icon_;
    engine::RefPtr<engine::Texture> brush_;
};

}  // namespace rastercases
