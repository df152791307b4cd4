/*
 * Draws text in two ways. One label rasterizes its whole string into a single texture and shows it
 * as a sprite, doing so again when the string changes. The other lays out glyphs of a bitmap font
 * and draws a quad for each from the font's page textures. When that font cannot be loaded, a
 * child label of the first kind stands in: text, colour and opacity are passed on to it, and the
 * parent draws nothing itself.
 */
#include "engine/scene/Label.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
// White text whose alpha is the coverage: premultiplied, so the tint colours it.
Image coverageToImage(const CoverageBitmap& coverage) {
    Image image(coverage.width, coverage.height);
    for (int y = 0; y < coverage.height; ++y) {
        uint8_t* row = image.row(y);
        for (int x = 0; x < coverage.width; ++x) {
            const uint8_t c = coverage.at(x, y);
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = row[4 * x + 3] = c;
        }
    }
    return image;
}
}  // namespace

LabelTTF* LabelTTF::create(std::string_view text, std::string_view fontName, float fontSize) {
    return makeAutoreleased<LabelTTF>(text, fontName, fontSize);
}

bool LabelTTF::init(std::string_view text, std::string_view fontName, float fontSize) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    render();
    return true;
}

void LabelTTF::setString(std::string_view text) {
    // Rendering rasterizes the text and makes a new texture, so an unchanged string returns before
    // that cost.
    if (text == text_) return;
    text_ = text;
    render();
}

// Rasterizes at the font size times the content scale, so the bitmap is in screen pixels, then
// sets the node's size in points. At scale 2 a bitmap 200 pixels wide gives a label 100 points
// wide.
void LabelTTF::render() {
    const float scale = Director::instance().contentScale();
    const CoverageBitmap coverage =
        FontRasterizer::shared().renderText(text_, fontName_, fontSize_ * scale);
    if (coverage.empty()) {
        setTexture(nullptr);
        setTextureRect({});
        return;
    }
    Texture* texture = Texture::create(coverageToImage(coverage));
    setTexture(texture);
    setTextureRect({0, 0, static_cast<float>(coverage.width), static_cast<float>(coverage.height)});
    // Drawn at content-scale pixels per point, like the screen.
    setContentSize(
        {static_cast<float>(coverage.width) / scale, static_cast<float>(coverage.height) / scale});
}

LabelBMFont* LabelBMFont::create(std::string_view text, std::string_view fontFile,
                                 float lineWidth) {
    return makeAutoreleased<LabelBMFont>(text, fontFile, lineWidth);
}

bool LabelBMFont::init(std::string_view text, std::string_view fontFile, float lineWidth) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    lineWidth_ = lineWidth;
    // The choice between font and fallback is made once, here. Later calls test fallback_ to learn
    // which of them they work on.
    font_ = BitmapFont::load(fontFile);  // logs why when it cannot be read
    if (font_) {
        // Pages keep the font's order, because draw() uses a glyph's page number as an index into
        // pages_.
        for (const std::string& page : font_->pages) {
            pages_.emplace_back(TextureCache::instance().addImage(page));
        }
    } else {
        fallback_ = LabelTTF::create(text_, "", kFallbackFontSize);
        addChild(fallback_);
    }
    layOut();
    return true;
}

void LabelBMFont::setString(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    if (fallback_) fallback_->setString(text_);
    layOut();
}

void LabelBMFont::setLineWidth(float lineWidth) {
    lineWidth_ = lineWidth;
    layOut();
}

void LabelBMFont::layOut() {
    if (fallback_) {
        // Taking over the fallback's size lets this node measure and anchor like the text that is
        // shown.
        setContentSize(fallback_->contentSize());
        const Size size = contentSize();
        fallback_->setPosition(size.width / 2, size.height / 2);
        return;
    }
    layout_ = font_->layout(text_, lineWidth_);
    setContentSize(layout_.size);
}

void LabelBMFont::setColor(Color3B color) {
    Node::setColor(color);
    // Node::visit() hands only a transform down the tree, so the fallback, a node of its own, has
    // to be given the colour.
    if (fallback_) fallback_->setColor(color);
}

void LabelBMFont::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (fallback_) fallback_->setOpacity(opacity);
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (fallback_) return;
    const float height = layout_.size.height;
    TexturedQuad quad;
    quad.color = color();
    quad.opacity = opacity();
    for (const GlyphQuad& glyph : layout_.quads) {
        // A glyph that names a page outside the loaded ones is skipped, since its number would
        // index past pages_.
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= pages_.size()) continue;
        quad.texture = pages_[static_cast<std::size_t>(glyph.page)].get();
        quad.textureRect = glyph.source;
        // Font pixels run down from the top of the block; the node's space runs up.
        const Rect& d = glyph.destination;
        // In a block 40 high, a glyph reaching from 5 to 15 below the top gets its lower edge at
        // 40 - 15 = 25 and keeps its height of 10.
        quad.area = {d.minX(), height - d.maxY(), d.size.width, d.size.height};
        renderer.drawQuad(quad, nodeToWorld);
    }
}

}  // namespace engine
