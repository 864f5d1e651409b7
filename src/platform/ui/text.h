// A text widget: rich text in one of DejaVu Sans's faces, aligned in its rect, wrapped at words.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace ws {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* const list[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
    static constexpr const char* const* names = list;
    static constexpr int count = 9;
};
template <>
struct EnumNames<FontStyle> {
    static constexpr const char* const list[] = {"Normal", "Bold"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

class Text : public Graphic {
  public:
    static void reflect(TypeBuilder<Text>& t);

    std::string text;
    float fontSize = 14;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;      // break lines at words to fit the rect's width
    bool bestFit = false;  // shrink (down to bestFitMinSize) until the text fits the rect
    float bestFitMinSize = 10;
    float lineSpacing = 1;  // multiple of the font's line height

    void paint(UiPainter& p, const UiRect& pixels, float pixelsPerUnit) override;

    // A laid-out glyph in window pixels, for the painter and for tests.
    struct PlacedGlyph {
        vec2 min, max;  // pixels, top-left and bottom-right
        vec2 uv0, uv1;
        Colour colour;
        float pixelSize;
    };
    std::vector<PlacedGlyph> layout(const UiRect& pixels, float pixelsPerUnit) const;
};

}  // namespace ws
