/*
 * Turns a set of animal parameters into a complete model of a four-legged animal: skeleton, meshes
 * at several levels of detail, hit zones and animation clips. The parameters are read into one
 * struct, and the joint positions derived from it feed the bones, the skin, the zones and the
 * clips alike, so a changed proportion moves all of them together. For a mesh, the list of rounded
 * parts is filled first, then meshed as a blended skin, and thin pieces such as ears and horns are
 * added last. The caller may hand in finished meshes instead, and the rest is still built from the
 * parameters.
 */
#include "platform/content/quadruped.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/implicit_surface.h"
#include "platform/content/noise.h"
#include "platform/content/shapes.h"
#include "platform/core/log.h"

namespace ws {

// [SECTION] parameters
// [SECTION] skeleton
// [SECTION] mesh
// [SECTION] hit zones
// [SECTION] clips

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// The order carries meaning. Leg code computes bones as kLegFLU + leg * 2 for the upper and one
// more for the lower, with legs 0 and 1 in front and even legs at negative x, so leg 2 gives
// kLegHLU. Parents also come before their children. kSpine gets no skin weight; the Body hit zone
// hangs from it.
enum BoneId {
    kRoot,
    kHips,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kTail,
    kLegFLU,
    kLegFLL,
    kLegFRU,
    kLegFRL,
    kLegHLU,
    kLegHLL,
    kLegHRU,
    kLegHRL,
    kBoneCount
};

// [SECTION] parameters

struct Species {
    // Lengths are in metres and angles in degrees. Depth and width are full extents of the torso,
    // while leg, neckThickness and tailThickness end up as radii of the rounded parts. snoutWidth
    // is a ratio in which 0.6 leaves the muzzle at its plain size.
    std::string name;
    float shoulder, length, depth, width, leg;
    float neckLength, neckAngle, neckThickness;
    float headLength, headHeight, headWidth, snout, snoutWidth, headPitch;
    float ear;
    std::string earShape;
    float tailLength, tailThickness, tailHang;
    bool tailTuft;
    vec4 body, belly, legs, head, feature, hooves, mane, stripe, nose;
    float walkSpeed, runSpeed;
    bool dangerous;
    // Features, zero when absent.
    float antlerSpan = 0, antlerHeight = 0;
    int antlerTines = 0;
    float trunk = 0, tusks = 0, maneSize = 0;
    std::string maneKind;
    int stripes = 0;
    float horn = 0;
    std::string hornKind;
    bool snoutDisc = false;
    float hump = 0;  // a rise over the shoulders, metres
};

// The fallback passes through Colour as well, so a given colour and a default one reach the caller
// by the same conversion.
vec4 colourOr(const Params& p, const char* key, const vec4& fallback) {
    return p.get(key, Colour(fallback.r, fallback.g, fallback.b, fallback.a)).rgba();
}

// Reads the values in an order that matters, because several defaults are shares of values read
// before them. A width of 0.5 gives legs of 0.07, and those give a tail thickness of 0.035. Moving
// a line above the one it depends on would read an unset float.
Species readSpecies(const Params& p) {
    Species s;
    s.name = p.need<std::string>("name");
    s.shoulder = p.need<float>("shoulderHeight", 0.05f, 10.0f);
    s.length = p.need<float>("bodyLength", 0.05f, 20.0f);
    s.depth = p.need<float>("bodyDepth", 0.05f, 10.0f);
    s.width = p.need<float>("bodyWidth", 0.05f, 10.0f);
    // This keeps the leg joints above the ground. With depth below shoulder height, the torso
    // centre lies higher than half the depth and the leg joints higher than 0.35 of it, so the
    // gait periods can take the square root of the leg length.
    if (s.depth >= s.shoulder)
        p.fail("bodyDepth", "a body depth smaller than the shoulder height (the legs need room)");
    s.leg = p.get("legThickness", s.width * 0.14f, 0.001f, 20.0f);
    const Params neck = p.at("neck");
    s.neckLength = neck.need<float>("length", 0.001f, 20.0f);
    s.neckAngle = neck.get("angle", 40.0f, -90.0f, 90.0f);
    s.neckThickness = neck.get("thickness", s.depth * 0.3f, 0.001f, 20.0f);
    const Params head = p.at("head");
    s.headLength = head.need<float>("length", 0.001f, 20.0f);
    s.headHeight = head.need<float>("height", 0.001f, 20.0f);
    s.headWidth = head.get("width", s.headHeight, 0.001f, 20.0f);
    s.snout = head.get("snout", s.headLength * 0.4f, 0.0f, 20.0f);
    s.snoutWidth = head.get("snoutWidth", 0.6f, 0.01f, 4.0f);
    s.headPitch = head.get("pitch", 20.0f, -90.0f, 90.0f);
    const Params ears = p.at("ears", true);
    s.ear = ears.get("size", s.headHeight * 0.5f, 0.0f, 20.0f);
    s.earShape = ears.get("shape", std::string("pointed"));
    if (s.earShape != "pointed" && s.earShape != "round" && s.earShape != "flap")
        ears.fail("shape", "\"pointed\", \"round\" or \"flap\"");
    const Params tail = p.at("tail", true);
    s.tailLength = tail.get("length", s.length * 0.2f, 0.01f, 20.0f);
    s.tailThickness = tail.get("thickness", s.leg * 0.5f, 0.001f, 20.0f);
    s.tailTuft = tail.get("tuft", false);
    s.tailHang = tail.get("hang", 0.9f, 0.0f, 1.0f);  // how far the tip hangs down, as a share of the length
    // Of the colours, the body alone is required. Belly, legs and head fall back to it, and
    // blending between two equal colours then leaves a plain coat.
    const Params c = p.at("colours");
    s.body = c.need<Colour>("body").rgba();
    s.belly = colourOr(c, "belly", s.body);
    s.legs = colourOr(c, "legs", s.body);
    s.head = colourOr(c, "head", s.body);
    s.feature = colourOr(c, "feature", {0.85f, 0.8f, 0.7f, 1});
    s.hooves = colourOr(c, "hooves", {0.12f, 0.1f, 0.08f, 1});
    s.mane = colourOr(c, "mane", s.body * 0.6f);
    s.stripe = colourOr(c, "stripes", {0.05f, 0.05f, 0.05f, 1});
    s.nose = colourOr(c, "nose", {0.1f, 0.08f, 0.08f, 1});
    const Params speeds = p.at("speeds", true);
    s.walkSpeed = speeds.get("walk", 1.3f, 0.0f, 40.0f);
    s.runSpeed = speeds.get("run", 7.0f, 0.0f, 40.0f);
    s.dangerous = p.get("dangerous", false);
    // A feature is switched on by the presence of its key, and its size decides later whether it
    // is built: a size of 0 passes the range check here but adds no geometry.
    const Params f = p.at("features", true);
    if (f.has("antlers")) {
        const Params a = f.at("antlers");
        s.antlerSpan = a.need<float>("span", 0.0f, 20.0f);
        s.antlerHeight = a.need<float>("height", 0.0f, 20.0f);
        s.antlerTines = a.get("tines", 3, 0, 12);
    }
    if (f.has("trunk")) s.trunk = f.at("trunk").need<float>("length", 0.0f, 20.0f);
    if (f.has("tusks")) s.tusks = f.at("tusks").need<float>("length", 0.0f, 20.0f);
    if (f.has("mane")) {
        const Params m = f.at("mane");
        s.maneSize = m.need<float>("size", 0.0f, 20.0f);
        s.maneKind = m.get("kind", std::string("ruff"));
        if (s.maneKind != "ruff" && s.maneKind != "ridge") m.fail("kind", "\"ruff\" or \"ridge\"");
    }
    // The key alone already gives a striped animal with 14 stripes, while an explicit count of 0
    // turns the pattern off again.
    if (f.has("stripes")) s.stripes = f.at("stripes").get("count", 14, 0, 64);
    if (f.has("horns")) {
        const Params h = f.at("horns");
        s.horn = h.need<float>("length", 0.0f, 20.0f);
        s.hornKind = h.get("kind", std::string("nose"));
        if (s.hornKind != "nose" && s.hornKind != "curved") h.fail("kind", "\"nose\" or \"curved\"");
    }
    if (f.has("snout")) s.snoutDisc = f.at("snout").get("disc", true);
    if (f.has("hump")) s.hump = f.at("hump").need<float>("size", 0.0f, 20.0f);
    return s;
}

// Where things are in the model, derived once from the parameters.
struct Layout {
    float cy;      // torso centre height
    float legTop;  // height of the leg joints
    // Both halves are equal, which puts the knee midway between the leg joint and the ground.
    float upper, lower;
    vec3 neckBase, headPos;
    vec3 neckDir;
    mat4 headFrame;  // model space, +Z along the face
};

// Works from the shoulder height downwards. A shoulder of 1.2 and a depth of 0.5 put the torso
// centre at 0.95, the leg joints at 0.875 and the knees at 0.4375. The neck starts at 0.4 of the
// body length ahead of the centre and runs along neckDir to the head, where the head's own frame
// is then pitched.
Layout layout(const Species& s) {
    Layout l;
    l.cy = s.shoulder - s.depth / 2;
    l.legTop = l.cy - s.depth * 0.15f;
    l.upper = l.legTop * 0.5f;
    l.lower = l.legTop * 0.5f;
    const float a = glm::radians(s.neckAngle);
    l.neckDir = vec3(0, std::sin(a), std::cos(a));
    l.neckBase = vec3(0, l.cy + s.depth * 0.2f, s.length * 0.4f);
    l.headPos = l.neckBase + l.neckDir * s.neckLength;
    l.headFrame = glm::rotate(glm::translate(mat4(1.0f), l.headPos), glm::radians(s.headPitch), kRight);
    return l;
}

// [SECTION] skeleton

Skeleton skeleton(const Species& s, const Layout& l) {
    Skeleton k;
    k.bones.resize(kBoneCount);
    // Model-space positions are kept beside the bones because the skeleton stores offsets from the
    // parent.
    vec3 world[kBoneCount];
    // A parent must be set before its children, since its world position is read here. A plain
    // difference is enough for the offset because the rest pose gives the bones positions and no
    // rotation.
    auto set = [&](BoneId id, const char* name, int parent, const vec3& w) {
        world[id] = w;
        k.bones[id].name = name;
        k.bones[id].parent = parent;
        k.bones[id].position = parent < 0 ? w : w - world[parent];
    };
    set(kRoot, "Root", -1, vec3(0));
    set(kHips, "Hips", kRoot, {0, l.cy, -s.length * 0.3f});
    set(kSpine, "Spine", kHips, {0, l.cy, 0});
    set(kChest, "Chest", kSpine, {0, l.cy, s.length * 0.3f});
    set(kNeck, "Neck", kChest, l.neckBase);
    set(kHead, "Head", kNeck, l.headPos);
    set(kTail, "Tail", kHips, {0, l.cy + s.depth * 0.25f, -s.length * 0.48f});
    // These two offsets are repeated in bodyParts(), and so is the tail's base. Change them in
    // both places, or the skin will bend away from its joints.
    const float lx = s.width * 0.3f, fz = s.length * 0.32f;
    const char* names[8] = {"LegFL", "LegFL2", "LegFR", "LegFR2", "LegHL", "LegHL2", "LegHR", "LegHR2"};
    for (int leg = 0; leg < 4; ++leg) {
        const float x = (leg % 2 == 0 ? -lx : lx);
        const bool front = leg < 2;
        const BoneId up = static_cast<BoneId>(kLegFLU + leg * 2),
                     low = static_cast<BoneId>(kLegFLU + leg * 2 + 1);
        set(up, names[leg * 2], front ? kChest : kHips, {x, l.legTop, front ? fz : -fz});
        set(low, names[leg * 2 + 1], up, {x, l.legTop - l.upper, front ? fz : -fz});
    }
    return k;
}

// [SECTION] mesh

// The body is one surface: rounded parts along the bones (torso, neck, head and muzzle, legs,
// tail, mane ruff, trunk, hump) blended where they meet, meshed from their field. What is too thin
// for the grid (ears, antlers, horns, tusks, the ridge of a mane) is built from shapes on top.
struct Part {
    // A cone is described by a, b, ra and rb, an ellipsoid by toLocal and radii; the fields of the
    // other kind are ignored.
    enum class Kind { Cone, Ellipsoid } kind = Kind::Cone;
    vec3 a{0}, b{0};
    float ra = 0, rb = 0;
    mat4 toLocal{1.0f};  // ellipsoid: model space to its own
    vec3 radii{1};
    int bone = 0, bone2 = -1;  // with bone2 the weight runs from bone to bone2 along z (the torso)
    enum class Role { Coat, Legs, Head, Mane, Tail } role = Role::Coat;
    float blend = 0;  // metres over which it blends into the parts before it

    // The minimum radius thickens a part that would slip between the points of a coarse grid. With
    // a cell of 0.05 the skin asks for at least 0.03, so a tail tip of 0.01 is meshed at 0.03.
    float distance(const vec3& p, float minRadius) const {
        if (kind == Kind::Cone)
            return implicit::roundCone(p, a, b, std::max(ra, minRadius), std::max(rb, minRadius));
        return implicit::ellipsoid(vec3(toLocal * vec4(p, 1.0f)), glm::max(radii, vec3(minRadius)));
    }
    // Grows the box generously: a cone counts with its larger radius at both ends, an ellipsoid as
    // a cube of its largest radius, so that the result holds whatever way the part is turned.
    void grow(Bounds& box) const {
        if (kind == Kind::Cone) {
            const float r = std::max(ra, rb);
            for (const vec3& q : {a, b}) {
                box.grow(q - vec3(r));
                box.grow(q + vec3(r));
            }
        } else {
            // toLocal leads from model space to the ellipsoid, so its inverse applied to the
            // origin gives the centre.
            const vec3 c = vec3(glm::inverse(toLocal) * vec4(0, 0, 0, 1));
            const float r = std::max(radii.x, std::max(radii.y, radii.z));
            box.grow(c - vec3(r));
            box.grow(c + vec3(r));
        }
    }
};

// Builds the mesh of one level of detail. Call bodyParts(), then skin(), then pieces(): the skin
// needs the list of parts, and the normals step in generateQuadruped() relies on the skin's
// vertices coming first. Species and layout are held by reference and must outlive the builder.
struct MeshBuilder {
    const Species& s;
    const Layout& l;
    MeshData m;
    uint32_t seed;
    std::vector<Part> parts;

    // Binds what was added from `first` onwards, so it has to run after the shapes of that bone
    // and before those of the next one.
    void bind(size_t first, int bone) { shapes::bindRange(m, first, bone); }

    // The lightening begins at the torso's centre height and is full at its underside. With a
    // depth of 0.6, a point 0.18 under the centre has gone 0.6 of the way, which the smoothstep
    // turns into an even mix of base and belly. Without `belly` that share stays 0, so legs and
    // head keep their own colour and are striped all round.
    vec4 coat(const vec3& p, const vec4& base, bool belly, Part::Role role = Part::Role::Coat) const {
        // Darker back, lighter belly, and a little mottling so the coat is not flat at range.
        const float below = belly ? glm::clamp((l.cy - p.y) / (s.depth * 0.5f), 0.0f, 1.0f) : 0.0f;
        vec4 c = glm::mix(base, s.belly, glm::smoothstep(0.3f, 0.9f, below));
        c *= 0.9f + 0.1f * noise::perlin(p.x * 6, p.z * 6 + p.y * 4, seed);
        if (s.stripes > 0) {
            // Bands across the body that sweep back over the rump, rings round the legs, and bands
            // across the neck and the face.
            const float freq = static_cast<float>(s.stripes) * kPi / (s.length + s.neckLength);
            // The count covers dark and light bands together over body plus neck. 14 stripes on a
            // body of 2.0 m with a neck of 0.8 m give a frequency of about 15.7, so a dark band
            // returns every 0.4 m, seven times in 2.8 m. The factors 1.6 and 1.3 set the bands
            // closer on legs, neck and head. The sweep over the rump starts from zero at 0.15 of
            // the length behind the centre, so the bands do not break there.
            float phase;
            if (role == Part::Role::Legs)
                phase = p.y * freq * 1.6f;
            else if (role == Part::Role::Head || p.z > s.length * 0.42f)
                phase = glm::dot(p - l.neckBase, l.neckDir) * freq * 1.3f;
            else
                phase = p.z * freq + std::max(0.0f, -p.z - s.length * 0.15f) * (p.y - l.cy) * freq * 1.2f;
            const float band = std::sin(phase + 0.5f * noise::perlin(p.x * 3, p.y * 3 + p.z * 2, seed));
            const float dark = glm::smoothstep(0.05f, 0.35f, band) * (below > 0.85f ? 0.0f : 1.0f);
            c = glm::mix(c, s.stripe, dark);
        }
        c.a = 1;
        return c;
    }

    // [SECTION] the parts of the skin
    void bodyParts() {
        // The torso has to be the first part, as field() starts from it and blends the others in.
        // It is also the one part with two bones, so the barrel bends between hips and chest.
        Part torso;
        torso.kind = Part::Kind::Ellipsoid;
        torso.toLocal = glm::translate(mat4(1.0f), -vec3(0, l.cy, 0));
        torso.radii = vec3(s.width / 2, s.depth / 2, s.length / 2);
        torso.bone = kHips;
        torso.bone2 = kChest;
        parts.push_back(torso);
        // Chest and haunches fill the barrel out where the legs join.
        for (int end = -1; end <= 1; end += 2) {
            // The two ends follow one bone each, the rear the hips and the front the chest.
            Part p;
            p.kind = Part::Kind::Ellipsoid;
            p.toLocal = glm::translate(mat4(1.0f), -vec3(0, l.cy + s.depth * 0.05f, end * s.length * 0.3f));
            p.radii = vec3(s.width * 0.48f, s.depth * 0.5f, s.length * 0.24f);
            p.bone = end < 0 ? kHips : kChest;
            p.blend = s.depth * 0.25f;
            parts.push_back(p);
        }
        if (s.hump > 0) {
            Part h;
            h.kind = Part::Kind::Ellipsoid;
            // The centre sits below the shoulder line so that the hump grows out of the back. Its
            // own top lies 0.6 of its size above the shoulder: 0.2 on a shoulder of 1.5 reaches
            // 1.62.
            h.toLocal = glm::translate(mat4(1.0f), -vec3(0, s.shoulder - s.hump * 0.4f, s.length * 0.22f));
            h.radii = vec3(s.width * 0.3f, s.hump, s.length * 0.2f);
            h.bone = kChest;
            h.blend = s.hump * 0.8f;
            parts.push_back(h);
        }
        // Neck from inside the chest to the back of the skull.
        Part neck;
        // The lower end is pushed back into the chest along the neck, which hides its round cap
        // and gives the blend some overlap to work with.
        neck.a = l.neckBase - l.neckDir * (s.neckThickness * 0.6f);
        neck.b = l.headPos;
        neck.ra = s.neckThickness;
        neck.rb = s.neckThickness * 0.72f;
        neck.bone = kNeck;
        neck.blend = s.neckThickness * 0.6f;
        parts.push_back(neck);
        if (s.maneSize > 0 && s.maneKind == "ruff") {
            // A big round ruff framing the head: the lion's silhouette.
            Part mane;
            mane.kind = Part::Kind::Ellipsoid;
            mane.toLocal = glm::translate(mat4(1.0f), -glm::mix(l.neckBase, l.headPos, 0.4f));
            mane.radii = vec3(s.maneSize * 0.95f, s.maneSize * 1.1f, s.maneSize * 0.75f);
            mane.bone = kNeck;
            mane.role = Part::Role::Mane;
            mane.blend = s.maneSize * 0.3f;
            parts.push_back(mane);
        }
        // Skull and muzzle, in the head's frame.
        const mat4& h = l.headFrame;
        const float hl = s.headLength, hh = s.headHeight, hw = s.headWidth;
        // Head parts are laid out with +Z along the face and carried into model space here, so a
        // change of head pitch or neck angle moves them all.
        auto inHead = [&](const vec3& q) { return vec3(h * vec4(q, 1.0f)); };
        Part skull;
        skull.kind = Part::Kind::Ellipsoid;
        // The head's frame is rotated, so the full inverse is needed; the unrotated parts manage
        // with a negated translation.
        skull.toLocal = glm::inverse(glm::translate(h, vec3(0, 0, hl * 0.3f)));
        skull.radii = vec3(hw / 2, hh / 2, hl * 0.38f);
        skull.bone = kHead;
        skull.role = Part::Role::Head;
        skull.blend = hh * 0.3f;
        parts.push_back(skull);
        Part muzzle;
        muzzle.a = inHead({0, -hh * 0.1f, hl * 0.45f});
        muzzle.b = inHead({0, -hh * 0.18f, hl * 0.45f + s.snout});
        // Dividing by 0.6 makes that the neutral snout width. A head 0.3 high starts its muzzle
        // with a radius of 0.114, and a snoutWidth of 0.9 widens this to 0.171.
        muzzle.ra = hh * 0.38f * s.snoutWidth / 0.6f;
        muzzle.rb = hh * 0.26f * s.snoutWidth / 0.6f;
        muzzle.bone = kHead;
        muzzle.role = Part::Role::Head;
        muzzle.blend = hh * 0.25f;
        parts.push_back(muzzle);
        // The trunk is a chain of four cones that share their end points and radii, which keeps it
        // free of steps. All of them belong to the head bone, so the trunk swings stiffly with the
        // head.
        if (s.trunk > 0) {
            const float len = s.trunk, r = hh * 0.2f;
            const vec3 pts[5] = {{0, -hh * 0.05f, hl * 0.6f},
                                 {0, -hh * 0.35f, hl * 0.72f + len * 0.1f},
                                 {0, -len * 0.5f, hl * 0.8f + len * 0.08f},
                                 {0, -len * 0.85f, hl * 0.75f},
                                 {0, -len, hl * 0.82f}};
            const float radii[5] = {r, r * 0.85f, r * 0.6f, r * 0.45f, r * 0.35f};
            for (int i = 0; i < 4; ++i) {
                Part t;
                t.a = inHead(pts[i]);
                t.b = inHead(pts[i + 1]);
                t.ra = radii[i];
                t.rb = radii[i + 1];
                t.bone = kHead;
                t.role = Part::Role::Head;
                t.blend = r * 0.3f;
                parts.push_back(t);
            }
        }
        // Legs: a thigh that tapers to the knee or hock, a shank down to the hoof or paw.
        const float lx = s.width * 0.3f, fz = s.length * 0.32f;
        for (int leg = 0; leg < 4; ++leg) {
            const bool front = leg < 2;
            const vec3 top(leg % 2 == 0 ? -lx : lx, l.legTop + s.depth * 0.1f, front ? fz : -fz);
            // The thigh starts 0.1 of the depth above the joint, and the same amount is taken off
            // again here, so the knee lands at the height of the lower leg's bone. Hind knees are
            // set back a little to suggest a hock.
            const vec3 knee = top - vec3(0, l.upper + s.depth * 0.1f, front ? 0.0f : s.leg * 0.6f);
            const vec3 foot(top.x, s.leg * 0.6f, top.z + s.leg * 0.2f);
            // Hind legs get the stronger thigh, and the blend grows with it so that the haunch
            // runs smoothly into the body.
            const float thigh = s.leg * (front ? 1.3f : 1.7f);
            Part up;
            up.a = top + vec3(0, s.depth * 0.1f, 0);
            up.b = knee;
            up.ra = thigh;
            up.rb = s.leg;
            up.bone = kLegFLU + leg * 2;
            up.role = Part::Role::Legs;
            up.blend = thigh * 0.8f;
            parts.push_back(up);
            Part low;
            low.a = knee;
            low.b = foot;
            low.ra = s.leg;
            low.rb = s.leg * 0.8f;
            low.bone = kLegFLU + leg * 2 + 1;
            low.role = Part::Role::Legs;
            low.blend = s.leg * 0.4f;
            parts.push_back(low);
        }
        const vec3 base(0, l.cy + s.depth * 0.25f, -s.length * 0.48f);
        const float len = s.tailLength;
        // A hang of 0 sends the tail straight back by its full length. With 0.9 and a length of
        // 0.5 the tip lies 0.45 below the base and 0.23 behind it.
        const vec3 tip(0, -len * s.tailHang, -len * (0.4f + 0.6f * (1 - s.tailHang)));
        Part tail;
        tail.a = base;
        tail.b = base + tip;
        tail.ra = s.tailThickness;
        tail.rb = s.tailThickness * 0.55f;
        tail.bone = kTail;
        tail.role = Part::Role::Tail;
        tail.blend = s.tailThickness * 1.5f;
        parts.push_back(tail);
        if (s.tailTuft) {
            Part tuft;
            tuft.kind = Part::Kind::Ellipsoid;
            // The tuft's centre is slightly past the tip, so it covers the end of the tail.
            tuft.toLocal = glm::translate(mat4(1.0f), -(base + tip * 1.05f));
            tuft.radii = vec3(s.tailThickness * 1.6f, s.tailThickness * 2.8f, s.tailThickness * 1.6f);
            tuft.bone = kTail;
            tuft.role = Part::Role::Mane;
            tuft.blend = s.tailThickness;
            parts.push_back(tuft);
        }
    }

    // Folds the parts together in list order, each with its own blend width, so reordering them
    // changes the shape where several meet. The list must not be empty, and the first part's blend
    // is not read.
    float field(const vec3& p, float minRadius) const {
        float d = parts[0].distance(p, minRadius);
        for (size_t i = 1; i < parts.size(); ++i)
            d = implicit::smoothUnion(d, parts[i].distance(p, minRadius), parts[i].blend);
        return d;
    }

    Bounds bounds() const {
        // The box starts inside out, so the first part sets both of its corners.
        Bounds box{vec3(1e30f), vec3(-1e30f)};
        for (const Part& p : parts) p.grow(box);
        return box;
    }

    // The skin at a grid of `cell` metres, coloured and weighted from the parts nearest each vertex.
    void skin(float cell) {
        const float minRadius = cell * 0.6f;  // coarse grids keep thin legs and tails
        MeshData body = implicit::mesh([&](const vec3& p) { return field(p, minRadius); }, bounds(), cell);
        // The body's indices count from zero and are shifted by this offset when they are appended
        // at the end.
        const size_t first = m.positions.size();
        const mat4& h = l.headFrame;
        const float hh = s.headHeight, hl = s.headLength, hw = s.headWidth;
        const vec3 noseTip = vec3(h * vec4(0, -hh * 0.14f, hl * 0.45f + s.snout + hh * 0.2f, 1));
        const vec3 eyes[2] = {vec3(h * vec4(-hw * 0.45f, hh * 0.12f, hl * 0.42f, 1)),
                              vec3(h * vec4(hw * 0.45f, hh * 0.12f, hl * 0.42f, 1))};
        std::vector<float> d(parts.size());
        for (size_t v = 0; v < body.positions.size(); ++v) {
            const vec3& p = body.positions[v];
            // This loop fills the distance to each part as well as finding the nearest one; the
            // weights below need both.
            size_t nearest = 0;
            for (size_t i = 0; i < parts.size(); ++i) {
                d[i] = parts[i].distance(p, minRadius);
                if (d[i] < d[nearest]) nearest = i;
            }
            // Weights fade over a few centimetres past the nearest part, so joints bend smoothly.
            float w[kBoneCount] = {};
            // The reach is at least two cells, so a coarse level still gets blended joints. With a
            // depth of 0.6 and a cell of 0.03 it is 0.072. A part 0.036 farther off than the
            // nearest then has x = 0.5 and weighs 0.25 against 1, which is 0.2 of the total if
            // those two are alone.
            const float reach = std::max(cell * 2.0f, s.depth * 0.12f);
            for (size_t i = 0; i < parts.size(); ++i) {
                const float x = 1.0f - (d[i] - d[nearest]) / reach;
                if (x <= 0) continue;
                const float wi = x * x;
                const Part& part = parts[i];
                if (part.bone2 >= 0) {
                    // Across the middle half of the body the weight passes from hips to chest. At
                    // z = 0 both get the same share.
                    const float t = glm::smoothstep(-s.length * 0.25f, s.length * 0.25f, p.z);
                    w[part.bone] += wi * (1 - t);
                    w[part.bone2] += wi * t;
                } else {
                    w[part.bone] += wi;
                }
            }
            glm::u8vec4 bi(0);
            vec4 bw(0);
            // A vertex holds four bones, so the strongest four are picked, each being cleared once
            // taken so that the next round finds another. An unused slot keeps weight 0.
            for (int slot = 0; slot < 4; ++slot) {
                int best = -1;
                for (int b = 0; b < kBoneCount; ++b)
                    if (w[b] > 0 && (best < 0 || w[b] > w[best])) best = b;
                if (best < 0) break;
                bi[slot] = uint8_t(best);
                bw[slot] = w[best];
                w[best] = 0;
            }
            // Dividing by the sum makes the weights add up to 1 again after weaker bones were
            // dropped; otherwise the vertex would shrink towards the origin when skinned.
            const float sum = bw.x + bw.y + bw.z + bw.w;
            bw = sum > 0 ? bw / sum : vec4(1, 0, 0, 0);
            // The nearest part alone decides the colour, so coat, legs, head and mane meet in an
            // edge even where the shape is blended.
            const Part::Role role = parts[nearest].role;
            vec4 c;
            switch (role) {
                case Part::Role::Legs:
                    c = coat(p, glm::mix(s.body, s.legs, glm::smoothstep(l.legTop, l.legTop * 0.5f, p.y)),
                             false, role);
                    // Set after the coat, so stripes and mottling do not show on the hooves. A leg
                    // thickness of 0.07 colours the lowest 0.098 m.
                    if (p.y < s.leg * 1.4f) c = s.hooves;
                    break;
                case Part::Role::Head:
                    c = coat(p, s.head, false, role);
                    // The patch grows with head height and snout width. On a head 0.3 high with
                    // the neutral width it has a radius of 0.06, or 0.096 with a disc.
                    if (glm::distance(p, noseTip) < hh * (s.snoutDisc ? 0.32f : 0.2f) * s.snoutWidth / 0.6f)
                        c = s.nose;
                    break;
                case Part::Role::Mane:
                    c = s.mane * (0.85f + 0.15f * noise::perlin(p.x * 14, p.y * 14 + p.z * 9, seed));
                    break;
                default:
                    c = coat(p, s.body, true, role);
                    break;
            }
            // Eyes are vertex colours and no geometry. They are painted over the coat, and a level
            // whose vertices all miss the small radius shows none.
            for (const vec3& e : eyes)
                if (glm::distance(p, e) < hh * 0.1f) c = vec4(0.03f, 0.03f, 0.03f, 1);
            // Scaling and mixing colours touches alpha as well, so it is set back to opaque before
            // packing.
            c.a = 1;
            m.positions.push_back(p);
            // The normal comes from the meshed field, which is smooth across the joins between
            // parts.
            m.normals.push_back(body.normals[v]);
            m.uvs.push_back(vec2(0));
            m.colours.push_back(packColour(c));
            m.boneIndices.push_back(bi);
            m.boneWeights.push_back(bw);
        }
        for (uint32_t i : body.indices) m.indices.push_back(uint32_t(first) + i);
    }

    // [SECTION] pieces on top of the skin
    void pieces() {
        // The ridge belongs to the neck and the later pieces to the head, so each group remembers
        // its first vertex and is bound once it is complete. Without a ridge the neck's range is
        // empty.
        const size_t neckFirst = m.positions.size();
        if (s.maneSize > 0 && s.maneKind == "ridge") {
            // A stiff ridge along the top of the neck.
            mat4 t =
                glm::translate(mat4(1.0f), (l.neckBase + l.headPos) * 0.5f +
                                               vec3(0, s.neckThickness * 0.75f, -s.neckThickness * 0.3f));
            // The negative angle tips the box's +Z upwards, in line with neckDir.
            t = glm::rotate(t, -glm::radians(s.neckAngle), kRight);
            shapes::box(m, t, vec3(0.05f, s.maneSize, s.neckLength * 1.05f), s.mane);
        }
        bind(neckFirst, kNeck);
        const size_t first = m.positions.size();
        const mat4& h = l.headFrame;
        const float hl = s.headLength, hh = s.headHeight, hw = s.headWidth;
        for (int side = -1; side <= 1; side += 2) {
            if (s.earShape == "flap") {  // elephant: big flat ears against the sides of the head
                mat4 e = glm::rotate(glm::translate(h, vec3(side * hw * 0.55f, 0, hl * 0.05f)),
                                     glm::radians(side * 15.0f), kUp);
                shapes::ellipsoid(m, e, vec3(0.05f, s.ear, s.ear * 0.8f), 12, 8, s.head * 0.9f);
            } else if (s.earShape == "round") {
                shapes::ellipsoid(m, glm::translate(h, vec3(side * hw * 0.38f, hh * 0.5f, hl * 0.05f)),
                                  vec3(s.ear * 0.5f, s.ear * 0.5f, s.ear * 0.2f), 8, 5, s.head * 0.9f);
            } else {
                // A pointed ear is a tube through three points that leans outwards and closes to a
                // tip with radius 0.
                const vec3 base(side * hw * 0.32f, hh * 0.38f, hl * 0.1f);
                shapes::tube(m, h,
                             {base, base + vec3(side * s.ear * 0.3f, s.ear * 0.55f, -s.ear * 0.08f),
                              base + vec3(side * s.ear * 0.35f, s.ear, -s.ear * 0.1f)},
                             {s.ear * 0.22f, s.ear * 0.24f, 0}, 6, s.head * 0.9f);
            }
        }
        // These three draw in the head's frame and do no binding of their own. They must stay
        // ahead of the bind below, which ties them to the head together with the ears.
        if (s.antlerSpan > 0) antlers();
        if (s.tusks > 0) tusks();
        if (s.horn > 0) horns();
        bind(first, kHead);
    }

    void antlers() {
        const float hh = s.headHeight, span = s.antlerSpan, ht = s.antlerHeight;
        // The thickness follows the height with a base of 2 cm: antlers 0.8 high get a beam radius
        // of 0.036 at the root.
        const float r = 0.02f + 0.02f * ht;
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            const std::vector<vec3> beam = {{sx * s.headWidth * 0.22f, hh * 0.42f, s.headLength * 0.15f},
                                            {sx * span * 0.28f, hh * 0.45f + ht * 0.35f, -ht * 0.12f},
                                            {sx * span * 0.5f, hh * 0.45f + ht * 0.72f, -ht * 0.1f},
                                            {sx * span * 0.42f, hh * 0.45f + ht, ht * 0.08f}};
            shapes::tube(m, l.headFrame, beam, {r, r * 0.8f, r * 0.55f, 0.0f}, 6, s.feature);
            for (int t = 0; t < s.antlerTines; ++t) {
                // Tines rise forward and up from along the beam.
                const float f = 0.2f + 0.75f * static_cast<float>(t) / std::max(1, s.antlerTines);
                // The beam has three segments, so f * 3 gives the segment and the place within it.
                // Three tines have f = 0.2, 0.45 and 0.7, which is 0.6 along segment 0, 0.35 along
                // segment 1 and 0.1 along segment 2. The limit of 2 keeps seg + 1 inside the beam.
                const int seg = std::min(2, static_cast<int>(f * 3));
                const vec3 at = glm::mix(beam[seg], beam[seg + 1], f * 3 - static_cast<float>(seg));
                shapes::tube(m, l.headFrame, {at, at + vec3(sx * 0.02f, ht * 0.22f, ht * 0.16f)},
                             {r * 0.55f, 0.0f}, 5, s.feature);
            }
        }
    }

    void tusks() {
        const float hh = s.headHeight, hl = s.headLength, len = s.tusks, r = len * 0.09f;
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            // The base lies inside the muzzle, so the open end of the tusk is covered. From there
            // it drops first and then bends forwards and up.
            const vec3 base(sx * s.headWidth * 0.22f, -hh * 0.28f, hl * 0.55f);
            shapes::tube(m, l.headFrame,
                         {base, base + vec3(sx * 0.03f, -len * 0.45f, len * 0.5f),
                          base + vec3(sx * 0.08f, -len * 0.25f, len * 0.95f)},
                         {r, r * 0.7f, 0.0f}, 6, s.feature);
        }
    }

    void horns() {
        const float hh = s.headHeight, hl = s.headLength, len = s.horn;
        if (s.hornKind == "nose") {
            // Two horns on the snout, the front one longer, curving back a little.
            const vec3 front(0, hh * 0.15f, hl * 0.45f + s.snout * 0.75f),
                rear(0, hh * 0.3f, hl * 0.45f + s.snout * 0.15f);
            shapes::tube(m, l.headFrame,
                         {front, front + vec3(0, len * 0.7f, len * 0.15f), front + vec3(0, len, -len * 0.1f)},
                         {len * 0.28f, len * 0.15f, 0.0f}, 8, s.feature);
            shapes::tube(m, l.headFrame, {rear, rear + vec3(0, len * 0.45f, -len * 0.05f)},
                         {len * 0.18f, 0.0f}, 8, s.feature);
        } else {
            for (int side = -1; side <= 1; side += 2) {
                const float sx = static_cast<float>(side);
                const vec3 base(sx * s.headWidth * 0.35f, hh * 0.4f, hl * 0.1f);
                shapes::tube(m, l.headFrame,
                             {base, base + vec3(sx * len * 0.55f, len * 0.15f, 0),
                              base + vec3(sx * len * 0.8f, len * 0.65f, len * 0.1f)},
                             {len * 0.14f, len * 0.09f, 0.0f}, 7, s.feature);
            }
        }
    }
};

// [SECTION] hit zones

std::vector<HitZone> hitZones(const Species& s) {
    using Sh = HitZone::Shape;
    // Zones are given relative to their bone. The head bone has no rotation at rest and the pitch
    // lives in the layout's head frame, so it has to be applied again here to place the zones on
    // the tilted skull.
    const mat4 pitch = glm::rotate(mat4(1.0f), glm::radians(s.headPitch), kRight);
    const vec3 skull = vec3(pitch * vec4(0, 0, s.headLength * 0.3f, 1));
    // For a head 0.3 high, 0.2 wide and 0.4 long the radius is 0.15 + 0.04 = 0.19.
    const float headR = std::max(s.headHeight, s.headWidth) * 0.5f + s.headLength * 0.1f;
    // A sphere carries its radius in x and leaves the other two at 0. The body box needs no offset
    // because the spine bone sits at the torso's centre.
    return {
        {"Body", kSpine, Sh::Box, vec3(0), vec3(s.width, s.depth, s.length) * 0.95f},
        {"Head", kHead, Sh::Sphere, skull + vec3(pitch * vec4(0, 0, s.snout * 0.3f, 0)), vec3(headR, 0, 0)},
        {"Brain", kHead, Sh::Sphere,
         skull + vec3(pitch * vec4(0, s.headHeight * 0.12f, -s.headLength * 0.05f, 0)),
         vec3(s.headHeight * 0.3f, 0, 0)},  // the kill zone of the skull, a fair mark at 100 m
        {"Heart", kChest, Sh::Sphere, vec3(0, -s.depth * 0.18f, s.length * 0.02f),
         vec3(s.depth * 0.13f, 0, 0)},
        {"Lungs", kChest, Sh::Box, vec3(0, s.depth * 0.08f, -s.length * 0.1f),
         vec3(s.width * 0.6f, s.depth * 0.4f, s.length * 0.3f)},
    };
}

// [SECTION] clips

quat pitchYawRoll(float pitch, float yaw = 0, float roll = 0) {
    // The angles are degrees, as in all the clips below. A positive pitch lowers the head and
    // moves a foot backwards.
    return quatFromEuler(vec3(pitch, yaw, roll));
}

// Makes the clips by sampling functions of time into key tracks. It holds references, so species,
// layout and skeleton must outlive it.
struct ClipMaker {
    const Species& s;
    const Layout& l;
    const Skeleton& k;

    // Tracks find their bones by path, so bone names and parents in the skeleton are part of what
    // a clip depends on.
    std::string path(int bone) const { return k.path(bone); }
    // `f` takes the time in seconds and returns the rotation of the bone at that moment.
    KeyTrack rot(int bone, float len, int keys, auto f) const {
        return sampleTrack(path(bone), KeyTrack::Property::Rotation, len, keys,
                           [&](float t) { return rotationKey(f(t)); });
    }
    KeyTrack pos(int bone, float len, int keys, auto f) const {
        return sampleTrack(path(bone), KeyTrack::Property::Position, len, keys,
                           [&](float t) { return positionKey(f(t)); });
    }

    // Four legs swinging with the given phase offsets (fractions of the cycle), as in a walk or run.
    Clip gait(const char* name, float period, const float phase[4], float swing, float knee, float bob,
              float spine) const {
        // All tracks share one period and are built from sines of whole cycles, so the last key
        // matches the first and the loop has no jump.
        Clip c{name, period, true, {}};
        const int keys = 17;
        for (int leg = 0; leg < 4; ++leg) {
            const bool front = leg < 2;
            // A larger phase puts a leg further ahead in the same cycle.
            const float ph = phase[leg];
            c.tracks.push_back(rot(kLegFLU + leg * 2, period, keys, [=](float t) {
                return pitchYawRoll(-swing * std::sin(kTwoPi * (t / period + ph)));
            }));
            // The lower leg folds while the leg swings forward: back for front knees, forward for hocks.
            c.tracks.push_back(rot(kLegFLU + leg * 2 + 1, period, keys, [=](float t) {
                // The cosine is positive just while the upper leg's angle is falling, which is
                // when the foot travels forwards. At phase 0 the thigh passes through the middle
                // with the knee fully folded; at 0.25 it is fully forward and the lower leg is
                // straight, ready to carry weight.
                const float lift = std::max(0.0f, std::cos(kTwoPi * (t / period + ph)));
                return pitchYawRoll((front ? knee : -knee) * lift);
            }));
        }
        const vec3 hips = k.bones[kRoot].position;
        // The absolute value makes the body rise twice per cycle. The root's rest position is
        // added because the track gives the whole position and not an offset.
        c.tracks.push_back(pos(kRoot, period, keys, [=](float t) {
            return hips + vec3(0, bob * std::abs(std::sin(kTwoPi * t / period)), 0);
        }));
        c.tracks.push_back(rot(kChest, period, keys,
                               [=](float t) { return pitchYawRoll(spine * std::sin(kTwoPi * t / period)); }));
        // The neck hangs from the chest, so it turns against it to keep the head calm. With a
        // spine of 2 the chest pitches by 2 degrees and the neck by -1.6, leaving 0.4.
        c.tracks.push_back(rot(kNeck, period, keys, [=](float t) {
            return pitchYawRoll(-spine * 0.8f * std::sin(kTwoPi * t / period));
        }));
        return c;
    }

    std::vector<Clip> all() const {
        std::vector<Clip> clips;
        // Idle: breathing, a slow look around, a flick of the tail.
        {
            // Neck, chest and tail complete one, four and two cycles in the 4 seconds, so the loop
            // closes for each.
            Clip c{"idle", 4.0f, true, {}};
            c.tracks.push_back(rot(kNeck, 4.0f, 17, [](float t) {
                return pitchYawRoll(3 * std::sin(kTwoPi * t / 4), 18 * std::sin(kTwoPi * t / 4));
            }));
            c.tracks.push_back(
                rot(kChest, 4.0f, 17, [](float t) { return pitchYawRoll(1.2f * std::sin(kTwoPi * t)); }));
            c.tracks.push_back(rot(
                kTail, 4.0f, 17, [](float t) { return pitchYawRoll(0, 0, 20 * std::sin(kTwoPi * t / 2)); }));
            clips.push_back(std::move(c));
        }
        const float legLen = l.legTop;
        const float walkPhase[4] = {0.25f, 0.75f, 0.0f, 0.5f};  // lateral sequence: LH, LF, RH, RF
        // The period grows with the square root of the leg length, as for a pendulum, so large
        // animals step more slowly. Legs of 0.64 m walk in a cycle of 0.88 s and gallop in 0.48 s.
        // The animal's speeds play no part here.
        clips.push_back(gait("walk", 1.1f * std::sqrt(legLen), walkPhase, 20, 35, 0.02f * legLen, 2));
        const float runPhase[4] = {0.0f, 0.12f, 0.5f, 0.62f};  // a gallop: fronts together, hinds together
        clips.push_back(gait("run", 0.6f * std::sqrt(legLen), runPhase, 38, 60, 0.08f * legLen, 6));
        // Graze: head down to the grass and chewing.
        {
            // Pitching by the neck's own angle brings it level and the further 35 degrees take it
            // below that, so any neck angle ends at the same slope.
            const float down = s.neckAngle + 35;
            Clip c{"graze", 3.0f, true, {}};
            c.tracks.push_back(rot(kNeck, 3.0f, 13, [=](float t) {
                return pitchYawRoll(down + 3 * std::sin(kTwoPi * t / 3), 6 * std::sin(kTwoPi * t / 3));
            }));
            c.tracks.push_back(rot(
                kHead, 3.0f, 13, [](float t) { return pitchYawRoll(15 + 6 * std::sin(kTwoPi * t * 1.5f)); }));
            clips.push_back(std::move(c));
        }
        // Attack: a lunge with the head dipped and tossed; predators reach with their fore legs.
        {
            const float len = 1.2f;
            Clip c{"attack", len, false, {}};
            // Half a sine wave: 0 at the start, 1 in the middle and 0 at the end. The lunge goes
            // out by half a body length and comes back, so the clip ends where it began.
            auto env = [len](float t) { return std::sin(kPi * std::clamp(t / len, 0.0f, 1.0f)); };
            const float lunge = s.length * 0.5f;
            c.tracks.push_back(pos(kRoot, len, 13,
                                   [=](float t) { return vec3(0, 0.05f * lunge * env(t), lunge * env(t)); }));
            c.tracks.push_back(rot(kChest, len, 13, [=, this](float t) {
                return pitchYawRoll(s.dangerous ? -15 * env(t) : 8 * env(t));
            }));
            c.tracks.push_back(
                rot(kNeck, len, 13, [=](float t) { return pitchYawRoll(30 * std::sin(kTwoPi * t / len)); }));
            // The first two legs are the front pair, and the negative pitch sends them forwards.
            for (int leg = 0; leg < 2; ++leg)
                c.tracks.push_back(
                    rot(kLegFLU + leg * 2, len, 13, [=](float t) { return pitchYawRoll(-35 * env(t)); }));
            clips.push_back(std::move(c));
        }
        // Death: the legs give, the body rolls onto its side and comes to rest on the ground.
        {
            const float len = 1.5f;
            Clip c{"death", len, false, {}};
            // Eases in and out and stays at 1 from the end of the clip, so the animal comes to
            // rest without a jolt.
            auto ease = [len](float t) {
                const float x = std::clamp(t / len, 0.0f, 1.0f);
                return x * x * (3 - 2 * x);
            };
            // The root lies on the ground in the body's middle plane. Once rolled by 90 degrees,
            // half the body would be under the ground, so the root is raised by half the width:
            // 0.3 for a body 0.6 wide.
            const float rest = s.width * 0.5f;
            c.tracks.push_back(
                rot(kRoot, len, 13, [=](float t) { return pitchYawRoll(0, 0, 90 * ease(t)); }));
            // The sine term lets the body sink in the middle of the fall and is zero at both ends,
            // so it leaves the resting height alone.
            c.tracks.push_back(pos(kRoot, len, 13, [=, this](float t) {
                return vec3(-l.cy * 0.3f * ease(t), rest * ease(t) - 0.2f * l.cy * std::sin(kPi * ease(t)),
                            0);
            }));
            c.tracks.push_back(rot(kNeck, len, 13, [=](float t) { return pitchYawRoll(25 * ease(t)); }));
            for (int leg = 0; leg < 4; ++leg)
                c.tracks.push_back(rot(kLegFLU + leg * 2, len, 13, [=](float t) {
                    return pitchYawRoll((leg < 2 ? -20.0f : 20.0f) * ease(t));
                }));
            clips.push_back(std::move(c));
        }
        return clips;
    }
};

}  // namespace

// `levels` is either empty, in which case the meshes are built here, or holds one finished mesh
// per level of detail, which is moved into the model. Level 0 becomes the main mesh and the rest
// go to `lods` in order.
AnimalModel generateQuadruped(const Params& params, uint64_t seed, std::vector<MeshData> levels) {
    const Species s = readSpecies(params);
    const Layout l = layout(s);
    AnimalModel a;
    a.species = s.name;
    a.skeleton = skeleton(s, l);
    // Levels of detail: the grid's cell doubles each level, about a quarter of the triangles.
    const float size = std::max(s.length + s.neckLength + s.headLength, s.shoulder + s.antlerHeight);
    WS_ASSERT(levels.empty() || levels.size() == size_t(kAnimalLevels), "pass every level of detail or none");
    for (int lod = 0; lod < kAnimalLevels; ++lod) {
        if (!levels.empty()) {
            (lod == 0 ? a.mesh : a.lods.emplace_back()) =
                std::make_shared<Mesh>(std::move(levels[size_t(lod)]), true);
            continue;
        }
        // The levels share one seed, so mottling and stripes stay in place when the detail
        // changes.
        MeshBuilder b{s, l, {}, static_cast<uint32_t>(noise::mix(seed, 0x5eC1E5)), {}};
        b.bodyParts();
        // An animal 3.6 m in size gets cells of 0.04, 0.08, 0.16 and so on, doubling with the
        // level.
        const float cell = size / 90.0f * float(1 << lod);
        // The skin's grid follows the animal's size; parts far larger than the body (a tail of 20 m
        // on a fox) would make it huge.
        if (const Bounds box = b.bounds(); !(implicit::samples(box, cell) <= implicit::kMaxSamples)) {
            // The condition above is written as a negated comparison so that a sample count that
            // is not a number ends up here too. It runs before skin(), ahead of the costly
            // meshing.
            const vec3 span = box.size();
            char what[240];
            std::snprintf(what, sizeof what,
                          "parts within a few times the animal's size of %.2f m (they span %.1f x %.1f x "
                          "%.1f m: a neck, head, tail, leg or feature far larger than the body)",
                          size, span.x, span.y, span.z);
            params.context().fail(what);
        }
        b.skin(cell);
        b.pieces();
        // The pieces get their own normals; the skin keeps the field's.
        const size_t skinEnd = b.m.normals.size();
        MeshData& m = b.m;
        if (m.normals.size() != m.positions.size()) {
            // All positions are copied so that the indices stay valid, but only triangles of the
            // pieces are taken over. Testing one corner is enough, as no triangle joins the skin
            // to a piece.
            MeshData piecesOnly;
            piecesOnly.positions = m.positions;
            piecesOnly.indices.clear();
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
                if (m.indices[t] >= skinEnd)
                    piecesOnly.indices.insert(piecesOnly.indices.end(),
                                              {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
            piecesOnly.computeNormals();
            m.normals.resize(m.positions.size());
            // Copying starts at skinEnd, because the skin's vertices have no triangles in
            // piecesOnly and their field normals must survive.
            for (size_t v = skinEnd; v < m.positions.size(); ++v) m.normals[v] = piecesOnly.normals[v];
        }
        // Fills up missing texture coordinates so that this array is as long as the positions.
        if (m.uvs.size() != m.positions.size()) m.uvs.resize(m.positions.size(), vec2(0));
        (lod == 0 ? a.mesh : a.lods.emplace_back()) = std::make_shared<Mesh>(std::move(m), true);
    }
    a.zones = hitZones(s);
    // The skeleton must be in place by now, as the clips take their bone paths from it.
    a.clips = ClipMaker{s, l, a.skeleton}.all();
    const Bounds bounds = a.mesh->bounds;
    a.shoulderHeight = s.shoulder;
    // The length is measured on the most detailed mesh, so it includes head and tail and is not
    // the bodyLength parameter.
    a.length = bounds.size().z;
    a.walkSpeed = s.walkSpeed;
    a.runSpeed = s.runSpeed;
    a.dangerous = s.dangerous;
    return a;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& speciesNames() {
    static const std::vector<std::string> names = {"stag", "bear",       "deer",  "elephant", "boar", "hippo",
                                                   "lion", "rhinoceros", "zebra", "wolf",     "pig",  "fox"};
    return names;
}

}  // namespace ws
