// Rich-text markup of Text widgets: <size=N>...</size> and <color=#rrggbb[aa]>...</color> (or a
// colour name: white, black, red, green, blue, yellow, cyan, magenta, grey, orange), nested freely.
// A tag that is not well formed, or a closing tag with nothing open, is shown as plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace ws {

struct TextRun {
    std::string text;  // UTF-8
    float size = 14;   // canvas units
    Colour colour;
};

// Splits `text` into runs of one size and colour; neighbouring runs always differ.
std::vector<TextRun> parseRichText(std::string_view text, float baseSize, const Colour& baseColour);

// The code points of a UTF-8 string; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace ws
