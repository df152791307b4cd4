// BitmapFont::layout: breaking text into lines and lines into glyph quads.

#include <algorithm>

#include "Utf8.h"
#include "engine/render/BitmapFont.h"

namespace engine {
namespace {

// A range of one paragraph that becomes one line.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

float advanceOf(const BitmapFont& font, char32_t code) {
    if (const BitmapGlyph* glyph = font.glyph(code)) return static_cast<float>(glyph->xAdvance);
    // Without a space glyph words would run together: a quarter line keeps them apart.
    return code == U' ' ? static_cast<float>(font.lineHeight) / 4 : 0;
}

class LineBreaker {
public:
    LineBreaker(const BitmapFont& font, std::u32string_view paragraph)
        : font_(font), text_(paragraph) {}

    // How far the pen moves over text_[begin, end), kerning included.
    float width(std::size_t begin, std::size_t end) const {
        float pen = 0;
        for (std::size_t i = begin; i < end; ++i)
            pen += step(i, begin);
        return pen;
    }

    // Greedy: a line takes words while they fit; the spaces where it breaks are dropped. A
    // line always takes at least one character, so a narrow width still makes progress.
    std::vector<LineSpan> lines(float lineWidth) const {
        if (lineWidth <= 0) return {{0, trimTrailingSpaces(0, text_.size())}};
        std::vector<LineSpan> out;
        std::size_t begin = 0;
        std::size_t space = std::u32string_view::npos;  // last space of the line so far
        float pen = 0;                                  // width(begin, i)
        for (std::size_t i = 0; i < text_.size(); ++i) {
            const float next = pen + step(i, begin);
            if (text_[i] == U' ' || i == begin || next <= lineWidth) {
                if (text_[i] == U' ') space = i;
                pen = next;
                continue;
            }
            const std::size_t wordEnd =
                space == std::u32string_view::npos ? begin : trimTrailingSpaces(begin, space);
            const bool atSpace = wordEnd > begin;
            out.push_back({begin, atSpace ? wordEnd : i});
            begin = atSpace ? space + 1 : i;
            while (begin < i && text_[begin] == U' ')
                ++begin;
            space = std::u32string_view::npos;
            pen = width(begin, i + 1);
        }
        out.push_back({begin, trimTrailingSpaces(begin, text_.size())});
        return out;
    }

private:
    // The pen movement that character i adds to a line starting at begin.
    float step(std::size_t i, std::size_t begin) const {
        const float kern =
            i > begin ? static_cast<float>(font_.kerning(text_[i - 1], text_[i])) : 0;
        return kern + advanceOf(font_, text_[i]);
    }

    std::size_t trimTrailingSpaces(std::size_t begin, std::size_t end) const {
        while (end > begin && text_[end - 1] == U' ')
            --end;
        return end;
    }

    const BitmapFont& font_;
    std::u32string_view text_;
};

void placeLine(const BitmapFont& font, std::u32string_view text, float left, float top,
               std::vector<GlyphQuad>& quads) {
    float pen = left;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const BitmapGlyph* glyph = font.glyph(text[i]);
        if (glyph && glyph->width > 0 && glyph->height > 0) {
            GlyphQuad quad;
            quad.page = glyph->page;
            quad.source = Rect(static_cast<float>(glyph->x), static_cast<float>(glyph->y),
                               static_cast<float>(glyph->width), static_cast<float>(glyph->height));
            quad.destination = Rect(pen + static_cast<float>(glyph->xOffset),
                                    top + static_cast<float>(glyph->yOffset),
                                    quad.source.size.width, quad.source.size.height);
            quads.push_back(quad);
        }
        pen += advanceOf(font, text[i]);
        if (i + 1 < text.size()) pen += static_cast<float>(font.kerning(text[i], text[i + 1]));
    }
}

}  // namespace

BitmapTextLayout BitmapFont::layout(std::string_view utf8, float lineWidth) const {
    const std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string_view> lines;
    std::vector<float> widths;
    std::u32string_view rest(text);
    while (true) {
        const std::size_t end = rest.find(U'\n');
        std::u32string_view paragraph = rest.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        const LineBreaker breaker(*this, paragraph);
        for (const LineSpan& span : breaker.lines(lineWidth)) {
            lines.push_back(paragraph.substr(span.begin, span.end - span.begin));
            widths.push_back(breaker.width(span.begin, span.end));
        }
        if (end == std::u32string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    BitmapTextLayout layout;
    const float widest = *std::max_element(widths.begin(), widths.end());
    layout.size = Size(std::max(widest, lineWidth),
                       static_cast<float>(lines.size()) * static_cast<float>(lineHeight));
    layout.lineCount = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float left = (layout.size.width - widths[i]) / 2;
        placeLine(*this, lines[i], left, static_cast<float>(i) * static_cast<float>(lineHeight),
                  layout.quads);
    }
    return layout;
}

}  // namespace engine
