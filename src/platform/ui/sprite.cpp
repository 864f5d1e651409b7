/*
 * Draws the interface's sprites from formulas. makeSprite reads a spec and picks a rounded panel,
 * a blank square or a named icon. An icon is a function from a point to a signed distance, built
 * from a few primitives joined by unite and cut. rasterise and roundedPanel do not draw at once:
 * they leave a fill callback on the texture that turns distances into alpha. Those callbacks
 * outlive the call that makes them, so they capture by value.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "platform/core/params.h"
#include "platform/render/texture.h"

namespace ws {

namespace {

// Shapes are signed distances in a square from -1 to 1 (y up), negative inside.
using Shape = std::function<float(vec2)>;

float circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// `half` includes the rounded corners: the box is shrunk by the radius, then grown back by the
// final subtraction. Outside, the distance is the length of the overshoot in q; inside, it is the
// larger, least negative component.
float box(vec2 p, vec2 c, vec2 half, float radius = 0) {
    const vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    // The nearest point's position from a to b, held to the ends, which makes round caps. The two
    // ends must differ, or this divides by zero.
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float ring(vec2 p, vec2 c, float r, float halfWidth) {
    // The band reaches halfWidth to each side of r, so the full stroke is twice that.
    return std::abs(glm::length(p - c) - r) - halfWidth;
}

// Any simple polygon, either winding.
float polygon(vec2 p, std::span<const vec2> v) {
    // Squared distances are compared throughout, leaving one square root for the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Finds edges that a horizontal ray from p crosses, whichever way they run. Each crossing
        // flips the sign, so an odd number leaves it negative, meaning inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float unite(float a, float b) {
    return std::min(a, b);
}
// Negating b swaps its inside and outside, so what remains is a where b is not.
float cut(float a, float b) {
    return std::max(a, -b);
}

// Turns the point anticlockwise. Sampling a shape at a turned point draws it turned the other way.
vec2 rotate(vec2 p, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A shape's texture: white, its alpha made when first drawn (Texture::fill), so a run that never
// draws never rasterises the interface's shapes.
std::shared_ptr<Texture> shapeTexture(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->filter = Texture::Filter::Linear;
    t->wrap = Texture::Wrap::Clamp;
    t->format = Texture::Format::WhiteAlpha;
    t->drawOnly = true;  // nothing but the device reads its pixels
    return t;
}

std::shared_ptr<Texture> blankTexture(int w, int h) {
    auto t = shapeTexture(w, h);
    // One byte per pixel, matching the WhiteAlpha format. The pixels are ready now, so no fill
    // callback is set.
    t->rgba.assign(static_cast<size_t>(w) * h, 255);
    return t;
}

uint8_t alpha(float coverage) {
    return static_cast<uint8_t>(std::lround(glm::clamp(coverage, 0.0f, 1.0f) * 255.0f));
}

// Antialiasing: a pixel's coverage from its centre's distance to the edge, in pixels.
std::shared_ptr<Texture> rasterise(int size, Shape shape) {
    auto t = shapeTexture(size, size);
    t->fill = [size, shape = std::move(shape)](std::vector<uint8_t>& px) {
        px.resize(static_cast<size_t>(size) * size);
        const float half = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres. Row 0 is the top of the image while shapes have y up,
                // so y is flipped.
                const vec2 p((static_cast<float>(x) + 0.5f) / half - 1,
                             1 - (static_cast<float>(y) + 0.5f) / half);
                // Multiplying by half turns shape units into pixels. A centre on the edge gets
                // 0.5, stored as 128; half a pixel further in gives 255 and half a pixel further
                // out gives 0.
                px[static_cast<size_t>(y) * size + x] = alpha(0.5f - shape(p) * half);
            }
    };
    return t;
}

// Returns an empty function for an unknown name, which makeSprite tests for. Only "ring" uses the
// thickness.
Shape iconShape(const std::string& name, float thickness) {
    if (name == "circle") return [](vec2 p) { return circle(p, vec2(0), 0.97f); };
    // The centre line moves in by half the thickness, so the outer edge stays at 0.97: for 0.2 it
    // is 0.87 + 0.1.
    if (name == "ring")
        return [t = thickness](vec2 p) { return ring(p, vec2(0), 0.97f - t * 0.5f, t * 0.5f); };
    if (name == "pause")
        return [](vec2 p) {
            return unite(box(p, {-0.35f, 0}, {0.15f, 0.6f}, 0.05f), box(p, {0.35f, 0}, {0.15f, 0.6f}, 0.05f));
        };
    if (name == "play")
        return [](vec2 p) {
            static const vec2 v[] = {{-0.5f, 0.65f}, {0.7f, 0}, {-0.5f, -0.65f}};
            return polygon(p, v);
        };
    if (name == "home")
        return [](vec2 p) {
            static const vec2 roof[] = {{-0.85f, 0.05f}, {0, 0.8f}, {0.85f, 0.05f}};
            const float body = box(p, {0, -0.4f}, {0.55f, 0.45f});
            // The door reaches down to -0.86, just past the body's bottom at -0.85, so no sliver
            // is left under it.
            return cut(unite(polygon(p, roof), body), box(p, {0, -0.55f}, {0.15f, 0.31f}));
        };
    if (name == "restart")
        return [](vec2 p) {
            // A wedge from straight up to 45 degrees right of it, long enough to cross the whole
            // ring.
            static const vec2 gap[] = {{0, 0}, {0, 1.5f}, {1.5f, 1.5f}};
            static const vec2 head[] = {
                {-0.05f, 0.9f}, {-0.05f, 0.2f}, {0.35f, 0.55f}};  // clockwise, into the gap
            return unite(cut(ring(p, vec2(0), 0.55f, 0.1f), polygon(p, gap)), polygon(p, head));
        };
    if (name == "crosshair")
        return [](vec2 p) {
            float d = ring(p, vec2(0), 0.6f, 0.04f);
            // One arm is written out, and turning the point by quarter turns repeats it on all
            // four sides.
            for (int k = 0; k < 4; ++k) {
                const vec2 q = rotate(p, 90.0f * static_cast<float>(k));
                d = unite(d, segment(q, {0.2f, 0}, {0.95f, 0}, 0.035f));
            }
            return d;
        };
    // The aiming mark on a target: the crosshair's arms drawn in to a solid diamond, no ring, so it
    // reads as a different shape without its colour.
    if (name == "aimMarkOnZone")
        return [](vec2 p) {
            static const vec2 diamond[] = {{0, 0.42f}, {0.42f, 0}, {0, -0.42f}, {-0.42f, 0}};
            float d = polygon(p, diamond);
            for (int k = 0; k < 4; ++k) {
                const vec2 q = rotate(p, 90.0f * static_cast<float>(k));
                d = unite(d, segment(q, {0.55f, 0}, {0.95f, 0}, 0.07f));
            }
            return d;
        };
    if (name == "gear")
        return [](vec2 p) {
            float d = circle(p, vec2(0), 0.6f);
            // Teeth start at 0.55 from the centre, inside the 0.6 disc, so they join it without a
            // gap.
            for (int k = 0; k < 8; ++k)
                d = unite(d,
                          box(rotate(p, 45.0f * static_cast<float>(k)), {0, 0.72f}, {0.13f, 0.17f}, 0.03f));
            return cut(d, circle(p, vec2(0), 0.25f));
        };
    if (name == "lock")
        return [](vec2 p) {
            const float body = box(p, {0, -0.3f}, {0.6f, 0.45f}, 0.08f);
            // The second term keeps only what lies above y = 0.2, the upper half of the ring. The
            // legs carry on from there down into the body, whose top is at 0.15.
            const float arch = std::max(ring(p, {0, 0.2f}, 0.35f, 0.09f), 0.2f - p.y);
            const float legs = unite(segment(p, {-0.35f, 0.2f}, {-0.35f, 0}, 0.09f),
                                     segment(p, {0.35f, 0.2f}, {0.35f, 0}, 0.09f));
            return cut(unite(body, unite(arch, legs)), circle(p, {0, -0.25f}, 0.1f));
        };
    if (name == "star")
        return [](vec2 p) {
            // Built once, on first use. The points step by 36 degrees from straight up,
            // alternating between the outer and inner radius.
            static const std::array<vec2, 10> v = [] {
                std::array<vec2, 10> a{};
                for (int k = 0; k < 10; ++k) {
                    const float ang = glm::radians(90.0f + 36.0f * static_cast<float>(k));
                    const float r = k % 2 ? 0.38f : 0.92f;
                    a[static_cast<size_t>(k)] = {r * std::cos(ang), r * std::sin(ang)};
                }
                return a;
            }();
            return polygon(p, v);
        };
    if (name == "arrow")
        return [](vec2 p) {
            static const vec2 head[] = {{0.2f, 0.55f}, {0.85f, 0}, {0.2f, -0.55f}};
            return unite(box(p, {-0.25f, 0}, {0.5f, 0.12f}), polygon(p, head));
        };
    if (name == "coin")
        return [](vec2 p) {
            return cut(cut(circle(p, vec2(0), 0.9f), ring(p, vec2(0), 0.68f, 0.05f)),
                       box(p, vec2(0), {0.07f, 0.35f}));
        };
    return {};
}

// A rounded panel for 9-slicing, drawn at two texture pixels per canvas unit so it stays smooth on
// screens up to twice the reference height.
std::shared_ptr<Sprite> roundedPanel(float radius, float outline, float fill) {
    constexpr float kPixelsPerUnit = 2;
    const float r = radius * kPixelsPerUnit, b = outline * kPixelsPerUnit;
    // In texture pixels: radius 12 without an outline gives r = 24, slice 26 and size 54. The two
    // spare pixels keep the curve and its soft edge inside the corner, and the two in the middle
    // are the part that stretches.
    const int slice = static_cast<int>(std::ceil(std::max(r, b))) + 2;
    const int size = slice * 2 + 2;
    auto t = shapeTexture(size, size);
    t->fill = [size, r, b, fill](std::vector<uint8_t>& px) {
        px.resize(static_cast<size_t>(size) * size);
        const vec2 half(static_cast<float>(size) * 0.5f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Already in pixels, so no scaling is needed. The half-pixel inset puts the edge
                // through the centres of the outermost pixels, which get half coverage.
                const float d = box(p, half, half - 0.5f, r);
                const float inside = glm::clamp(0.5f - d, 0.0f, 1.0f);
                // 1 within b pixels of the edge, fading to 0 further in, where the alpha drops to
                // `fill`. Without an outline it is 1 everywhere, and `fill` has no effect.
                const float onOutline = b > 0 ? glm::clamp(d + b + 0.5f, 0.0f, 1.0f) : 1.0f;
                px[static_cast<size_t>(y) * size + x] = alpha(inside * (fill + (1 - fill) * onOutline));
            }
    };
    auto s = std::make_shared<Sprite>();
    s->texture = t;
    s->border = vec4(static_cast<float>(slice));
    s->pixelsPerUnit = kPixelsPerUnit;
    return s;
}

}  // namespace

std::shared_ptr<Sprite> makeSprite(const Json& spec, ReadContext& ctx) {
    // A bare name is the shape with its defaults.
    const Json full = spec.is_string() ? Json{{"gen", spec}} : spec;
    const Params p(full, ctx);
    const std::string name = p.need<std::string>("gen");
    auto s = std::make_shared<Sprite>();
    if (name == "rounded") {
        s = roundedPanel(p.get("radius", 12.0f, 0.0f, 256.0f), p.get("border", 0.0f, 0.0f, 256.0f),
                         p.get("fill", 1.0f, 0.0f, 1.0f));
    } else if (name == "square") {
        s->texture = blankTexture(4, 4);
    } else {
        // Thickness is read for a ring alone, so on other icons it is still unread when
        // refuseUnread runs.
        Shape shape = iconShape(name, name == "ring" ? p.get("thickness", 0.2f, 0.01f, 1.0f) : 0.2f);
        if (!shape) {
            const std::string expected =
                "a sprite shape (rounded, square, circle, ring or an icon); \"" + name + "\" is not one";
            // A bare name has no "gen" key of its own in the spec, so the failure is reported on
            // the context instead.
            if (spec.is_string()) ctx.fail(expected);
            p.fail("gen", expected);
        }
        if (name == "arrow") {
            // Degrees anticlockwise from pointing right, so a hint's arrow can point at its control.
            const float a = glm::radians(p.get("angle", 0.0f, -360.0f, 360.0f));
            const float c = std::cos(a), sn = std::sin(a);
            // Turns the sampled point back by the angle, which turns the drawing forward. At 90
            // degrees the point (0, 1) reads the base shape at (1, 0), so the tip on the right
            // appears at the top.
            shape = [base = shape, c, sn](vec2 q) { return base({c * q.x + sn * q.y, -sn * q.x + c * q.y}); };
        }
        s->texture = rasterise(static_cast<int>(p.get("size", 128.0f, 8.0f, 1024.0f)), shape);
    }
    // Has to follow every read above, or a parameter fetched later would count as unread.
    p.refuseUnread();
    return s;
}

}  // namespace ws
