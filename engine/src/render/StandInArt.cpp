#include "engine/render/StandInArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "render/PixelFont.h"

namespace engine {
namespace {

constexpr float kOutlineWidth = 2;        // pixels
constexpr float kOutlineShade = 0.55f;    // the outline's colour is the fill's times this
constexpr float kCornerShare = 0.2f;      // corner radius of a roundrect, of its short side
constexpr float kStarInnerRatio = 0.45f;  // inner corners of a star, of its outer radius
constexpr int kStarPoints = 5;
constexpr int kTileSide = 16;               // pixels
constexpr float kCrossBarShare = 1.0f / 3;  // thickness of a cross's bars, of each side
constexpr int kMaxLabelScale = 4;
constexpr int kMaxLabelLines = 3;
constexpr int kLabelMargin = 4;    // pixels kept free between the label and its box
constexpr int kLineGap = 2;        // font pixels between label lines
constexpr float kLightFill = 140;  // fills brighter than this get a dark label
constexpr Color4B kDarkLabel{30, 30, 30, 255};
constexpr Color4B kLightLabel{255, 255, 255, 255};

// The unit heart: tip at (0, 0), lobes up, symmetric about x = 0.
constexpr float kHeartHalfWidth = 0.60355f;  // 0.25 + sqrt(2) / 4
constexpr float kHeartHeight = 1.10355f;     // 0.75 + sqrt(2) / 4

struct Vec {
    float x = 0;
    float y = 0;
};

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distance from a point to an axis-aligned box with rounded corners (radius 0 for a
// sharp box), negative inside.
float roundBoxDistance(Vec p, Vec centre, Vec half, float radius) {
    const float qx = std::abs(p.x - centre.x) - (half.x - radius);
    const float qy = std::abs(p.y - centre.y) - (half.y - radius);
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
}

float polygonDistance(Vec p, const std::vector<Vec>& corners) {
    float nearest =
        (p.x - corners[0].x) * (p.x - corners[0].x) + (p.y - corners[0].y) * (p.y - corners[0].y);
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec a = corners[i], b = corners[j];
        const Vec edge{b.x - a.x, b.y - a.y}, toP{p.x - a.x, p.y - a.y};
        const float along = std::clamp(
            (toP.x * edge.x + toP.y * edge.y) / (edge.x * edge.x + edge.y * edge.y), 0.0f, 1.0f);
        const float dx = toP.x - edge.x * along, dy = toP.y - edge.y * along;
        nearest = std::min(nearest, dx * dx + dy * dy);
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + edge.x * toP.y / edge.y) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
}

float unitHeartDistance(float x, float y) {
    x = std::abs(x);
    constexpr float kLobeRadius = kHeartHeight - 0.75f;
    if (x + y > 1) return length(x - 0.25f, y - 0.75f) - kLobeRadius;
    const float toTop = (x * x) + (y - 1) * (y - 1);
    const float m = 0.5f * std::max(x + y, 0.0f);
    const float toSide = (x - m) * (x - m) + (y - m) * (y - m);
    return std::sqrt(std::min(toTop, toSide)) * (x > y ? 1.0f : -1.0f);
}

// The distance field of one shape over a picture of w x h pixels, in pixels, y down.
class ShapeField {
public:
    ShapeField(StandInShape shape, int width, int height)
        : shape_(shape), w_(static_cast<float>(width)), h_(static_cast<float>(height)) {
        if (shape == StandInShape::Triangle) corners_ = {{0, 0}, {w_, 0}, {w_ / 2, h_}};
        if (shape == StandInShape::Star) buildStar();
    }

    float distance(Vec p) const {
        const Vec centre{w_ / 2, h_ / 2}, half{w_ / 2, h_ / 2};
        switch (shape_) {
            case StandInShape::Rect:
                return roundBoxDistance(p, centre, half, 0);
            case StandInShape::RoundRect:
                return roundBoxDistance(p, centre, half, kCornerShare * std::min(w_, h_));
            case StandInShape::Circle:
                return length(p.x - centre.x, p.y - centre.y) - std::min(w_, h_) / 2;
            case StandInShape::Ellipse:
                return ellipseDistance(p);
            case StandInShape::Cross: {
                const Vec wide{half.x, half.y * kCrossBarShare};
                const Vec tall{half.x * kCrossBarShare, half.y};
                return std::min(roundBoxDistance(p, centre, wide, 0),
                                roundBoxDistance(p, centre, tall, 0));
            }
            case StandInShape::Triangle:
            case StandInShape::Star:
                return polygonDistance(p, corners_);
            case StandInShape::Heart:
                return heartDistance(p);
            default:
                return 1;  // nothing is inside
        }
    }

    // A distance that never overstates how far a point is from the edge and changes by at
    // most one per pixel moved, so a whole tile can be judged from its centre.
    float safeDistance(Vec p) const {
        const float shorter = std::min(w_, h_) / 2;
        switch (shape_) {
            case StandInShape::Ellipse:
                return (length((p.x - w_ / 2) / (w_ / 2), (p.y - h_ / 2) / (h_ / 2)) - 1) * shorter;
            case StandInShape::Heart:
                return unitHeartAt(p) * std::min(w_ / (2 * kHeartHalfWidth), h_ / kHeartHeight);
            default:
                return distance(p);
        }
    }

    Vec starCentre() const { return starCentre_; }

private:
    // First-order distance: the implicit function over its gradient, exact on the edge.
    float ellipseDistance(Vec p) const {
        const float a = w_ / 2, b = h_ / 2;
        const float x = (p.x - a) / a, y = (p.y - b) / b;
        const float r = length(x, y);
        if (r < 1e-6f) return -std::min(a, b);
        return (r - 1) / length(x / (a * r), y / (b * r));
    }

    float unitHeartAt(Vec p) const {
        return unitHeartDistance((p.x - w_ / 2) * (2 * kHeartHalfWidth / w_),
                                 (h_ - p.y) * (kHeartHeight / h_));
    }

    // The heart is stretched to its box, so its unit distance is turned into pixels by the
    // local gradient rather than one scale factor.
    float heartDistance(Vec p) const {
        constexpr float kStep = 0.5f;
        const float f = unitHeartAt(p);
        const float gx = unitHeartAt({p.x + kStep, p.y}) - unitHeartAt({p.x - kStep, p.y});
        const float gy = unitHeartAt({p.x, p.y + kStep}) - unitHeartAt({p.x, p.y - kStep});
        const float gradient = length(gx, gy) / (2 * kStep);
        if (gradient < 1e-6f) return f * std::min(w_, h_);
        return f / gradient;
    }

    // A five-pointed star pointing up, stretched so its points touch all four sides.
    void buildStar() {
        constexpr float kPi = 3.14159265f;
        std::vector<Vec> unit;
        for (int i = 0; i < 2 * kStarPoints; ++i) {
            const float angle = -kPi / 2 + static_cast<float>(i) * kPi / kStarPoints;
            const float radius = i % 2 == 0 ? 1.0f : kStarInnerRatio;
            unit.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        Vec low = unit[0], high = unit[0];
        for (const Vec& v : unit) {
            low = {std::min(low.x, v.x), std::min(low.y, v.y)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y)};
        }
        const float sx = w_ / (high.x - low.x), sy = h_ / (high.y - low.y);
        for (const Vec& v : unit)
            corners_.push_back({(v.x - low.x) * sx, (v.y - low.y) * sy});
        starCentre_ = {-low.x * sx, -low.y * sy};
    }

    StandInShape shape_;
    float w_;
    float h_;
    std::vector<Vec> corners_;
    Vec starCentre_;
};

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// The look of one pixel from its distance to the edge, premultiplied: the outline and the
// fill share the alpha, split by coverage.
void shadePixel(uint8_t* out, float d, const std::array<float, 3>& fill, float alpha) {
    const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (cover <= 0) return;
    const float inner = std::clamp(0.5f - (d + kOutlineWidth), 0.0f, 1.0f);
    const float shade = (cover - inner) * kOutlineShade + inner;
    for (int c = 0; c < 3; ++c)
        out[c] = toByte(fill[c] * shade * alpha);
    out[3] = toByte(255 * cover * alpha);
}

// Tiles wholly inside the fill or wholly outside the shape are done without looking at each
// pixel: a full-screen background then costs little more than filling memory.
void fillShape(Image& image, const ManifestEntry& entry) {
    const ShapeField field(entry.shape, entry.width, entry.height);
    const float alpha = static_cast<float>(entry.colour.a) / 255.0f;
    const std::array<float, 3> fill{static_cast<float>(entry.colour.r),
                                    static_cast<float>(entry.colour.g),
                                    static_cast<float>(entry.colour.b)};
    const std::array<uint8_t, 4> solid{toByte(fill[0] * alpha), toByte(fill[1] * alpha),
                                       toByte(fill[2] * alpha), toByte(255 * alpha)};
    constexpr float kTileReach = kTileSide * 0.7072f + 0.5f;  // centre to farthest pixel edge
    for (int top = 0; top < image.height(); top += kTileSide) {
        for (int left = 0; left < image.width(); left += kTileSide) {
            const int right = std::min(left + kTileSide, image.width());
            const int bottom = std::min(top + kTileSide, image.height());
            const float centre = field.safeDistance(
                {static_cast<float>(left + right) / 2, static_cast<float>(top + bottom) / 2});
            if (centre > kTileReach) continue;
            const bool solidTile = centre < -(kTileReach + kOutlineWidth);
            for (int y = top; y < bottom; ++y) {
                uint8_t* out = image.row(y) + left * Image::kBytesPerPixel;
                for (int x = left; x < right; ++x, out += Image::kBytesPerPixel) {
                    if (solidTile) {
                        std::copy(solid.begin(), solid.end(), out);
                        continue;
                    }
                    const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    shadePixel(out, field.distance(p), fill, alpha);
                }
            }
        }
    }
}

struct Box {
    float left, top, right, bottom;
};

// Where a label may go so that it stays on the shape.
Box labelBox(const ManifestEntry& entry) {
    const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
    const auto around = [](Vec c, float halfW, float halfH) {
        return Box{c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
    };
    constexpr float kRoundInset = 0.35f;  // an inscribed rectangle of a circle, nearly
    switch (entry.shape) {
        case StandInShape::Ellipse:
            return around({w / 2, h / 2}, w * kRoundInset, h * kRoundInset);
        case StandInShape::Circle: {
            const float r = std::min(w, h) * kRoundInset;
            return around({w / 2, h / 2}, r, r);
        }
        case StandInShape::Triangle:
            return {w * 0.25f, h * 0.06f, w * 0.75f, h * 0.45f};
        case StandInShape::Star: {
            const Vec c = ShapeField(entry.shape, entry.width, entry.height).starCentre();
            return around(c, w * 0.18f, h * 0.18f);
        }
        case StandInShape::Heart:
            return {w * 0.2f, h * 0.18f, w * 0.8f, h * 0.6f};
        case StandInShape::Cross:
            return {0, h / 3, w, h * 2 / 3};
        default:
            return {0, 0, w, h};
    }
}

// The words of the label spread over at most `count` lines of about equal length.
std::vector<std::string> wrap(std::string_view text, int count) {
    const std::size_t target =
        (text.size() + static_cast<std::size_t>(count) - 1) / static_cast<std::size_t>(count);
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > target) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

struct LabelLayout {
    std::vector<std::string> lines;
    int scale = 0;  // 0: the label does not fit
};

LabelLayout layOutLabel(std::string_view label, const Box& box) {
    const float boxW = box.right - box.left - 2 * kLabelMargin;
    const float boxH = box.bottom - box.top - 2 * kLabelMargin;
    LabelLayout best;
    for (int count = 1; count <= kMaxLabelLines; ++count) {
        std::vector<std::string> lines = wrap(label, count);
        if (static_cast<int>(lines.size()) > count) continue;
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, pixelfont::textWidth(line));
        if (widest == 0) return best;  // blanks only: nothing to draw
        const int rows = static_cast<int>(lines.size());
        const int tall = rows * pixelfont::kGlyphHeight + (rows - 1) * kLineGap;
        const int scale =
            std::min({kMaxLabelScale, static_cast<int>(boxW / static_cast<float>(widest)),
                      static_cast<int>(boxH / static_cast<float>(tall))});
        if (scale > best.scale) best = {std::move(lines), scale};
    }
    return best;
}

void drawText(Image& image, std::string_view text, int left, int top, int scale, Color4B colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const pixelfont::Glyph& glyph = pixelfont::glyph(text[i]);
        const int x0 = left + static_cast<int>(i) * pixelfont::kAdvance * scale;
        for (int row = 0; row < pixelfont::kGlyphHeight; ++row) {
            for (int column = 0; column < pixelfont::kGlyphWidth; ++column) {
                if (!(glyph[row] & (1 << (pixelfont::kGlyphWidth - 1 - column)))) continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        image.setPixel(x0 + column * scale + dx, top + row * scale + dy, colour);
                    }
                }
            }
        }
    }
}

void drawLabel(Image& image, const ManifestEntry& entry) {
    if (entry.label.empty()) return;
    const Box box = labelBox(entry);
    const LabelLayout layout = layOutLabel(entry.label, box);
    if (layout.scale < 1) return;
    const Color4B c = entry.colour;
    const float brightness = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const Color4B ink = brightness > kLightFill ? kDarkLabel : kLightLabel;
    const int rows = static_cast<int>(layout.lines.size());
    const int lineStep = (pixelfont::kGlyphHeight + kLineGap) * layout.scale;
    const int tall = rows * lineStep - kLineGap * layout.scale;
    const float centreX = (box.left + box.right) / 2, centreY = (box.top + box.bottom) / 2;
    int top = static_cast<int>(std::lround(centreY - static_cast<float>(tall) / 2));
    for (const std::string& line : layout.lines) {
        const int wide = pixelfont::textWidth(line) * layout.scale;
        const int left = static_cast<int>(std::lround(centreX - static_cast<float>(wide) / 2));
        drawText(image, line, left, top, layout.scale, ink);
        top += lineStep;
    }
}

// What the texture cache's maker holds: the manifest, and the names already reported.
struct StandInSource {
    AssetManifest manifest;
    std::set<std::string, std::less<>> reported;

    Image pictureFor(std::string_view name) {
        const ManifestEntry* entry = manifest.find(name);
        if (entry && entry->isPicture()) return drawStandIn(*entry);
        if (reported.insert(std::string(name)).second) {
            const int length = static_cast<int>(name.size());
            if (!entry) {
                log("RENDER: \"%.*s\" has no line in the manifest", length, name.data());
            } else {
                log("RENDER: \"%.*s\" is a %s in the manifest, not a picture", length, name.data(),
                    std::string(AssetManifest::shapeName(entry->shape)).c_str());
            }
        }
        return TextureCache::magentaSquare();
    }
};

}  // namespace

Image drawStandIn(const ManifestEntry& entry) {
    if (!entry.isPicture()) return {};
    Image image(entry.width, entry.height);
    if (entry.shape == StandInShape::None || image.empty()) return image;
    fillShape(image, entry);
    drawLabel(image, entry);
    return image;
}

void installStandInArt() {
    installStandInArt(AssetManifest::loadFromPack());
}

void installStandInArt(AssetManifest manifest) {
    auto source = std::make_shared<StandInSource>();
    source->manifest = std::move(manifest);
    TextureCache::instance().setStandInMaker(
        [source](std::string_view name) { return source->pictureFor(name); });
}

}  // namespace engine
