/*
 * Turns a rifle's parameter object into four part meshes, two clips and the points used for firing
 * and aiming, and builds cartridge meshes from a calibre and a length. The parameters are read
 * once into a plain design, which the mesh builders then only read. The body is modelled in the
 * rifle's root space, while the bolt, scope and magazine are modelled around their own origins and
 * placed by rest positions chosen in generateRifle. The clips are keyed from those same rest
 * positions, so a part and its tracks have to move together. Mounts, muzzle and magazine seat also
 * rely on the fixed receiver dimensions, repeated as numbers in several places.
 */
#include "platform/content/rifle.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/shapes.h"

namespace ws {

namespace {

mat4 at(const vec3& p) {
    return glm::translate(mat4(1.0f), p);
}
// Tubes placed with this give their distance along the rifle as y, and a point's local +Z ends up
// facing down.
mat4 along(const vec3& p) {
    return glm::rotate(at(p), glm::radians(90.0f), kRight);
}  // +Y of a shape onto +Z

// The fields have no defaults of their own, so readRifle must set each one; a field added here and
// not read there would hold garbage. Sizes are in metres, and taper is a fraction of the barrel
// radius.
struct RifleDesign {
    std::string name;
    bool semi;
    float barrelLength, barrelRadius, taper;
    bool brake;
    std::string stock;
    float stockLength, drop;
    float scopeLength, tube, objective, ocular;
    std::string magazine;
    float magazineSize;
    vec4 wood, metal, scope, accent;
    float pitch, length;
};

RifleDesign readRifle(const Params& p) {
    RifleDesign s;
    s.name = p.need<std::string>("name");
    const std::string action = p.need<std::string>("action");
    // The flag below only tests for "semi", so without this check a misspelt action would count as
    // bolt.
    if (action != "bolt" && action != "semi") p.fail("action", "\"bolt\" or \"semi\"");
    s.semi = action == "semi";
    const Params b = p.at("barrel");
    s.barrelLength = b.need<float>("length", 0.05f, 3.0f);
    s.barrelRadius = b.get("radius", 0.011f);
    s.taper = b.get("taper", 0.8f);
    s.brake = b.get("muzzleBrake", false);
    const Params st = p.at("stock");
    s.stock = st.need<std::string>("kind");
    // The body builder's last branch takes whatever is not named before it as a skeleton stock, so
    // a new kind needs adding both here and there.
    if (s.stock != "classic" && s.stock != "thumbhole" && s.stock != "skeleton" && s.stock != "synthetic")
        st.fail("kind", "a stock kind: classic, thumbhole, skeleton or synthetic");
    s.stockLength = st.get("length", 0.36f);
    s.drop = st.get("drop", 0.05f);
    const Params sc = p.at("scope");
    s.scopeLength = sc.get("length", 0.33f);
    s.tube = sc.get("tube", 0.0127f);
    s.objective = sc.get("objective", 0.025f);
    s.ocular = sc.get("ocular", 0.021f);
    const Params m = p.at("magazine", true);
    // With no kind given, the action decides: a semi-automatic gets a box, a bolt action an
    // internal magazine. The size matters only to the box.
    s.magazine = m.get("kind", std::string(s.semi ? "box" : "internal"));
    if (s.magazine != "box" && s.magazine != "internal") m.fail("kind", "\"box\" or \"internal\"");
    s.magazineSize = m.get("size", 0.09f);
    const Params c = p.at("colours");
    // Required for each rifle, though only classic and thumbhole stocks are painted with it;
    // synthetic and skeleton furniture takes the accent colour.
    s.wood = c.need<Colour>("stock").rgba();
    s.metal = c.get("metal", Colour(0.16f, 0.16f, 0.17f)).rgba();
    s.scope = c.get("scope", Colour(0.08f, 0.08f, 0.09f)).rgba();
    s.accent = c.get("accent", Colour(0.3f, 0.3f, 0.32f)).rgba();
    const Params snd = p.at("sound", true);
    s.pitch = snd.get("pitch", 1.0f, 0.05f, 20.0f);
    s.length = snd.get("length", 1.2f, 0.01f, 10.0f);
    return s;
}

// The top is half the receiver's 0.044 height, as the box is centred on y = 0.
constexpr float kReceiverLength = 0.22f, kReceiverTop = 0.022f;

MeshData body(const RifleDesign& s) {
    MeshData m;
    // Receiver and barrel.
    shapes::box(m, at({0, 0, kReceiverLength / 2 - 0.06f}), {0.034f, 0.044f, kReceiverLength}, s.metal);
    // The receiver's front face: its box runs from z = -0.06 to 0.16, leaving the trigger at the
    // origin.
    const float z0 = kReceiverLength - 0.06f;
    // Thicker at the receiver than the nominal radius: the defaults go from 0.01375 down to
    // 0.0088.
    shapes::cylinder(m, along({0, 0.004f, z0}), s.barrelRadius * 1.25f, s.barrelRadius * s.taper,
                     s.barrelLength, 10, s.metal);
    const float muzzle = z0 + s.barrelLength;
    if (s.brake) {
        // Starts 5 mm behind the barrel's end so the two overlap, and finishes 0.065 past it.
        // generateRifle adds that same 0.065 to the shot's starting point, so change both
        // together.
        shapes::cylinder(m, along({0, 0.004f, muzzle - 0.005f}), s.barrelRadius * 1.5f, s.barrelRadius * 1.5f,
                         0.07f, 10, s.accent);
        for (int side = -1; side <= 1; side += 2)  // the ports show as dark slots
            shapes::box(m, at({side * s.barrelRadius * 1.45f, 0.004f, muzzle + 0.03f}),
                        {0.004f, s.barrelRadius * 1.4f, 0.035f}, vec4(0.02f, 0.02f, 0.02f, 1));
    }
    // Trigger and guard.
    shapes::box(m, at({0, -0.035f, 0.0f}), {0.006f, 0.025f, 0.008f}, s.metal);
    shapes::box(m, at({0, -0.052f, 0.0f}), {0.01f, 0.005f, 0.07f}, s.metal);
    // Stock: forend under the barrel, then the wrist or grip, then the butt.
    const vec4 furniture = s.stock == "synthetic" || s.stock == "skeleton" ? s.accent : s.wood;
    if (s.semi) {
        shapes::box(m, at({0, -0.005f, z0 + 0.16f}), {0.05f, 0.05f, 0.3f}, furniture);   // handguard
        shapes::cylinder(m, along({0, 0.022f, z0}), 0.005f, 0.005f, 0.24f, 6, s.metal);  // gas tube
    } else {
        // The forend's length is fixed and does not follow the barrel: it covers z = 0.12 to 0.44,
        // so a barrel needs more than 0.28 to show beyond it.
        shapes::box(m, at({0, -0.018f, z0 + 0.12f}), {0.044f, 0.036f, 0.32f}, furniture);
    }
    const float back = -0.06f;
    // A positive angle swings the lower end backwards, and a larger drop lowers the whole grip.
    mat4 grip = glm::rotate(at({0, -0.045f - s.drop * 0.3f, back - 0.02f}),
                            glm::radians(s.semi ? 20.0f : 35.0f), kRight);
    shapes::box(m, grip, {0.032f, s.semi ? 0.1f : 0.07f, 0.045f}, furniture);
    const float butt = back - s.stockLength;
    if (s.stock == "classic" || s.stock == "synthetic") {
        // A solid butt deepening from the wrist to the shoulder.
        shapes::tube(m, mat4(1.0f),
                     {{0, -0.015f, back},
                      {0, -0.035f - s.drop * 0.5f, back - s.stockLength * 0.5f},
                      {0, -0.05f - s.drop, butt}},
                     {0.022f, 0.04f, 0.058f}, 10, furniture);
        shapes::box(m, at({0, -0.05f - s.drop, butt - 0.006f}), {0.036f, 0.12f, 0.014f},
                    s.stock == "synthetic" ? vec4(0.05f, 0.05f, 0.05f, 1) : s.metal * 2.0f);
    } else if (s.stock == "thumbhole") {
        // Upper comb and lower bar with the hole between, joined at the butt plate.
        shapes::box(m, at({0, 0.0f - s.drop * 0.4f, back - s.stockLength * 0.5f}),
                    {0.034f, 0.03f, s.stockLength}, furniture);
        // Shortened to 0.9 of the stock so it leaves a gap behind the wrist but still ends at the
        // butt. With a drop of 0.05 the comb's underside is at -0.035 and this bar's top at
        // -0.115, which makes the hole 8 cm high.
        shapes::box(m, at({0, -0.1f - s.drop * 0.6f, back - s.stockLength * 0.55f}),
                    {0.032f, 0.03f, s.stockLength * 0.9f}, furniture);
        shapes::box(m, at({0, -0.05f - s.drop * 0.5f, butt + 0.02f}), {0.036f, 0.15f, 0.05f}, furniture);
    } else {
        // Skeleton: a tube and a strut to a narrow butt pad.
        shapes::cylinder(m, along({0, 0.0f, butt}), 0.013f, 0.013f, -butt, 8, s.metal);
        // The negative angle lowers the strut's rear end, opposite to the grip's tilt.
        mat4 strut = glm::rotate(at({0, -0.06f - s.drop * 0.5f, back - s.stockLength * 0.55f}),
                                 glm::radians(-15.0f), kRight);
        shapes::box(m, strut, {0.012f, 0.012f, s.stockLength * 0.9f}, s.metal);
        shapes::box(m, at({0, -0.04f - s.drop * 0.5f, butt}), {0.03f, 0.13f, 0.02f},
                    vec4(0.05f, 0.05f, 0.05f, 1));
    }
    // Scope mounts: two rings on bases.
    for (float z : {0.0f, 0.13f}) {
        // Each block spans y = 0.022 to 0.042, and generateRifle puts the scope's axis one tube
        // radius above that, so the tube rests on them.
        shapes::box(m, at({0, kReceiverTop + 0.01f, z}), {0.02f, 0.02f, 0.02f}, s.metal);
    }
    return m;
}

MeshData scope(const RifleDesign& s) {
    MeshData m;
    // Along +Z from the ocular (eye) end to the objective, with bells and a turret block.
    const float L = s.scopeLength, t = s.tube, eye = s.ocular, obj = s.objective;
    // The bells take fixed lengths off each end and the plain tube gets what remains. The rings
    // stay in order only while L is above 0.2; at the default 0.33 they lie at 0, 0.06, 0.09,
    // 0.22, 0.29 and 0.33.
    shapes::tube(m, along(vec3(0)),
                 {{0, 0, 0}, {0, 0.06f, 0}, {0, 0.09f, 0}, {0, L - 0.11f, 0}, {0, L - 0.04f, 0}, {0, L, 0}},
                 {eye, eye, t, t, obj, obj}, 14, s.scope);
    shapes::box(m, at({0, t + 0.008f, L * 0.42f}), {0.02f, 0.016f, 0.02f}, s.scope);
    shapes::box(m, at({t + 0.008f, 0, L * 0.42f}), {0.016f, 0.02f, 0.02f}, s.scope);
    // The lenses, dark glass just inside the ends.
    shapes::cylinder(m, along({0, 0, L - 0.002f}), obj * 0.92f, obj * 0.92f, 0.001f, 14,
                     vec4(0.1f, 0.14f, 0.2f, 1));
    shapes::cylinder(m, along({0, 0, 0.001f}), eye * 0.9f, eye * 0.9f, 0.001f, 14,
                     vec4(0.1f, 0.14f, 0.2f, 1));
    return m;
}

MeshData bolt(const RifleDesign& s) {
    MeshData m;
    if (s.semi) {  // charging handle
        shapes::box(m, at({0.012f, 0, 0}), {0.024f, 0.01f, 0.015f}, s.metal);
    } else {
        // Centred on the part's origin, so at rest it covers z = 0 to 0.12 of the rifle.
        shapes::cylinder(m, along({0, 0, -0.06f}), 0.009f, 0.009f, 0.12f, 8, s.metal * 1.4f);
        shapes::tube(m, mat4(1.0f), {{0, 0, -0.04f}, {0.035f, -0.01f, -0.045f}, {0.05f, -0.025f, -0.05f}},
                     {0.004f, 0.004f, 0.004f}, 6, s.metal * 1.4f);
        shapes::ellipsoid(m, at({0.052f, -0.028f, -0.05f}), vec3(0.009f), 8, 6, s.metal * 1.4f);
    }
    return m;
}

MeshData magazine(const RifleDesign& s) {
    MeshData m;
    if (s.magazine == "box") {
        // The origin is at the magazine's top, where it meets the receiver, so a longer box grows
        // downwards without a new rest position.
        mat4 t = glm::rotate(at({0, -s.magazineSize / 2, 0}), glm::radians(8.0f), kRight);
        shapes::box(m, t, {0.026f, s.magazineSize, 0.06f}, s.metal);
    } else {
        shapes::box(m, at({0, -0.004f, 0}), {0.03f, 0.008f, 0.075f}, s.metal);  // floorplate
    }
    return m;
}

// Tracks find their parts by name, so "Bolt" and "Magazine" must match the names generateRifle
// gives. Keys hold whole positions under the root, not offsets from rest.
std::vector<Clip> clips(const RifleDesign& s, const vec3& boltRest, const vec3& magRest) {
    std::vector<Clip> out;
    using P = KeyTrack::Property;
    if (s.semi) {
        // Charging handle snapped back and released.
        out.push_back(
            {"bolt",
             0.25f,
             false,
             {{"Bolt",
               P::Position,
               {0, 0.08f, 0.25f},
               {positionKey(boltRest), positionKey(boltRest - vec3(0, 0, 0.07f)), positionKey(boltRest)}}}});
    } else {
        // Lift, draw back, push home, turn down.
        const quat down{1, 0, 0, 0}, up = quatFromEuler({0, 0, -65});
        const vec3 backPos = boltRest - vec3(0, 0, 0.09f);
        // The two tracks share their timing: the bolt does not slide until its turn ends at 0.15,
        // is fully back at 0.35, and starts turning down only once home at 0.55. Moving one key
        // means checking the other track.
        out.push_back({"bolt",
                       0.8f,
                       false,
                       {{"Bolt",
                         P::Rotation,
                         {0, 0.15f, 0.55f, 0.7f},
                         {rotationKey(down), rotationKey(up), rotationKey(up), rotationKey(down)}},
                        {"Bolt",
                         P::Position,
                         {0, 0.15f, 0.35f, 0.55f, 0.8f},
                         {positionKey(boltRest), positionKey(boltRest), positionKey(backPos),
                          positionKey(boltRest), positionKey(boltRest)}}}});
    }
    // Reload: the magazine drops away and a fresh one goes home.
    const vec3 low = magRest - vec3(0, 0.18f, 0.02f);
    // The same part leaves and returns; it stays low from 0.3 to 0.7, is seated at 1.2 and rests
    // until the end.
    out.push_back({"reload",
                   1.6f,
                   false,
                   {{"Magazine",
                     P::Position,
                     {0, 0.3f, 0.7f, 1.2f, 1.6f},
                     {positionKey(magRest), positionKey(low), positionKey(low), positionKey(magRest),
                      positionKey(magRest)}}}});
    return out;
}

}  // namespace

RifleModel generateRifle(const Params& p, uint64_t /*seed*/) {
    const RifleDesign s = readRifle(p);
    RifleModel r;
    r.name = s.name;
    r.semiAuto = s.semi;
    // The semi-automatic handle sits at x = 0.017, half the receiver's width, so it sticks out
    // from the side face.
    const vec3 boltRest = s.semi ? vec3(0.017f, 0.01f, 0.02f) : vec3(0.012f, 0.008f, 0.06f);
    const vec3 magRest(0, -0.022f, 0.06f);
    // Centred lengthwise on 0.065, midway between the mounts, whatever the scope's length.
    const vec3 scopeAt(0, kReceiverTop + 0.02f + s.tube, 0.065f - s.scopeLength * 0.5f);
    r.parts.push_back({"Body", vec3(0), body(s)});
    r.parts.push_back({"Bolt", boltRest, bolt(s)});
    r.parts.push_back({"Scope", scopeAt, scope(s)});
    r.parts.push_back({"Magazine", magRest, magazine(s)});
    // The builders leave normals out, so this has to run after the parts are complete.
    for (RiflePart& part : r.parts) part.mesh.computeNormals();
    // Lies on the barrel's axis: a 0.6 barrel gives z = 0.76, or 0.825 with a brake.
    r.muzzle = vec3(0, 0.004f, kReceiverLength - 0.06f + s.barrelLength + (s.brake ? 0.065f : 0.0f));
    r.eyePoint = scopeAt - vec3(0, 0, 0.08f);
    r.clips = clips(s, boltRest, magRest);
    r.shotPitch = s.pitch;
    r.shotLength = s.length;
    return r;
}

CartridgeModel generateCartridge(float calibre, float length) {
    CartridgeModel c;
    // The two shares add up to more than the length because 0.3 of the bullet is hidden in the
    // neck: 0.7 + 0.7 * 0.42 = 0.994, so the default 0.071 cartridge comes out about 0.0706 long.
    const float r = calibre / 2, caseLength = length * 0.7f, bullet = length * 0.42f;
    const vec4 brass{0.78f, 0.6f, 0.26f, 1}, copper{0.72f, 0.4f, 0.24f, 1};
    auto casing = [&](MeshData& m) {
        // Rim, body, shoulder and neck.
        shapes::tube(m, along(vec3(0)),
                     {{0, 0, 0},
                      {0, 0.002f, 0},
                      {0, 0.003f, 0},
                      {0, caseLength * 0.78f, 0},
                      {0, caseLength * 0.86f, 0},
                      {0, caseLength, 0}},
                     {r * 1.55f, r * 1.55f, r * 1.45f, r * 1.5f, r * 1.1f, r * 1.1f}, 12, brass);
        m.computeNormals();
    };
    casing(c.casing);
    casing(c.spentCase);
    // The tip: an ogive seated in the neck.
    std::vector<vec3> pts;
    std::vector<float> radii;
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6;
        pts.push_back({0, caseLength - bullet * 0.3f + bullet * t, 0});
        // The first two rings are the straight seated part; from t = 0.3 the radius follows a
        // quarter ellipse to the point. The clamp keeps rounding at t = 1 from giving the square
        // root of a negative number, and the last ring drops the 0.05 extra so the tip closes at
        // zero. The widest ring, about 1.05 r, stays inside the 1.1 r neck.
        radii.push_back(i < 2 ? r
                              : r * std::sqrt(std::max(0.0f, 1 - std::pow((t - 0.3f) / 0.7f, 2.0f))) +
                                    (i == 6 ? 0.0f : r * 0.05f));
    }
    shapes::tube(c.tip, along(vec3(0)), pts, radii, 12, copper);
    c.tip.computeNormals();
    return c;
}

}  // namespace ws
