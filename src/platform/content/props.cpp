/*
 * Appends generated scenery to meshes: stones, plants, buildings and camp items, put together from
 * boxes, cylinders, tubes and ellipsoids. Parts are laid out in a local frame with y up, then
 * moved into the world by the caller's matrix or one from shapes::place. Parts that block movement
 * also push a box into the caller's collider list. rock doubles as the lump from which broadleaf,
 * brush and campfire are built. All random choices come from the caller's Rng, so the order of
 * draws is part of the result; functions with a detail argument draw the same numbers at every
 * level, which keeps the plant's form while its triangles thin out.
 */
#include "platform/content/props.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/shapes.h"

namespace ws::props {

namespace {
constexpr float kPi = 3.14159265358979f;

vec4 grey(float v) {
    return {v, v, v, 1};
}

// The offset p is measured along the axes of t, not the world's, because the translation is
// applied before t. Parts placed this way turn and scale with their parent.
mat4 at(const mat4& t, const vec3& p) {
    return glm::translate(t, p);
}

// A box placed in a building's frame that also becomes a collider.
void solidBox(MeshData& m, std::vector<StaticCollider>& cols, const vec3& origin, float yaw,
              const vec3& local, const vec3& size, const vec4& colour, const vec4& uv) {
    // The mesh box and the collider share this frame, yaw and full size, so what is seen and what
    // is hit coincide. The collider takes its centre in world space, hence the multiplication by
    // frame; its yaw is passed on separately, in degrees.
    const mat4 frame = shapes::place(origin, yaw);
    shapes::box(m, at(frame, local), size, colour, uv);
    cols.push_back({StaticCollider::Shape::Box, vec3(frame * vec4(local, 1)), yaw, size});
}
}  // namespace

// Draws exactly one number from rng whatever the segment count, so a coarser rock leaves the
// stream where a finer one would. The uvs cover the whole texture; callers that need only half of
// it remap them afterwards.
void rock(MeshData& m, const mat4& t, const vec3& radii, noise::Rng& rng, int segments) {
    // The mesh may already hold other props; only vertices from here on belong to this rock and
    // may be moved.
    const size_t first = m.positions.size();
    // Built at the origin without t, because the noise, the flattening and the shading below all
    // work in the rock's own axes. t is applied last, vertex by vertex.
    shapes::ellipsoid(m, mat4(1.0f), radii, segments, segments / 2 + 1, grey(1), {0, 0, 1, 1});
    const uint32_t seed = static_cast<uint32_t>(rng.next());
    for (size_t i = first; i < m.positions.size(); ++i) {
        vec3 p = m.positions[i];
        // The small offset keeps normalize from dividing by zero should a vertex sit at the
        // centre. Since the noise depends on position alone, vertices that share a place move
        // together and no seam opens.
        const vec3 d = glm::normalize(p / radii + vec3(1e-5f));
        // A broad swell plus finer dents: with noise near its limits the radius changes by about
        // 0.22 + 0.08, so 30 percent either way.
        const float n = noise::perlin(d.x * 1.8f + d.y * 0.9f, d.z * 1.8f - d.y * 0.7f, seed) * 0.22f +
                        noise::perlin(d.x * 4.1f, d.z * 4.1f + d.y * 3.0f, seed + 17) * 0.08f;
        p *= 1.0f + n;
        if (p.y < 0) p.y *= 0.35f;  // sit flat: most of the mass above the ground
        m.positions[i] = vec3(t * vec4(p, 1));
        // Darker underneath and in the dents.
        const float shade = glm::clamp(0.72f + 0.25f * d.y + n * 0.9f, 0.45f, 1.0f);
        m.colours[i] = packColour(grey(shade));
    }
}

void conifer(MeshData& m, const mat4& t, noise::Rng& rng, int detail) {
    // All draws happen here, before detail is looked at, so each level gives a tree of the same
    // height, width and tone.
    const float h = rng.range(8.0f, 14.0f), r = rng.range(2.0f, 3.0f);
    const float tone = rng.range(0.82f, 1.0f);
    shapes::cylinder(m, t, 0.28f * h / 11, 0.08f, h * 0.55f, detail == 0 ? 6 : 3, grey(tone * 0.9f),
                     kLeftHalf);
    const int tiers = 4;
    const int sides = detail == 0 ? 8 : (detail == 1 ? 6 : 4);
    for (int i = 0; i < tiers; ++i) {
        const float f = static_cast<float>(i) / tiers;
        // Tiers start at 0.18, 0.38, 0.58 and 0.78 of h and are about 0.4 h tall, so each cone
        // hides the open foot of the next. The last ends at 0.78 + 0.39 = 1.17 h: with h = 10 the
        // tree stands 11.7 high, and the trunk, 5.5 high, ends inside the foliage.
        const float y = h * (0.18f + 0.2f * static_cast<float>(i));
        const float tr = r * (1.0f - 0.22f * static_cast<float>(i));
        // Lower tiers in deeper shade.
        shapes::cylinder(m, at(t, vec3(0, y, 0)), tr, 0.0f, h * (0.42f - 0.04f * f), sides,
                         grey(tone * (0.72f + 0.28f * f)), kRightHalf);
    }
}

void broadleaf(MeshData& m, const mat4& t, noise::Rng& rng, int detail) {
    const float h = rng.range(6.0f, 10.0f), tone = rng.range(0.82f, 1.0f);
    const float trunkTop = h * 0.5f;
    // Drawn in its own statement because the next call draws too, and the order of two draws among
    // one call's arguments is up to the compiler. The same habit recurs below wherever z is drawn
    // ahead of its vector.
    const float bendZ = rng.range(-0.3f, 0.3f);
    shapes::tube(m, t, {vec3(0), vec3(rng.range(-0.3f, 0.3f), trunkTop * 0.6f, bendZ), vec3(0, trunkTop, 0)},
                 {0.35f, 0.26f, 0.2f}, detail == 0 ? 7 : 3, grey(tone * 0.85f), kLeftHalf);
    // Crown: a few lumpy blobs, their uvs moved into the foliage half and shaded by the tree's tone.
    const size_t crown = m.positions.size();
    const int blobs = 3 + rng.range(0, 3);
    for (int i = 0; i < blobs; ++i) {
        // The first blob sits straight over the trunk so that its top is covered. It skips the
        // distance draw, which is harmless since that depends on i and not on detail.
        const float a = rng.range(0.0f, 2 * kPi), d = i == 0 ? 0.0f : rng.range(1.0f, 2.2f);
        // The height range needs h / 2 - 1.5 to stay above 1.2, so h above 5.4. The smallest tree,
        // h = 6, gives 1.2 to 1.5; lowering the minimum height much would turn the range round.
        const vec3 c(std::cos(a) * d, trunkTop + rng.range(1.2f, h - trunkTop - 1.5f), std::sin(a) * d);
        const float s = rng.range(1.8f, 2.8f);
        rock(m, at(t, c), vec3(s, s * 0.8f, s), rng, detail == 0 ? 8 : (detail == 1 ? 6 : 4));
    }
    for (size_t k = crown; k < m.positions.size(); ++k) {
        m.uvs[k] = vec2(kRightHalf.x, 0) + m.uvs[k] * vec2(0.5f, 1);
        // rock has already stored its own shade, so the tone multiplies it rather than replacing
        // it: a shade of 0.9 under a tone of 0.9 becomes 0.81. The trunk got its tone directly and
        // lies before crown, outside this loop.
        m.colours[k] = packColour(vec4(vec3(unpackColour(m.colours[k])) * tone, 1));
    }
}

void brush(MeshData& m, const mat4& t, noise::Rng& rng, int detail) {
    const int blobs = 2 + rng.range(0, 3);
    for (int i = 0; i < blobs; ++i) {
        const float z = rng.range(-0.6f, 0.6f);
        const vec3 c(rng.range(-0.6f, 0.6f), 0.1f, z);
        const float s = rng.range(0.35f, 0.8f);
        // Taken anew for each blob so that its uvs are squeezed once. Starting from the first blob
        // every time would halve the earlier ones again.
        const size_t first = m.positions.size();
        rock(m, at(t, c), vec3(s, s * 0.7f, s), rng, detail == 0 ? 7 : (detail == 1 ? 5 : 4));
        for (size_t k = first; k < m.uvs.size(); ++k)
            m.uvs[k] = vec2(kLeftHalf.x, 0) + m.uvs[k] * vec2(0.5f, 1);
    }
}

void grassTuft(MeshData& m, const mat4& t, noise::Rng& rng, int detail) {
    const int blades = 5 + rng.range(0, 4);
    for (int i = 0; i < blades; ++i) {
        const float a = rng.range(0.0f, 2 * kPi), lean = rng.range(0.1f, 0.35f);
        const float h = rng.range(0.35f, 0.75f), w = rng.range(0.04f, 0.08f);
        // side is dir turned a quarter turn on the ground, so the blade is widest across the way
        // it leans.
        const vec3 dir(std::cos(a), 0, std::sin(a)), side(-dir.z, 0, dir.x);
        const float z = rng.range(-0.15f, 0.15f);
        const vec3 root(rng.range(-0.15f, 0.15f), 0, z);
        const vec3 p0 = vec3(t * vec4(root - side * w, 1)), p1 = vec3(t * vec4(root + side * w, 1));
        const vec3 tip = vec3(t * vec4(root + dir * (h * lean) + vec3(0, h, 0), 1));
        // Far away, every other blade (after i has drawn its numbers, so the tuft stays the same).
        if (detail > 0 && i % 2 == 1) continue;
        // A blade is one triangle seen from both sides; darker at the root.
        for (int s = 0; s < 2; ++s) {
            // Each pass adds three vertices of its own and hands over the opposite normal, so the
            // two faces share nothing.
            const uint32_t a0 = shapes::vertex(m, p0, {0.5f, 0}, grey(0.6f));
            const uint32_t a1 = shapes::vertex(m, p1, {1.0f, 0}, grey(0.6f));
            const uint32_t a2 = shapes::vertex(m, tip, {0.75f, 1}, grey(1.0f));
            const vec3 n = glm::cross(p1 - p0, tip - p0);
            shapes::triangle(m, a0, a1, a2, s == 0 ? n : -n);
        }
    }
}

void cabin(BuildingOut& out, const vec3& pos, float yaw, noise::Rng& rng) {
    const float w = 7.0f, d = 5.0f, wallH = 2.6f, th = 0.25f;
    const vec4 wood = grey(rng.range(0.85f, 1.0f));
    auto wall = [&](const vec3& c, const vec3& s) {
        solidBox(out.wallsRoofs, out.colliders, pos, yaw, c, s, wood, kLeftHalf);
    };
    wall({0, wallH / 2, d / 2}, {w, wallH, th});                  // back
    wall({-w / 2, wallH / 2, 0}, {th, wallH, d});                 // left
    wall({w / 2, wallH / 2, 0}, {th, wallH, d});                  // right
    wall({-w / 2 + 1.6f, wallH / 2, -d / 2}, {3.2f, wallH, th});  // front, left of the door
    wall({w / 2 - 2.4f, wallH / 2, -d / 2}, {4.8f - 1.0f, wallH, th});
    wall({0.55f, wallH - 0.35f, -d / 2}, {1.0f, 0.7f, th});  // over the door
    // Gable roof: two slabs meeting over the ridge, overhanging the walls.
    const mat4 frame = shapes::place(pos, yaw);
    // Each slab spans from the ridge to half a unit past the wall. Here half = 3, and the slab is
    // longer by 1 / cos 32, about 3.54, because it lies along the slope.
    const float pitch = 32.0f, half = d / 2 + 0.5f, slab = half / std::cos(glm::radians(pitch));
    for (int s = -1; s <= 1; s += 2) {
        mat4 r =
            glm::translate(frame, vec3(0, wallH + std::tan(glm::radians(pitch)) * half / 2, s * half / 2));
        // The sign of s tips the outer edge of each slab down. The centre lies halfway up, so the
        // eaves come out at wallH and the ridge about 1.87 above it.
        r = glm::rotate(r, glm::radians(pitch * static_cast<float>(s)), kRight);
        shapes::box(out.wallsRoofs, r, vec3(w + 0.8f, 0.12f, slab), grey(0.9f), kRightHalf);
    }
    // Gable ends filled with a narrower box each side.
    for (int s = -1; s <= 1; s += 2)
        shapes::box(out.wallsRoofs, glm::translate(frame, vec3(s * w / 2, wallH + 0.6f, 0)),
                    vec3(th, 1.2f, d * 0.55f), wood, kLeftHalf);
    // Stove pipe through the roof.
    shapes::cylinder(out.pipes, glm::translate(frame, vec3(w * 0.3f, wallH - 0.5f, d * 0.2f)), 0.12f, 0.12f,
                     2.6f, 8, grey(0.9f));
    // The cap starts where the pipe ends: wallH - 0.5 + 2.6 = wallH + 2.1. Change the pipe's
    // length or foot and this must follow.
    shapes::cylinder(out.pipes, glm::translate(frame, vec3(w * 0.3f, wallH + 2.1f, d * 0.2f)), 0.2f, 0.14f,
                     0.25f, 8, grey(0.7f));
}

void ruin(BuildingOut& out, const vec3& pos, float yaw, noise::Rng& rng) {
    const float w = 10.0f, d = 7.0f, th = 0.45f;
    // Broken walls: each wall is a row of columns of uneven height.
    auto brokenWall = [&](const vec3& from, const vec3& to) {
        const int cols = 6;
        for (int i = 0; i < cols; ++i) {
            const float f = (static_cast<float>(i) + 0.5f) / cols;
            const vec3 c = glm::mix(from, to, f);
            const float h = rng.range(1.0f, 4.0f);
            const vec3 along = (to - from) / static_cast<float>(cols);
            // The column is long in the direction the wall runs and th thick across it. This holds
            // only for walls along the local x or z axis; the yaw comes later, in solidBox.
            const vec3 size = std::abs(along.x) > std::abs(along.z) ? vec3(std::abs(along.x), h, th)
                                                                    : vec3(th, h, std::abs(along.z));
            solidBox(out.wallsRoofs, out.colliders, pos, yaw, c + vec3(0, h / 2, 0), size,
                     grey(rng.range(0.75f, 1.0f)), kLeftHalf);
        }
    };
    brokenWall({-w / 2, 0, d / 2}, {w / 2, 0, d / 2});
    brokenWall({-w / 2, 0, -d / 2}, {-w / 2, 0, d / 2});
    brokenWall({w / 2, 0, -d / 2}, {w / 2, 0, d / 2});
    // The front still stands: a rendered facade with its windows, a little proud of the wall.
    const mat4 frame = shapes::place(pos, yaw);
    solidBox(out.wallsRoofs, out.colliders, pos, yaw, {0, 2.5f, -d / 2}, {w, 5.0f, th}, grey(0.9f),
             kLeftHalf);
    // Set 0.005 clear of the wall: the wall's face is at -3.725 and the panel's back at -3.73, so
    // the two surfaces do not flicker through each other. The wall behind carries the collider.
    shapes::box(out.facades, glm::translate(frame, vec3(0, 2.5f, -d / 2 - th / 2 - 0.03f)),
                vec3(w - 0.2f, 4.9f, 0.05f), grey(1));
    // A fallen roof beam leaning on the back wall.
    mat4 beam = glm::translate(frame, vec3(1.0f, 1.2f, 1.5f));
    beam = glm::rotate(beam, glm::radians(25.0f), kRight);
    shapes::box(out.wallsRoofs, beam, vec3(0.3f, 0.3f, 5.5f), grey(0.7f), kRightHalf);
    // Pipes along the right wall, bending down into the ground.
    for (int k = 0; k < 2; ++k) {
        // The spacing is tight. The first pipe reaches in to 5.35 - 0.12 = 5.23, just off the
        // wall's face at 5.225, and out to 5.47; the second begins at 5.65 - 0.17 = 5.48. Thicker
        // pipes would need new offsets.
        const float x = w / 2 + 0.35f + 0.3f * k, r = 0.12f + 0.05f * k;
        shapes::tube(out.pipes, frame,
                     {{x, 2.8f - k * 0.4f, -d / 2 + 0.2f},
                      {x, 2.8f - k * 0.4f, d / 2 - 0.6f},
                      {x, 2.4f - k * 0.4f, d / 2 + 0.1f},
                      {x, 0.0f, d / 2 + 0.3f}},
                     {r, r, r, r}, 8, grey(0.95f));
        for (int b = 0; b < 3; ++b)  // brackets
            shapes::box(out.pipes,
                        glm::translate(frame, vec3(x - 0.15f, 2.8f - k * 0.4f, -d / 2 + 1.0f + b * 2.0f)),
                        vec3(0.4f, 0.06f, 0.1f), grey(0.6f));
    }
}

void hide(MeshData& m, std::vector<StaticCollider>& cols, const vec3& base, float height, float yaw) {
    const float half = 1.5f, post = 0.18f;
    const vec4 wood = grey(0.9f);
    // Posts run from 0.6 below base, so uneven ground leaves no gap, up to height + 2.75, the
    // underside of the roof slab.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            solidBox(m, cols, base, yaw,
                     {sx * (half - 0.1f), (height + 2.75f) / 2 - 0.3f, sz * (half - 0.1f)},
                     {post, height + 3.35f, post}, grey(0.8f), kLeftHalf);
    // The platform; its collider is what the hunter stands on.
    solidBox(m, cols, base, yaw, {0, height - 0.08f, 0}, {2 * half + 0.2f, 0.16f, 2 * half + 0.2f}, wood,
             kLeftHalf);
    // Railing on three sides, low enough to see over while kneeling or standing.
    const mat4 frame = shapes::place(base, yaw);
    for (int s = -1; s <= 1; s += 2) {
        shapes::box(m, glm::translate(frame, vec3(s * half, height + 0.9f, 0)), vec3(0.08f, 0.1f, 2 * half),
                    wood, kLeftHalf);
        shapes::box(m, glm::translate(frame, vec3(s * half, height + 0.45f, 0)), vec3(0.06f, 0.08f, 2 * half),
                    wood, kLeftHalf);
    }
    shapes::box(m, glm::translate(frame, vec3(0, height + 0.9f, half)), vec3(2 * half, 0.1f, 0.08f), wood,
                kLeftHalf);
    // A small roof against the sun and rain, high and set back so that the hunter's view at rest
    // shows the ground, not the roof.
    shapes::box(m, glm::translate(frame, vec3(0, height + 2.8f, -0.3f)),
                vec3(2 * half + 0.4f, 0.1f, 2 * half + 0.2f), grey(0.85f), kRightHalf);
    // Steps at the back (behind the hunter's view), so the hide is reached on foot: by the hunter,
    // and by whatever charges him. Each step is a block down into the ground, a rise the navmesh
    // and a character controller both climb, wide enough for an agent between the posts.
    const int steps = std::max(2, static_cast<int>(std::ceil(height / 0.3f)));
    // Dividing by the rounded-up count keeps each rise at about 0.3 or less. A height of 2.9 gives
    // 10 steps of 0.29; very low hides still get two.
    const float rise = height / float(steps), run = 0.5f, width = 2.4f;
    // Stops one short because the platform is the last step. For 10 steps, block 9 spans z from
    // -2.1 to -1.6 and so touches the platform's edge. Each block reaches from 2 below base to its
    // top, and its width of 2.4 fits the 2.62 between the posts.
    for (int k = 1; k < steps; ++k) {
        const float top = rise * float(k);
        solidBox(m, cols, base, yaw, {0, (top - 2.0f) / 2, -(half + 0.1f) - (float(steps - k) - 0.5f) * run},
                 {width, top + 2.0f, run}, grey(0.8f), kLeftHalf);
    }
}

void tent(MeshData& m, std::vector<StaticCollider>& cols, const vec3& base, float yaw) {
    const float half = 1.2f, length = 3.0f, height = 1.8f;
    const mat4 frame = shapes::place(base, yaw);
    // Two canvas sheets leaning on the ridge, the roofing half of the group's texture.
    const float slope = std::atan2(height, half);
    const float sheet = std::sqrt(half * half + height * height);
    for (int s = -1; s <= 1; s += 2) {
        mat4 t = glm::translate(frame, vec3(s * half / 2, height / 2, 0));
        t = glm::rotate(t, -s * (kPi / 2 - slope), vec3(0, 0, 1));
        shapes::box(m, t, vec3(0.04f, sheet, length), grey(s < 0 ? 0.95f : 0.8f), kRightHalf);
    }
    // Gable ends: a pole at each, and a ridge pole.
    for (int e = -1; e <= 1; e += 2)
        shapes::box(m, glm::translate(frame, vec3(0, height / 2, e * (length / 2 + 0.05f))),
                    vec3(0.07f, height + 0.15f, 0.07f), grey(0.7f), kLeftHalf);
    shapes::box(m, glm::translate(frame, vec3(0, height + 0.05f, 0)), vec3(0.07f, 0.07f, length + 0.3f),
                grey(0.7f), kLeftHalf);
    // One box fills the whole tent, so nobody walks inside. The centre needs no rotation, as it
    // lies straight above base on the yaw axis.
    cols.push_back(
        {StaticCollider::Shape::Box, base + vec3(0, height / 2, 0), yaw, vec3(2 * half, height, length)});
}

void campfire(MeshData& stones, MeshData& trees, const vec3& base, noise::Rng& rng) {
    const int ring = 9;
    for (int i = 0; i < ring; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / ring;
        const float s = rng.range(0.16f, 0.24f);
        // The whole-number arguments pick the integer range, so a stone turns by 0 to 359 whole
        // degrees.
        rock(stones,
             shapes::place(base + vec3(std::cos(a) * 0.75f, 0.02f, std::sin(a) * 0.75f), rng.range(0, 360)),
             vec3(s, s * 0.8f, s), rng, 7);
    }
    for (int i = 0; i < 3; ++i) {
        // Three logs through the centre, 60 degrees apart with a little jitter, look like a
        // six-pointed star. The steps below act in reverse: the log is first shifted by half its
        // 1.1 length to centre it, then laid flat, then turned.
        mat4 t = shapes::place(base + vec3(0, 0.12f, 0), 60.0f * static_cast<float>(i) + rng.range(-10, 10));
        t = glm::rotate(t, glm::radians(90.0f), vec3(0, 0, 1));
        t = glm::translate(t, vec3(0, -0.55f, 0));
        shapes::cylinder(trees, t, 0.08f, 0.07f, 1.1f, 6, grey(0.22f), kLeftHalf);
    }
}

void woodpile(MeshData& m, std::vector<StaticCollider>& cols, const vec3& base, float yaw, noise::Rng& rng) {
    const float length = 2.4f, r = 0.13f;
    const mat4 frame = shapes::place(base, yaw);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 5 - row; ++i) {
            // Rows hold 5, 4, 3 and 2 logs, each centred on x = 0. Row 0 runs from -0.52 to 0.52
            // and row 1 from -0.39 to 0.39, half a log over, so logs rest in the hollows; that is
            // why rows rise by 1.7 r and not 2 r. The division must stay in float to keep the
            // half.
            const float x = (static_cast<float>(i) - (4 - row) / 2.0f) * 2 * r;
            mat4 t = glm::translate(frame, vec3(x, r + row * 1.7f * r, -length / 2));
            t = glm::rotate(t, glm::radians(90.0f), kRight);
            const float tone = rng.range(0.7f, 0.95f);
            shapes::cylinder(m, t, r * rng.range(0.85f, 1.1f), r, length, 7, grey(tone), kLeftHalf);
        }
    for (int s = -1; s <= 1; s += 2)
        shapes::box(m, glm::translate(frame, vec3(s * 0.75f, 0.5f, 0)), vec3(0.08f, 1.0f, 0.08f), grey(0.6f),
                    kLeftHalf);
    cols.push_back({StaticCollider::Shape::Box, base + vec3(0, 0.45f, 0), yaw, vec3(1.5f, 0.9f, length)});
}

void fence(MeshData& m, std::vector<StaticCollider>& cols, const vec3& from, const vec3& to) {
    const vec3 d = to - from;
    const float span = glm::length(vec2(d.x, d.z));
    // Ends this close together give no usable direction, so nothing is added, neither mesh nor
    // collider.
    if (span < 0.1f) return;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Counts the gaps, at most 2.5 wide; the loop places one post more. A span of 6 gives 3 gaps
    // of 2 and 4 posts.
    const int posts = std::max(1, static_cast<int>(std::ceil(span / 2.5f)));
    for (int i = 0; i <= posts; ++i) {
        const vec3 p = glm::mix(from, to, static_cast<float>(i) / posts);
        shapes::box(m, shapes::place(p + vec3(0, 0.55f, 0), yaw), vec3(0.12f, 1.3f, 0.12f), grey(0.75f),
                    kLeftHalf);
    }
    // Two rails, following the slope from post to post.
    const vec3 mid = (from + to) * 0.5f;
    const float pitch = std::atan2(d.y, span);
    for (float h : {0.45f, 0.95f}) {
        mat4 t = shapes::place(mid + vec3(0, h, 0), yaw);
        t = glm::rotate(t, -pitch, kRight);
        // Rails use the length along the slope, not the ground span: a span of 4 with a climb of 3
        // needs a rail of 5.
        shapes::box(m, t, vec3(0.05f, 0.1f, std::sqrt(span * span + d.y * d.y)), grey(0.85f), kLeftHalf);
    }
    cols.push_back({StaticCollider::Shape::Box, mid + vec3(0, 0.6f, 0), yaw, vec3(0.15f, 1.2f, span)});
}

void burntTree(MeshData& m, const mat4& t, noise::Rng& rng, bool fallen) {
    const float h = rng.range(5.0f, 9.0f), tone = rng.range(0.16f, 0.26f);
    // This local hides the helper at() for the rest of the function. A fallen tree tips about its
    // foot, raised by the trunk's radius of 0.3, and draws one number more than a standing one.
    mat4 at = t;
    if (fallen)
        at = glm::rotate(glm::translate(at, vec3(0, 0.3f, 0)), glm::radians(rng.range(78.0f, 88.0f)), kRight);
    const float bendZ = rng.range(-0.2f, 0.2f);
    shapes::tube(m, at, {vec3(0), vec3(rng.range(-0.2f, 0.2f), h * 0.5f, bendZ), vec3(0, h, 0)},
                 {0.3f, 0.2f, 0.03f}, 7, grey(tone), kLeftHalf);
    const int branches = 2 + rng.range(0, 3);
    for (int i = 0; i < branches; ++i) {
        const float y = h * rng.range(0.4f, 0.85f), a = rng.range(0.0f, 2 * kPi), len = rng.range(0.8f, 2.0f);
        const vec3 root(0, y, 0), tip = root + vec3(std::cos(a) * len, len * 0.6f, std::sin(a) * len);
        shapes::tube(m, at, {root, tip}, {0.08f, 0.01f}, 5, grey(tone * 0.9f), kLeftHalf);
    }
}

}  // namespace ws::props
