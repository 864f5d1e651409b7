/*
 * Paints textures pixel by pixel from small functions of position. generateTexture first tries the
 * makers of complete images (sky, overlays, marks, sprites), which read their own size and set
 * their own wrap mode; other names go through pattern, which returns a function of (u, v) that
 * raster samples into a repeating square. Parameters are read while that function is being built,
 * and it keeps copies of them, since it runs after its maker has returned. Randomness comes from
 * seeded noise, with offsets added to the seed so that layers of one texture differ.
 */
#include "platform/content/textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/content/noise.h"

namespace ws {

// [SECTION] helpers
// [SECTION] surface patterns (tileable)
// [SECTION] cube maps
// [SECTION] overlays and sprites
// [SECTION] dispatch

namespace {

constexpr float kPi = 3.14159265358979f;

// [SECTION] helpers

vec4 rgba(const Colour& c) {
    return c.rgba();
}
// An S-curve from 0 at e0 to 1 at e1. The edges may be given in falling order to get a falling
// curve: smooth(1.0, 0.94, x) is 1 up to 0.94, 0.5 at 0.97 and 0 at 1. They must differ, because
// their difference is the divisor.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// Also lands in the 0 to 1 range for negative input: -0.25 gives 0.75.
float fract(float x) {
    return x - std::floor(x);
}

// Pixels from a function of (u, v) in [0, 1); row 0 at the top is v = 0.
using Pattern = std::function<vec4(float u, float v)>;

// Samples f at pixel centres, so u and v stay strictly between 0 and 1: with a width of 128 they
// run from about 0.004 to 0.996. The patterns depend on this when they turn u * 24 into a cell
// number, which then never reaches 24.
Texture raster(int w, int h, const Pattern& f, Texture::Wrap wrap = Texture::Wrap::Repeat) {
    Texture t;
    t.width = w;
    t.height = h;
    t.wrap = wrap;
    t.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The clamp lets patterns overshoot a little; without it, converting an out-of-range
            // value to a byte would be undefined.
            const vec4 c = glm::clamp(
                f((static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h), vec4(0), vec4(1));
            uint8_t* p = &t.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Adding 0.5 before the cut to an integer rounds to the nearest level, so 0.5 becomes
            // 128.
            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
        }
    return t;
}

// What the surface patterns share: the two ends of their colour mix, with dark at weight 0 and
// colour at weight 1, and the noise seed.
struct Common {
    vec4 colour, dark;
    uint32_t seed;
};
// The two hex strings are the pattern's own defaults, used where the description gives no "colour"
// or "dark".
Common common(const Params& p, const char* colour, const char* dark) {
    Colour c, d;
    parseHexColour(colour, c);
    parseHexColour(dark, d);
    return {rgba(p.get("colour", c)), rgba(p.get("dark", d)), static_cast<uint32_t>(p.get("seed", 1))};
}

// [SECTION] surface patterns (tileable)

Pattern pattern(const Params& p);

Pattern grass(const Params& p) {
    const Common c = common(p, "#5a8a3a", "#2d4a1c");
    return [c](float u, float v) {
        const float patches = noise::tileFbm(u, v, 4, c.seed, 4) * 0.5f + 0.5f;
        const float blades = noise::tileFbm(u * 1.0f, v, 32, c.seed + 5, 2) * 0.5f + 0.5f;
        // With both layers at their middle value of 0.5 the weight is 0.3 + 0.3 - 0.1 = 0.5. The
        // sum can pass 1 at the top and drop below 0 at the bottom, hence the clamp.
        return glm::mix(c.dark, c.colour, glm::clamp(patches * 0.6f + blades * 0.6f - 0.1f, 0.0f, 1.0f));
    };
}

Pattern sand(const Params& p) {
    const Common c = common(p, "#dcb980", "#b38b55");
    return [c](float u, float v) {
        const float warp = noise::tileFbm(u, v, 4, c.seed, 3);
        // Twelve whole ripples fit in v, so the sine meets itself at the top and bottom edges. The
        // warp shifts the phase by up to about one and a half ripples, which bends the lines.
        const float ripple = 0.5f + 0.5f * std::sin((v * 12 + warp * 1.5f) * 2 * kPi);
        // The scale and the period are both 128, so that the grain repeats exactly at the
        // texture's edge; changing one means changing the other.
        const float grain = noise::tileValue(u * 128, v * 128, 128, c.seed + 3) * 0.5f + 0.5f;
        // The weight runs from 0.35 in a smooth trough to 0.9 on a grainy crest, so it needs no
        // clamp.
        return glm::mix(c.dark, c.colour, 0.45f + 0.35f * ripple + 0.2f * grain - 0.1f);
    };
}

Pattern snow(const Params& p) {
    const Common c = common(p, "#f4f7fb", "#c3cfdc");
    return [c](float u, float v) {
        const float drift = noise::tileFbm(u, v, 4, c.seed, 4) * 0.5f + 0.5f;
        // About 1.5% of the cells in a 256 by 256 grid get a glint. The grid is fixed, so the
        // share of glinting cells does not depend on the texture size.
        const float sparkle =
            noise::hash01(static_cast<int>(u * 256), static_cast<int>(v * 256), c.seed) > 0.985f ? 0.15f
                                                                                                 : 0.0f;
        return glm::mix(c.dark, c.colour, glm::clamp(drift * 0.8f + 0.3f + sparkle, 0.0f, 1.0f));
    };
}

Pattern dirt(const Params& p) {
    const Common c = common(p, "#8a6a48", "#4e3a26");
    return [c](float u, float v) {
        const float n = noise::tileFbm(u, v, 8, c.seed, 4) * 0.5f + 0.5f;
        // Pebbles: bright specks on a lattice of hashed cells.
        const int cx = static_cast<int>(u * 24), cy = static_cast<int>(v * 24);
        const float px = fract(u * 24) - 0.5f, py = fract(v * 24) - 0.5f;
        // One cell in five holds a pebble, a disc of radius 0.3 (0.09 is its square) in cell
        // units. As the cell reaches 0.5 from its centre, a pebble never gets cut at the border.
        const float pebble = noise::hash01(cx, cy, c.seed) > 0.8f && px * px + py * py < 0.09f ? 0.25f : 0.0f;
        return glm::mix(c.dark, c.colour, glm::clamp(n + pebble, 0.0f, 1.0f));
    };
}

Pattern rock(const Params& p) {
    const Common c = common(p, "#8a877c", "#4a4840");
    Colour cover{1, 1, 1, 1};
    cover = p.get("cover", cover);
    const float amount = p.get("coverAmount", 0.0f);  // 0: bare; 1: mostly covered (snow, sand)
    return [c, cover, amount](float u, float v) {
        const float n = noise::tileFbm(u, v, 4, c.seed, 4) * 0.5f + 0.5f;
        // Cracks follow the lines where the noise crosses zero. At a noise value of 0.03, halfway
        // to the limit, crack is 0.5 and the rock below is multiplied by 0.75.
        const float crack = 1 - smooth(0.0f, 0.06f, std::abs(noise::tileFbm(u, v, 8, c.seed + 11, 3)));
        vec4 col = glm::mix(c.dark, c.colour, n) * (1 - 0.5f * crack);
        const float lying = noise::tileFbm(u, v, 4, c.seed + 23, 3) * 0.5f + 0.5f;
        // A larger amount lowers both thresholds: 0.5 blends the cover in between 0.5 and 0.8 of
        // the noise, 1 between 0 and 0.55. The last factor guarantees bare rock at 0, where a
        // noise peak could otherwise still show through.
        return glm::mix(col, cover.rgba(),
                        smooth(1 - amount, 1.05f - amount * 0.5f, lying) * (amount > 0 ? 1.0f : 0.0f));
    };
}

Pattern bark(const Params& p) {
    const Common c = common(p, "#5e4630", "#2e2116");
    return [c](float u, float v) {
        const float ridges = noise::tileFbm(u, v * 0.25f, 16, c.seed, 3);  // stretched along the trunk
        const float fine = noise::tileValue(u * 64, v * 64, 64, c.seed + 2) * 0.5f + 0.5f;
        // The ridges keep their sign and push the weight both ways from 0.5, whereas the fine
        // grain only lightens.
        return glm::mix(c.dark, c.colour, glm::clamp(0.5f + ridges * 0.9f + fine * 0.15f, 0.0f, 1.0f));
    };
}

// `gaps`: the share of the crown left open (alpha 0), for bare, dry-looking trees under a
// material's alpha cut-off.
Pattern foliage(const Params& p) {
    const Common c = common(p, "#3f6b2a", "#1c3312");
    const float gaps = p.get("gaps", 0.0f, 0.0f, 0.95f);
    return [c, gaps](float u, float v) {
        const float clumps = noise::tileFbm(u, v, 8, c.seed, 3) * 0.5f + 0.5f;
        const float leaves = noise::tileValue(u * 64, v * 64, 64, c.seed + 9) * 0.5f + 0.5f;
        // The same value picks the shade and decides the holes, so raising gaps opens the darkest
        // parts of the crown first.
        const float k = clumps * 0.6f + leaves * 0.5f;
        vec4 out = glm::mix(c.dark, c.colour, smooth(0.25f, 0.85f, k));
        // A k of 0.5 compares as 0.475: solid with gaps at 0.4, open at 0.5. The result is either
        // 0 or 1, which suits a cut-off. With gaps at 0 the alpha of the mixed colours is left
        // alone.
        if (gaps > 0) out.a = k * 0.95f > gaps ? 1.0f : 0.0f;
        return out;
    };
}

Pattern planks(const Params& p) {
    const Common c = common(p, "#8b6843", "#4b3522");
    const int boards = p.get("boards", 8, 1, 256);
    return [c, boards](float u, float v) {
        const float row = v * static_cast<float>(boards);
        const int board = static_cast<int>(row);
        // Each board slides its grain sideways by its own hashed amount, so the grain does not
        // line up with that of its neighbours. fract brings the shifted position back into the
        // tile.
        const float shift = noise::hash01(board, 0, c.seed);
        const float grain = noise::tileFbm(fract(u + shift), v, 2, c.seed + static_cast<uint32_t>(board), 3);
        // This is 1 on the wood and falls to 0 over the outer 8% at both edges of a board; at a
        // row fraction of 0.04 it is 0.5.
        const float gap = smooth(0.0f, 0.08f, fract(row)) * smooth(1.0f, 0.92f, fract(row));
        const float tone = 0.75f + 0.25f * noise::hash01(board, 1, c.seed);
        return glm::mix(c.dark * 0.6f, glm::mix(c.dark, c.colour, 0.5f + grain * 0.6f) * tone, gap);
    };
}

Pattern shingles(const Params& p) {
    const Common c = common(p, "#6a4a3a", "#2c1e18");
    return [c](float u, float v) {
        const float row = v * 10;
        const int r = static_cast<int>(row);
        // Every second row is shifted by half a shingle. The row count is even, so the alternation
        // carries on when the texture repeats in v.
        const float col = u * 8 + (r % 2) * 0.5f;
        // The second factor has its edges reversed: it stays 1 down to 0.15 of the row and then
        // sinks to 0 at the bottom, giving a long shadow along each row instead of a thin joint.
        const float edge = smooth(0.0f, 0.1f, fract(col)) * smooth(1.0f, 0.15f, fract(row));
        const float tone = 0.7f + 0.3f * noise::hash01(static_cast<int>(col), r, c.seed);
        return glm::mix(c.dark, c.colour * tone, edge);
    };
}

// Shared by bricks and the plinth of facade. Bricks are twice as wide as they are high: 16 rows
// give 8 bricks across. Keep rows even, so that a whole number fits across and the half-brick
// offset alternates correctly where the texture repeats.
vec4 brickAt(const Common& c, float u, float v, float rows) {
    const float row = v * rows;
    const int r = static_cast<int>(row);
    const float col = u * rows / 2 + (r % 2) * 0.5f;
    // Despite its name this is 1 on the brick face and 0 in the joint. The limits are 0.06 of the
    // height but 0.03 of the width, because a brick is twice as wide, so joints come out equally
    // thick both ways.
    const float mortar = smooth(0.0f, 0.06f, fract(row)) * smooth(1.0f, 0.94f, fract(row)) *
                         smooth(0.0f, 0.03f, fract(col)) * smooth(1.0f, 0.97f, fract(col));
    const float tone = 0.7f + 0.3f * noise::hash01(static_cast<int>(col), r, c.seed);
    const float grit = noise::tileValue(u * 64, v * 64, 64, c.seed + 4) * 0.08f;
    return glm::mix(vec4(0.72f, 0.7f, 0.66f, 1), c.colour * (tone + grit), mortar);
}

Pattern bricks(const Params& p) {
    const Common c = common(p, "#9a5a42", "#5a3020");
    return [c](float u, float v) { return brickAt(c, u, v, 16); };
}

// A rendered front: plaster over a brick plinth, two rows of windows with frames and dark panes.
Pattern facade(const Params& p) {
    const Common c = common(p, "#d8cbb0", "#8d7f68");
    Colour pane{0.12f, 0.14f, 0.16f, 1};
    pane = p.get("window", pane);
    return [c, pane](float u, float v) {
        const float stain = noise::tileFbm(u, v, 4, c.seed, 4) * 0.5f + 0.5f;
        vec4 col = glm::mix(c.dark, c.colour, 0.55f + 0.45f * stain);
        // v grows downwards, so this is the bottom 18% of the front. Returning here keeps windows
        // out of the plinth.
        if (v > 0.82f) return brickAt(c, u, v, 32) * glm::mix(vec4(1), c.dark, 0.3f);
        // Four windows across, in rows 1 / 2.4 of the height apart. Panes and frames cover v from
        // about 0.08 to 0.31 and from 0.5 to 0.73; a third row would begin at 0.92, inside the
        // plinth.
        const float wu = fract(u * 4), wv = fract(v * 2.4f);
        const bool inWindowBand = v < 0.8f;
        if (inWindowBand && wu > 0.25f && wu < 0.75f && wv > 0.2f && wv < 0.75f) {
            // The frame is 0.04 to 0.05 of a cell thick around the opening, plus an upright bar
            // down the middle.
            const bool frame =
                wu < 0.29f || wu > 0.71f || wv < 0.25f || wv > 0.7f || std::abs(wu - 0.5f) < 0.02f;
            return frame ? vec4(0.85f, 0.84f, 0.8f, 1) : pane.rgba();
        }
        return col;
    };
}

Pattern metal(const Params& p) {
    const Common c = common(p, "#8d9296", "#4a4e52");
    Colour rust{0.45f, 0.25f, 0.12f, 1};
    rust = p.get("rust", rust);
    const float amount = p.get("rustAmount", 0.3f);
    return [c, rust, amount](float u, float v) {
        // The period of 4 matches the scale in u, and 128 is a multiple of it, so the streaks wrap
        // in both directions.
        const float brushed = noise::tileValue(u * 4, v * 128, 4, c.seed) * 0.5f + 0.5f;  // long streaks
        vec4 col = glm::mix(c.dark, c.colour, 0.5f + 0.4f * brushed);
        const float spots = noise::tileFbm(u, v, 4, c.seed + 7, 4) * 0.5f + 0.5f;
        // The default amount of 0.3 starts rust where the noise passes 0.7 and completes it at
        // 0.8. Raising the amount lowers both limits and spreads the spots.
        return glm::mix(col, rust.rgba(), smooth(1 - amount, 1.1f - amount, spots));
    };
}

// Two patterns side by side: the left half of the texture and the right, for meshes that put two
// surfaces of one material group into one texture (bark | needles, planks | roofing).
Pattern split(const Params& p) {
    // Both halves are built up front, so a wrong "gen" in one of them is reported before painting
    // starts. A "size" inside a half is not read; the outer description sets it.
    Pattern left = pattern(p.at("left")), right = pattern(p.at("right"));
    // Each half is stretched back to the full range of u: 0.25 samples the left pattern at 0.5,
    // and 0.75 the right one at 0.5.
    return [left, right](float u, float v) { return u < 0.5f ? left(u * 2, v) : right(u * 2 - 1, v); };
}

using PatternMaker = Pattern (*)(const Params&);
const std::unordered_map<std::string, PatternMaker>& patterns() {
    static const std::unordered_map<std::string, PatternMaker> m = {
        {"grass", grass},       {"sand", sand},     {"snow", snow},       {"dirt", dirt},
        {"rock", rock},         {"bark", bark},     {"foliage", foliage}, {"planks", planks},
        {"shingles", shingles}, {"bricks", bricks}, {"facade", facade},   {"metal", metal},
        {"split", split}};
    return m;
}

Pattern pattern(const Params& p) {
    const std::string gen = p.need<std::string>("gen");
    auto it = patterns().find(gen);
    // Names that match no maker in generateTexture end up here too. fail must not return, since
    // the lookup result is used below.
    if (it == patterns().end())
        p.fail("gen",
               "a surface pattern (grass, sand, snow, dirt, rock, bark, foliage, planks, shingles, bricks, "
               "facade, metal, split), got \"" +
                   gen + "\"");
    return it->second(p);
}

// [SECTION] cube maps

// Direction through pixel (x, y) of a cube face, in the +X, -X, +Y, -Y, +Z, -Z order.
vec3 cubeDirection(int face, float s, float t) {
    // s and t run from 0 to 1 across the face. On the four side faces t = 0 gives b = -1 and so a
    // positive y, which puts the sky in the top rows.
    const float a = 2 * s - 1, b = 2 * t - 1;  // t grows downwards
    switch (face) {
        case 0:
            return glm::normalize(vec3(1, -b, -a));
        case 1:
            return glm::normalize(vec3(-1, -b, a));
        case 2:
            return glm::normalize(vec3(a, 1, b));
        case 3:
            return glm::normalize(vec3(a, -1, -b));
        case 4:
            return glm::normalize(vec3(a, -b, 1));
        default:
            return glm::normalize(vec3(-a, -b, -1));
    }
}

// A sky: gradient from the ground colour below the horizon through the horizon colour to the
// zenith, a sun disc with a halo, and fbm clouds projected on a flat ceiling.
Texture skyCube(const Params& p) {
    const int size = p.get("size", 64, 2, 4096);
    const vec4 top = rgba(p.get("top", Colour(0.25f, 0.45f, 0.8f)));
    const vec4 horizon = rgba(p.get("horizon", Colour(0.75f, 0.82f, 0.9f)));
    const vec4 ground = rgba(p.get("ground", Colour(0.3f, 0.3f, 0.28f)));
    const vec4 sunColour = rgba(p.get("sunColour", Colour(1.0f, 0.95f, 0.85f)));
    const vec4 cloudColour = rgba(p.get("cloudColour", Colour(1, 1, 1)));
    const float clouds = p.get("clouds", 0.4f);
    // Has to be a unit vector, as the dot product with it below is read as the cosine of the angle
    // to the sun.
    const vec3 sun = glm::normalize(p.get("sun", vec3(0.4f, 0.5f, 0.6f)));
    const uint32_t seed = static_cast<uint32_t>(p.get("seed", 1));
    Texture t;
    t.kind = Texture::Kind::Cube;
    t.wrap = Texture::Wrap::Clamp;
    t.filter = Texture::Filter::Linear;
    t.width = t.height = size;
    // Six faces lie one after another in a single buffer, rows within faces. At size 64 the second
    // face starts at byte 64 * 64 * 4 = 16384.
    t.rgba.resize(static_cast<size_t>(size) * size * 4 * 6);
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const vec3 d = cubeDirection(f, (x + 0.5f) / size, (y + 0.5f) / size);
                // The power below 1 makes the zenith colour come in quickly above the horizon: at
                // a height of 0.1 the mix is already about 0.25.
                vec4 c = d.y >= 0 ? glm::mix(horizon, top, std::pow(d.y, 0.6f))
                                  : glm::mix(horizon, ground, smooth(0.0f, 0.15f, -d.y));
                // The projection divides by d.y, which would blow up near the horizon. The limit
                // avoids that, and the fade from 0.02 to 0.2 hides where it lies.
                if (d.y > 0.02f && clouds > 0) {
                    const vec2 q = vec2(d.x, d.z) / d.y * 0.6f;
                    // Noise is taken from the direction, not from the pixel, so clouds continue
                    // across the face edges without needing tileable noise.
                    const float n = noise::fbm(q.x, q.y, seed, 4) * 0.5f + 0.5f;
                    c = glm::mix(c, cloudColour,
                                 smooth(1 - clouds, 1.2f - clouds * 0.6f, n) * smooth(0.02f, 0.2f, d.y));
                }
                const float s = glm::dot(d, sun);
                // The disc is full within about 1.8 degrees of the sun and gone by 3.1. With the
                // halo added the weight reaches 1.25 at the centre and the mix shoots past the sun
                // colour, which is why the clamp follows.
                c = glm::mix(c, sunColour,
                             smooth(0.9985f, 0.9995f, s) + 0.25f * std::pow(std::max(s, 0.0f), 32.0f));
                c = glm::clamp(c, vec4(0), vec4(1));
                uint8_t* px = &t.rgba[((static_cast<size_t>(f) * size + y) * size + x) * 4];
                for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(c[k] * 255 + 0.5f);
                px[3] = 255;
            }
    return t;
}

// [SECTION] overlays and sprites (clamped, with alpha)

// The scope view: transparent lens, black surround with a soft edge, and one of three reticles.
Texture crosshair(const Params& p) {
    const int size = p.get("size", 256, 2, 4096), style = p.get("style", 0);
    if (style < 0 || style > 2) p.fail("style", "a reticle style 0 (duplex), 1 (mil-dot) or 2 (circle)");
    const vec4 ink = rgba(p.get("colour", Colour(0, 0, 0)));
    return raster(
        size, size,
        [=](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1, r = std::sqrt(x * x + y * y);
            // Line widths are given in multiples of this, so they keep the same thickness in
            // pixels at every size.
            const float px = 2.0f / size;  // one pixel in these units
            const float ring = smooth(0.9f, 0.96f, r);
            float line = 0;
            // The smaller of |x| and |y| is the distance to the nearer axis, so one expression
            // draws both arms of the cross.
            const float thin = 1.0f - smooth(px * 0.6f, px * 1.6f, std::min(std::abs(x), std::abs(y)));
            if (style == 0) {  // duplex: heavy posts, thin centre cross
                const float inner = r < 0.35f ? thin : 0.0f;
                const float post = r >= 0.35f && std::min(std::abs(x), std::abs(y)) < px * 4 ? 1.0f : 0.0f;
                line = std::max(inner, post);
            } else if (style == 1) {  // mil-dot: thin cross with dots every tenth of the radius
                line = thin;
                // Rounding to tenths finds the closest dot without a loop: x = 0.37 gives 0.4. The
                // limits below leave out the centre and keep dots from 0.1 to 0.8 on either side.
                const float cx = std::round(x * 10) / 10, cy = std::round(y * 10) / 10;  // the nearest dots
                if (std::abs(cx) > 0.05f && std::abs(cx) < 0.85f)
                    line = std::max(line, 1.0f - smooth(px * 2.0f, px * 3.2f, glm::length(vec2(x - cx, y))));
                if (std::abs(cy) > 0.05f && std::abs(cy) < 0.85f)
                    line = std::max(line, 1.0f - smooth(px * 2.0f, px * 3.2f, glm::length(vec2(x, y - cy))));
            } else {  // circle: a ring around the centre, a dot and short ticks
                line = 1.0f - smooth(px * 0.8f, px * 2.0f, std::abs(r - 0.12f));
                line = std::max(line, 1.0f - smooth(px * 1.5f, px * 2.5f, r));
                if (r > 0.2f && r < 0.5f) line = std::max(line, thin);
            }
            const float a = std::max(ring, line);
            // Scaling the ink by 1 - ring turns the surround black whatever the reticle colour,
            // with both sharing one alpha.
            return vec4(vec3(ink) * (1 - ring), a);
        },
        Texture::Wrap::Clamp);
}

// The small aiming mark without scope: a white dot in a thin ring; the game tints it.
Texture aimMark(const Params& p) {
    const int size = p.get("size", 64, 2, 4096);
    return raster(
        size, size,
        [size](float u, float v) {
            // r is 0 at the centre and 1 at the middle of each side. At size 64 a pixel is
            // 0.03125, so the dot is solid to 0.0625 and gone at 0.125.
            const float r = glm::length(vec2(u, v) * 2.0f - 1.0f), px = 2.0f / size;
            const float a =
                std::max(1 - smooth(px * 2, px * 4, r), 1 - smooth(px, px * 2.5f, std::abs(r - 0.7f)));
            return vec4(1, 1, 1, a);
        },
        Texture::Wrap::Clamp);
}

// A bullet hole: a dark centre, a torn ring and a faint scorch.
Texture impactMark(const Params& p) {
    const int size = p.get("size", 64, 2, 4096);
    const uint32_t seed = static_cast<uint32_t>(p.get("seed", 1));
    return raster(
        size, size,
        [seed](float u, float v) {
            const vec2 q = vec2(u, v) * 2.0f - 1.0f;
            const float r = glm::length(q), a = std::atan2(q.y, q.x);
            // Noise is read along a circle instead of by the angle itself, which jumps from pi to
            // -pi; this way the torn edge closes on itself.
            const float torn = 0.25f + 0.08f * noise::perlin(std::cos(a) * 3 + 5, std::sin(a) * 3 + 5, seed);
            const float hole = 1 - smooth(torn - 0.04f, torn, r);
            // The scorch reaches 0 at 0.95, before the border, so the mark has no visible square
            // outline.
            const float scorch = (1 - smooth(0.3f, 0.95f, r)) * 0.6f;
            return vec4(vec3(0.05f + 0.1f * (1 - hole)), std::max(hole, scorch));
        },
        Texture::Wrap::Clamp);
}

// The blood overlay of a hurt hunter: splashes and runs towards the edges, clear in the middle.
Texture bloodOverlay(const Params& p) {
    const int size = p.get("size", 256, 2, 4096);
    const uint32_t seed = static_cast<uint32_t>(p.get("seed", 1));
    const vec4 blood = rgba(p.get("colour", Colour(0.5f, 0.02f, 0.02f)));
    return raster(
        size, size,
        [=](float u, float v) {
            const vec2 q = vec2(u, v) * 2.0f - 1.0f;
            // Zero within 0.45 of the centre and close to 1 by the corners, where the distance is
            // about 1.41.
            const float edge = smooth(0.45f, 1.2f, glm::length(q));
            const float n = noise::fbm(u * 6, v * 6, seed, 4) * 0.5f + 0.5f;
            const float drip = noise::fbm(u * 24, v * 2, seed + 3, 2) * 0.5f + 0.5f;  // runs downwards
            // Middling noise of 0.5 gives 0.425 in the centre, below the 0.55 limit, so the view
            // stays clear; with the edge term at 1 the same noise gives 1.025 and full cover.
            const float a = smooth(0.55f, 0.65f, n * 0.7f + edge * 0.6f + drip * 0.15f);
            return vec4(vec3(blood) * (0.7f + 0.3f * n), a * 0.9f);
        },
        Texture::Wrap::Clamp);
}

// Particle sprites, white so particles tint them: a soft glow (muzzle), a noisy puff (dust,
// sand storm), a drop (blood), a soft flake (snow), a thin streak (rain).
Texture sprite(const Params& p) {
    const int size = p.get("size", 32, 2, 4096);
    const std::string shape = p.need<std::string>("shape");
    const uint32_t seed = static_cast<uint32_t>(p.get("seed", 1));
    // The shape is chosen once, before painting, and the lambda below calls the chosen function
    // for each pixel. An unknown shape leaves this empty, so the fail in the last branch must not
    // return.
    std::function<float(vec2)> alpha;
    if (shape == "glow")
        alpha = [](vec2 q) { return std::pow(std::max(0.0f, 1 - glm::length(q)), 2.0f); };
    else if (shape == "puff")
        alpha = [seed](vec2 q) {
            return (1 - smooth(0.3f, 1.0f, glm::length(q))) *
                   (0.6f + 0.4f * noise::fbm(q.x * 3, q.y * 3, seed, 3));
        };
    else if (shape == "drop")
        alpha = [](vec2 q) {
            // Above the centre, where q.y is negative, distances count half, which draws the drop
            // out into a tail: -0.8 weighs as much as 0.4 below.
            return 1 - smooth(0.45f, 0.6f, glm::length(vec2(q.x, q.y < 0 ? q.y * 0.5f : q.y)));
        };
    else if (shape == "flake")
        alpha = [](vec2 q) { return 1 - smooth(0.2f, 0.8f, glm::length(q)); };
    else if (shape == "streak")
        alpha = [](vec2 q) {
            return (1 - smooth(0.05f, 0.2f, std::abs(q.x))) * (1 - smooth(0.6f, 1.0f, std::abs(q.y)));
        };
    else
        p.fail("shape", "a sprite shape (glow, puff, drop, flake, streak), got \"" + shape + "\"");
    return raster(
        size, size,
        [alpha](float u, float v) {
            return vec4(1, 1, 1, std::clamp(alpha(vec2(u, v) * 2.0f - 1.0f), 0.0f, 1.0f));
        },
        Texture::Wrap::Clamp);
}

using Maker = Texture (*)(const Params&);
// Makers here return a finished Texture, unlike those in patterns, which return a function still
// to be sampled.
const std::unordered_map<std::string, Maker>& makers() {
    static const std::unordered_map<std::string, Maker> m = {
        {"sky", skyCube},           {"crosshair", crosshair}, {"aimMark", aimMark},
        {"impactMark", impactMark}, {"blood", bloodOverlay},  {"sprite", sprite}};
    return m;
}

}  // namespace

// [SECTION] dispatch

Texture generateTexture(const Params& desc) {
    const std::string gen = desc.need<std::string>("gen");
    // Makers are tried first, so a name present in both tables would never reach its pattern.
    if (auto it = makers().find(gen); it != makers().end()) return it->second(desc);
    const int size = desc.get("size", 128);
    // Checked before raster allocates the pixels. This applies to surface patterns; the makers
    // above have handled their own sizes by now.
    if (size < 4 || size > 2048) desc.fail("size", "a texture size from 4 to 2048 pixels");
    return raster(size, size, pattern(desc));
}

// Collected and sorted on the first call, then kept, so the reference stays valid. Sorting matters
// because the hash tables have no defined order. Names come straight from the two tables, so new
// entries appear here by themselves.
const std::vector<std::string>& textureGeneratorNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [k, v] : patterns()) n.push_back(k);
        for (const auto& [k, v] : makers()) n.push_back(k);
        std::sort(n.begin(), n.end());
        return n;
    }();
    return names;
}

}  // namespace ws
