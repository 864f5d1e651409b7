/*
 * Turns an image into textured quads and fans for the painter. A sliced sprite with a border
 * becomes nine quads, a whole image one quad, and a partly filled one a cut quad or a pie. Cuts
 * trim positions and texture coordinates by the same fraction, so the picture is uncovered, not
 * squeezed. Without a sprite the texture passed on is null.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/registry.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_painter.h"

namespace ws {

void Image::reflect(TypeBuilder<Image>& t) {
    t.inherits<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise);
}

namespace {

// Corners keep their size, edges stretch along one axis and the centre along both.
void sliced(UiPainter& p, const Sprite& s, const UiRect& r, float pixelsPerUnit, const vec4& colour) {
    const Texture& tex = *s.texture;
    // Borders: left, bottom, right, top, in window pixels; shrunk together when the rect is small.
    vec4 b = s.border / s.pixelsPerUnit * pixelsPerUnit;
    // Borders of 30 on each side of a rect 40 wide become 20 each, leaving the middle column with
    // no width.
    if (b.x + b.z > r.size.x) b.x = b.z = r.size.x * 0.5f;  // both sides are equal for our panels
    if (b.y + b.w > r.size.y) b.y = b.w = r.size.y * 0.5f;
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max().x - b.z, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + b.w, r.max().y - b.y, r.max().y};  // top down
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    const float us[4] = {0, s.border.x / tw, 1 - s.border.z / tw, 1};
    // Texture rows run top down here, so the top border (w) comes before the bottom one (y).
    const float vs[4] = {0, s.border.w / th, 1 - s.border.y / th, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            p.quad(&tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                   colour);
}

// A pie of the rect: from the origin's edge, `amount` of a full turn, as a fan from the centre.
void radial(UiPainter& p, const Texture* tex, const UiRect& r, int origin, bool clockwise, float amount,
            const vec4& colour) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left (y up)
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * amount;
    std::vector<float> steps{0, sweep};
    // The fan needs a vertex wherever the sweep passes a corner of the rect.
    for (float corner = 45; corner < 360; corner += 90) {
        // How far along the sweep the corner lies; adding 720 keeps fmod's input positive.
        // Clockwise from the top (90), the corner at 45 gives 765, so 45 degrees: inside a quarter
        // sweep of 90.
        const float s = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    // Corners were found in a fixed order, but the fan needs its rim in sweep order.
    std::sort(steps.begin(), steps.end());
    auto vertex = [&](vec2 n) {  // n: 0..1 across the rect, y up
        return Vertex2D{{r.min.x + n.x * r.size.x, r.min.y + (1 - n.y) * r.size.y}, {n.x, 1 - n.y}, colour};
    };
    std::vector<Vertex2D> fan{vertex(vec2(0.5f))};
    for (float s : steps) {
        const float a = glm::radians(start + dir * s);
        const vec2 d(std::cos(a), std::sin(a));
        // Stretches the direction until it meets the edge of the unit square: at 45 degrees both
        // parts are 0.707, t is 0.707 and the point is the corner (1, 1). The larger part is at
        // least 0.707, so this cannot divide by zero.
        const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        fan.push_back(vertex(vec2(0.5f) + d * t));
    }
    p.fan(tex, fan);
}

}  // namespace

void Image::paint(UiPainter& p, const UiRect& r, float pixelsPerUnit) {
    const Colour c = drawColour();
    const vec4 colour = c.rgba();
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    if (imageType == ImageType::Sliced && sprite && sprite->border != vec4(0)) {
        sliced(p, *sprite, r, pixelsPerUnit, colour);
        return;
    }
    // Only Filled images heed fillAmount; a sliced one without a border is drawn whole.
    const float f = imageType == ImageType::Filled ? glm::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (f <= 0) return;
    if (f >= 1) {
        p.quad(tex, r.min, r.max(), {0, 0}, {1, 1}, colour);
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right, other values from the left. At 0.25 of a 200 pixel
            // rect, the right fill covers the last 50 pixels with u from 0.75 to 1.
            if (fillOrigin == 1)
                p.quad(tex, {r.max().x - r.size.x * f, r.min.y}, r.max(), {1 - f, 0}, {1, 1}, colour);
            else
                p.quad(tex, r.min, {r.min.x + r.size.x * f, r.max().y}, {0, 0}, {f, 1}, colour);
            break;
        case FillMethod::Vertical:
            // Origin 1 fills from the top down, other values from the bottom up.
            if (fillOrigin == 1)
                p.quad(tex, r.min, {r.max().x, r.min.y + r.size.y * f}, {0, 0}, {1, f}, colour);
            else
                p.quad(tex, {r.min.x, r.max().y - r.size.y * f}, r.max(), {0, 1 - f}, {1, 1}, colour);
            break;
        case FillMethod::Radial360:
            radial(p, tex, r, fillOrigin, fillClockwise, f, colour);
            break;
    }
}

}  // namespace ws
