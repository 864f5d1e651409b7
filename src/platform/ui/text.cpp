/*
 * Turns a string into glyph quads placed in window pixels. Painting asks for a layout, which
 * splits the text into coloured, sized runs, breaks them into lines at one scale, and repeats that
 * at smaller sizes while best fit is on and the block is too big. Only then are the lines aligned
 * in the rect and the atlas positions made into texture coordinates, because asking the font for
 * more glyphs can still change the atlas size.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_painter.h"

namespace ws {

void Text::reflect(TypeBuilder<Text>& t) {
    t.inherits<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("bestFitMinSize", &Text::bestFitMinSize)
        .field("lineSpacing", &Text::lineSpacing);
}

namespace {

struct Char {
    char32_t cp;
    int pixelSize;
    Colour colour;
    float advance;
};

struct Line {
    size_t begin = 0, end = 0;  // chars [begin, end)
    float width = 0;
};

struct LaidLine {
    std::vector<Text::PlacedGlyph> glyphs;  // x from the line's start, y from the block's top
    float width = 0;
};

struct Laid {
    std::vector<LaidLine> lines;
    float width = 0, height = 0;
};

// Lays the runs out at one scale, with lines starting at x 0 and the block's top at y 0, so the
// caller can compare sizes before aligning. `runs` must not be empty, as the first one sets the
// height of blank lines. Advances and the rect's width are both in pixels.
Laid layoutAt(Font& font, const std::vector<TextRun>& runs, float scale, const UiRect& rect, bool wrap,
              float lineSpacing) {
    auto pixelsOf = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
    std::vector<Char> chars;
    for (const TextRun& r : runs)
        for (char32_t cp : decodeUtf8(r.text)) chars.push_back({cp, pixelsOf(r.size), r.colour, 0});
    for (Char& c : chars)
        if (c.cp != U'\n') c.advance = font.glyph(c.cp, c.pixelSize).advance;

    // Break into lines: at newlines, and at the last space before the rect's width when wrapping.
    std::vector<Line> lines;
    Line cur;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == U'\n') {
            cur.end = i;
            lines.push_back(cur);
            cur = Line{i + 1, i + 1, 0};
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space never triggers a break, so trailing spaces may hang past the edge. Requiring a
        // character already on the line puts at least one on each, even in a rect narrower than a
        // glyph.
        if (wrap && cur.width + c.advance > rect.size.x && i > cur.begin && c.cp != U' ') {
            if (lastSpace != SIZE_MAX) {
                // The space at the break belongs to neither line. For "ab cd" with advances of 10
                // and a width of 45, "d" would reach 50, so "ab" is closed and the new line begins
                // at "c".
                lines.push_back(Line{cur.begin, lastSpace, 0});
                cur.begin = lastSpace + 1;
            } else {  // one word wider than the rect: break inside it
                lines.push_back(Line{cur.begin, i, 0});
                cur.begin = i;
            }
            // Characters after the break were already measured on the old line, so their advances
            // are summed again: 10 for the "c" above, before "d" is added.
            cur.width = 0;
            for (size_t k = cur.begin; k < i; ++k) cur.width += chars[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (c.cp == U' ') lastSpace = i;
        cur.width += c.advance;
    }
    cur.end = chars.size();
    lines.push_back(cur);

    Laid out;
    const int basePixels = pixelsOf(runs.front().size);
    for (const Line& l : lines) {
        // The largest character sets a line's metrics, so mixed sizes share one baseline. A blank
        // line has no characters and takes the first run's size to keep its height.
        int px = l.end > l.begin ? 0 : basePixels;
        for (size_t k = l.begin; k < l.end; ++k) px = std::max(px, chars[k].pixelSize);
        const Font::Metrics m = font.metrics(px);
        const float baseline = out.height + m.ascender;
        LaidLine ll;
        float x = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Char& c = chars[k];
            const Font::Glyph& g = font.glyph(c.cp, c.pixelSize);
            // A glyph without a bitmap draws nothing but still moves x on by its advance.
            if (g.width > 0) {
                Text::PlacedGlyph pg;
                pg.min = {x + static_cast<float>(g.bearingX), baseline - static_cast<float>(g.bearingY)};
                pg.max = pg.min + vec2(g.width, g.height);
                pg.uv0 = vec2(g.x, g.y);  // atlas pixels until the atlas stops growing
                pg.uv1 = vec2(g.x + g.width, g.y + g.height);
                pg.colour = c.colour;
                pg.pixelSize = static_cast<float>(c.pixelSize);
                ll.glyphs.push_back(pg);
            }
            x += c.advance;
        }
        ll.width = x;
        out.width = std::max(out.width, x);
        out.height += m.lineHeight * lineSpacing;
        out.lines.push_back(std::move(ll));
    }
    return out;
}

}  // namespace

std::vector<Text::PlacedGlyph> Text::layout(const UiRect& pixels, float pixelsPerUnit) const {
    Font& font = fontStyle == FontStyle::Bold ? Font::bold() : Font::regular();
    const std::vector<TextRun> runs = richText ? parseRichText(text, fontSize, colour)
                                               : std::vector<TextRun>{TextRun{text, fontSize, colour}};
    if (runs.empty()) return {};
    Laid laid = layoutAt(font, runs, pixelsPerUnit, pixels, wrap, lineSpacing);
    // Wrapped text is judged by height alone, since breaking already handles its width.
    auto fits = [&] { return laid.height <= pixels.size.y && (wrap || laid.width <= pixels.size.x); };
    // Every run shrinks by the same ratio, keeping their relative sizes. From 14 with a minimum of
    // 10 it tries 13, 12, 11 and 10, and keeps the last layout even if that one is still too big.
    for (float size = fontSize - 1; bestFit && !fits() && size >= bestFitMinSize && size > 0; size -= 1)
        laid = layoutAt(font, runs, pixelsPerUnit * size / fontSize, pixels, wrap, lineSpacing);

    // Relies on the enum listing three columns per row. MiddleRight is 5, giving row 1 and column
    // 2: half of the spare height goes above the block and all of the spare width to the left of
    // each line.
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    const float top = pixels.min.y + (pixels.size.y - laid.height) * 0.5f * static_cast<float>(row);
    const Texture& atlas = font.atlas();  // final size: every glyph is in by now
    const vec2 atlasSize(atlas.width, atlas.height);
    std::vector<PlacedGlyph> out;
    for (const LaidLine& l : laid.lines) {
        const float left = pixels.min.x + (pixels.size.x - l.width) * 0.5f * static_cast<float>(column);
        // Whole pixels keep glyph bitmaps sharp.
        const vec2 offset(std::round(left), std::round(top));
        for (PlacedGlyph g : l.glyphs) {
            g.min += offset;
            g.max += offset;
            g.uv0 /= atlasSize;
            g.uv1 /= atlasSize;
            out.push_back(g);
        }
    }
    return out;
}

void Text::paint(UiPainter& p, const UiRect& pixels, float pixelsPerUnit) {
    const Texture& atlas = (fontStyle == FontStyle::Bold ? Font::bold() : Font::regular()).atlas();
    for (const PlacedGlyph& g : layout(pixels, pixelsPerUnit)) {
        // The widget's tint multiplies each run's own colour, so fading the tint's alpha fades
        // rich text without losing its colours.
        const vec4 c(g.colour.r * tint.r, g.colour.g * tint.g, g.colour.b * tint.b, g.colour.a * tint.a);
        p.quad(&atlas, g.min, g.max, g.uv0, g.uv1, c, true);
    }
}

}  // namespace ws
