#pragma once
// Text on screen. LabelTTF draws UTF-8 text with a TrueType font (by asset name; a missing
// font falls back to DejaVu Sans with one log line) at a size in points, lines split at
// line breaks and centred. LabelBMFont draws with a bitmap font (".fnt" and its page
// images), optionally wrapped at a line width in points; a font that cannot be read falls
// back to the TrueType label. Both are anchored at their centre and tinted by their colour
// and opacity.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

class LabelTTF : public Sprite {
public:
    static LabelTTF* create(std::string_view text, std::string_view fontName, float fontSize);
    using Sprite::init;
    bool init(std::string_view text, std::string_view fontName, float fontSize);

    void setString(std::string_view text);  // draws the new text at once
    const std::string& string() const { return text_; }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }

    LabelTTF() = default;  // for create(); use create()

private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
};

class LabelBMFont : public Node {
public:
    static constexpr float kFallbackFontSize = 32;

    // lineWidth in points; 0 for no wrapping.
    static LabelBMFont* create(std::string_view text, std::string_view fontFile,
                               float lineWidth = 0);
    using Node::init;
    bool init(std::string_view text, std::string_view fontFile, float lineWidth);

    void setString(std::string_view text);
    const std::string& string() const { return text_; }
    void setLineWidth(float lineWidth);
    bool usesFallback() const { return fallback_ != nullptr; }

    void setColor(Color3B color) override;
    void setOpacity(uint8_t opacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    LabelBMFont() = default;  // for create(); use create()

private:
    void layOut();

    std::string text_;
    float lineWidth_ = 0;
    std::optional<BitmapFont> font_;
    std::vector<RefPtr<Texture>> pages_;
    BitmapTextLayout layout_;
    LabelTTF* fallback_ = nullptr;  // child, when the font could not be read
};

}  // namespace engine
