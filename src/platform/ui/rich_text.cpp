/*
 * Splits markup into styled runs and decodes UTF-8 into code points. parseRichText scans once from
 * left to right with a stack of styles: an accepted opening tag pushes one, its closing tag pops
 * it, and plain text takes the style on top. Neither function reports errors; bad markup stays
 * visible and bad bytes turn into replacement characters.
 */
#include "platform/ui/rich_text.h"

#include <cstdlib>
#include <utility>

namespace ws {

namespace {

// Matches the exact, lower-case name; `out` is left alone when nothing matches.
bool namedColour(std::string_view name, Colour& out) {
    static const std::pair<const char*, Colour> kNames[] = {
        {"white", {1, 1, 1}},      {"black", {0, 0, 0}},   {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},   {"blue", {0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f}},
        {"cyan", {0, 1, 1}},       {"magenta", {1, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f}},
        {"orange", {1, 0.65f, 0}},
    };
    for (auto& [n, c] : kNames)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

// One level of nesting. The tag records what opened it, so a closing tag can only pop its own
// kind.
struct Style {
    float size;
    Colour colour;
    enum Tag { Base, SizeTag, ColourTag } tag;
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, float baseSize, const Colour& baseColour) {
    // The base entry is never popped, so stack.back() is valid throughout.
    std::vector<Style> stack{{baseSize, baseColour, Style::Base}};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        const Style& st = stack.back();
        // Compares styles, not tags: with base size 14, "a<size=14>b" gives the single run "ab".
        if (!runs.empty() && runs.back().size == st.size && runs.back().colour == st.colour)
            runs.back().text += s;
        else
            runs.push_back(TextRun{std::string(s), st.size, st.colour});
    };

    size_t i = 0;
    while (i < text.size()) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, lt - i));
        const size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) {
            append(text.substr(lt));
            break;
        }
        const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        bool taken = false;
        if (tag == "/size" || tag == "/color") {
            const auto want = tag == "/size" ? Style::SizeTag : Style::ColourTag;
            // Only the innermost tag can close. In "<size=20><color=red>x</size>" the colour is on
            // top, so "</size>" is shown as text.
            if (stack.size() > 1 && stack.back().tag == want) {
                stack.pop_back();
                taken = true;
            }
        } else if (tag.starts_with("size=")) {
            // strtof needs a terminated string, which a view into the text is not.
            const std::string num(tag.substr(5));
            char* end = nullptr;
            const float v = std::strtof(num.c_str(), &end);
            // The whole number must be used up, so "20px" is refused, as are zero and negative
            // sizes.
            if (!num.empty() && end == num.c_str() + num.size() && v > 0) {
                stack.push_back({v, stack.back().colour, Style::SizeTag});
                taken = true;
            }
        } else if (tag.starts_with("color=")) {
            std::string value(tag.substr(6));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            Colour c;
            if (parseHexColour(value, c) || namedColour(value, c)) {
                stack.push_back({stack.back().size, c, Style::ColourTag});
                taken = true;
            }
        }
        if (!taken) append(text.substr(lt, gt - lt + 1));
        i = gt + 1;
    }
    return runs;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length; 0 marks a byte that cannot start one, such as
        // a stray continuation byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits: for C3 A9 it is 0x1F, leaving 3, and the loop makes (3
        // << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so C3 41 gives U+FFFD and then "A",
        // not a lost letter.
        i += ok ? len : 1;
    }
    return out;
}

}  // namespace ws
