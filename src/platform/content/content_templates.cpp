#include "platform/content/content_templates.h"

#include <cctype>
#include <cmath>

#include "platform/anim/anim_clip.h"
#include "platform/content/content_library.h"
#include "platform/content/environments.h"
#include "platform/scene/template.h"

namespace ws {

// [SECTION] node helpers
// [SECTION] clips
// [SECTION] quadruped
// [SECTION] rifle
// [SECTION] effects
// [SECTION] ground
// [SECTION] sites

namespace {

// [SECTION] node helpers

Json vec(const vec3& v) {
    // Millimetres are plenty for placement and keep the trees small and readable.
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

Json node(const std::string& name, const vec3& position = vec3(0)) {
    Json n = {{"name", name}};
    if (position != vec3(0)) n["position"] = vec(position);
    return n;
}

void addComponent(Json& n, Json c) {
    n["components"].push_back(std::move(c));
}
void addChild(Json& n, Json c) {
    n["children"].push_back(std::move(c));
}

Json meshRenderer(Json mesh, const std::string& material, bool batchStatic = false) {
    Json c = {{"type", "MeshRenderer"}, {"mesh", std::move(mesh)}, {"materials", {"material:" + material}}};
    if (batchStatic) c["batchStatic"] = true;
    return c;
}

std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// [SECTION] clips

// Puts a generated clip into the asset library as "animclip:<asset>", its state named `state`.
std::string putClip(const Clip& c, const std::string& asset, const std::string& state, WrapMode wrap) {
    auto a = std::make_shared<AnimationClip>();
    a->name = state;
    a->length = c.length;
    a->wrapMode = wrap;
    for (const KeyTrack& t : c.tracks) {
        ClipCurve curve;
        curve.path = t.path;
        curve.property = t.property == KeyTrack::Property::Position ? ClipProperty::LocalPosition
                                                                    : ClipProperty::LocalRotation;
        for (size_t k = 0; k < t.times.size(); ++k) {
            ClipKey key;
            key.time = t.times[k];
            const vec4& v = t.values[k];
            if (curve.property == ClipProperty::LocalPosition)
                key.v = vec3(v);
            else
                key.q = quat(v.w, v.x, v.y, v.z);
            curve.keys.push_back(key);
        }
        a->curves.push_back(std::move(curve));
    }
    AssetLibrary::global().put(AnimationClip::assetKind, asset, a);
    return std::string("animclip:") + asset;
}

// The last key of every track, held: how a clip leaves its object.
Clip endPose(const Clip& c, std::string name) {
    Clip pose{std::move(name), 0.1f, false, {}};
    for (const KeyTrack& t : c.tracks) pose.tracks.push_back({t.path, t.property, {0.0f}, {t.values.back()}});
    return pose;
}

// [SECTION] quadruped

struct ZoneLook {
    const char* tag;
    const char* name;
    bool organ;  // carries a glowing marker
};
constexpr ZoneLook kZones[] = {{"Body", "BodyZone", false},
                               {"Head", "HeadZone", false},
                               {"Brain", "Brain Prefeb", true},
                               {"Heart", "Heart", true},
                               {"Lungs", "LungAnim", true}};

Json zoneNode(const HitZone& z) {
    const ZoneLook* look = nullptr;
    for (const ZoneLook& l : kZones)
        if (z.tag == l.tag) look = &l;
    Json n = node(look ? look->name : z.tag, z.centre);
    n["tag"] = z.tag;
    // Triggers: rays (the aiming ray, the bullet's flight) see them, while they never push the
    // hunter or other animals, never block a character controller and stay out of the navmesh.
    const bool box = z.shape == HitZone::Shape::Box;
    Json c = box ? Json{{"type", "BoxCollider"}, {"size", vec(z.size)}}
                 : Json{{"type", "SphereCollider"}, {"radius", z.size.x}};
    c["isTrigger"] = true;
    addComponent(n, c);
    if (look && look->organ) {
        Json marker = node("Marker");
        marker["active"] = false;
        marker["scale"] = vec(box ? z.size : vec3(2 * z.size.x));
        addComponent(marker, meshRenderer({{"gen", "sphere"}, {"radius", 0.5}, {"segments", 12}},
                                          "animals/organ_marker"));
        addChild(n, std::move(marker));
    }
    return n;
}

Json quadrupedTemplate(const Json& file, ReadContext& ctx) {
    const Params p(file, ctx);
    const std::string species = p.need<std::string>("species");
    const bool dead = p.get("dead", false), aggressive = p.get("aggressive", false);
    const uint64_t seed = static_cast<uint64_t>(p.get("seed", 1));
    std::shared_ptr<const AnimalModel> a;
    try {
        a = cachedAnimal(species, seed);
    } catch (const ContentError& e) {
        p.fail("species", "a species with a parameter file (" + std::string(e.what()) + ")");
    }
    const std::string rootName = capitalised(species);
    const Skeleton& k = a->skeleton;

    // The bones, nested as the skeleton is; zones hang under the bone they move with.
    std::vector<Json> bones(k.bones.size());
    for (size_t i = 0; i < k.bones.size(); ++i) bones[i] = node(k.bones[i].name, k.bones[i].position);
    if (!dead)
        for (const HitZone& z : a->zones) addChild(bones[z.bone], zoneNode(z));
    for (size_t i = k.bones.size(); i-- > 0;)  // parents come first, so children are done first
        if (k.bones[i].parent >= 0) {
            Json& parent = bones[k.bones[i].parent];
            if (!parent.contains("children")) parent["children"] = Json::array();
            // Bones before zones, in skeleton order, whatever order the loop met them in.
            Json child = std::move(bones[i]);
            parent["children"].insert(parent["children"].begin(), std::move(child));
        }

    Json model = node("Model");
    Json boneRefs = Json::array();
    for (size_t i = 0; i < k.bones.size(); ++i)
        boneRefs.push_back("@" + rootName + "/Model/" + k.path(int(i)));
    Json lods = Json::array();
    for (size_t i = 1; i <= a->lods.size(); ++i)
        lods.push_back({{"gen", "quadruped"}, {"species", species}, {"seed", seed}, {"lod", i}});
    addComponent(model, {{"type", "SkinnedMeshRenderer"},
                         {"mesh", {{"gen", "quadruped"}, {"species", species}, {"seed", seed}}},
                         {"lods", lods},
                         {"materials", {"material:animals/" + species}},
                         {"bones", boneRefs}});
    const std::string base = "animals/" + species + "/";
    Json clips = Json::array();
    std::string deathClip;
    for (const Clip& c : a->clips) {
        const WrapMode wrap = c.loop              ? WrapMode::Loop
                              : c.name == "death" ? WrapMode::ClampForever
                                                  : WrapMode::Once;
        clips.push_back(putClip(c, base + c.name, c.name, wrap));
        if (c.name == "death") deathClip = clips.back();
    }
    Json anim = {{"type", "Animation"}, {"playAutomatically", true}};
    const std::string falls = p.get("deathClip", std::string());
    if (dead) {
        // The body is built standing, so the skinned mesh takes its bind pose from it, and the
        // held end pose of the death clip lays it down before its first frame is drawn. A body
        // that falls instead plays the death clip, under the name its controllers know it by.
        const Clip* death = nullptr;
        for (const Clip& c : a->clips)
            if (c.name == "death") death = &c;
        const std::string held =
            putClip(endPose(*death, "dead"), base + "dead", "dead", WrapMode::ClampForever);
        if (falls.empty()) {
            anim["clip"] = held;
            anim["clips"] = {held, deathClip};
        } else {
            anim["clip"] = putClip(*death, base + falls, falls, WrapMode::ClampForever);
            anim["clips"] = {anim["clip"], held};
        }
    } else {
        anim["clip"] = clips[0];  // idle
        anim["clips"] = clips;
    }
    if (aggressive && !dead) {
        // The charging model's state machine: it runs on the float "speed" (the agent's share of
        // its top speed) and strikes on the trigger "Attack".
        auto asset = [&](const char* clip) { return "animclip:" + base + clip; };
        // The run clip is timed to the chase speed, so the feet keep pace with the ground.
        const float chase = p.get("chaseSpeed", a->runSpeed);
        Json controller = {
            {"parameters", {{"speed", 0}}},
            {"entry", "Idle"},
            {"states",
             {{{"name", "Idle"}, {"clip", asset("idle")}},
              {{"name", "Run"}, {"clip", asset("run")}, {"speed", chase / std::max(a->runSpeed, 0.1f)}},
              {{"name", "Attack"}, {"clip", asset("attack")}}}},
            {"transitions",
             {{{"from", "Idle"},
               {"to", "Run"},
               {"when", {{{"parameter", "speed"}, {"greater", 0.1}}}},
               {"fade", 0.2}},
              {{"from", "Run"},
               {"to", "Idle"},
               {"when", {{{"parameter", "speed"}, {"less", 0.1}}}},
               {"fade", 0.2}},
              {{"from", "*"}, {"to", "Attack"}, {"trigger", "Attack"}, {"fade", 0.1}},
              {{"from", "Attack"}, {"to", "Idle"}, {"exitTime", 0.95}, {"fade", 0.2}}}}};
        addComponent(model, {{"type", "Animator"}, {"controller", controller}});
    } else {
        addComponent(model, anim);
    }
    addChild(model, std::move(bones[0]));

    Json root = node(rootName);
    addChild(root, std::move(model));
    if (aggressive && !dead) {
        const Bounds b = a->mesh->bounds;
        // Closed until an attack opens it; lying across the animal's front, wide enough to take a
        // hunter standing at the attack reach.
        Json attack = node("Attack", vec3(0, a->shoulderHeight * 0.5f, b.max.z + a->length * 0.15f));
        const float reach = std::max(a->length * 0.6f, 1.0f);
        addComponent(attack, {{"type", "CapsuleCollider"},
                              {"enabled", false},
                              {"isTrigger", true},
                              {"direction", 0},
                              {"radius", reach * 0.5f},
                              {"height", std::max(b.size().x * 2.0f, 1.5f) + reach}});
        addChild(root, std::move(attack));
    }
    return root;
}

// [SECTION] rifle

// Clips that move the whole rifle as one piece: every part follows the same rigid motion about the
// rifle's origin, so a controller may place the rifle root wherever it likes.
template <class Motion>
Clip rigidClip(const RifleModel& r, const char* name, float length, bool loop, int keys, Motion motion) {
    Clip c{name, length, loop, {}};
    for (const RiflePart& part : r.parts) {
        c.tracks.push_back(sampleTrack(part.name, KeyTrack::Property::Position, length, keys, [&](float t) {
            const auto [rot, move] = motion(t);
            return positionKey(rot * part.position + move);
        }));
        c.tracks.push_back(sampleTrack(part.name, KeyTrack::Property::Rotation, length, keys,
                                       [&](float t) { return rotationKey(motion(t).first); }));
    }
    return c;
}

Json rifleTemplate(const Json& file, ReadContext& ctx) {
    const Params p(file, ctx);
    const int index = p.need<int>("rifle");
    if (index < 0 || index >= kRifleCount)
        p.fail("rifle", "a rifle index from 0 to " + std::to_string(kRifleCount - 1));
    const int model = p.get("model", 1);
    if (model != 1 && model != 2) p.fail("model", "1 or 2");
    const bool display = p.get("display", false), firing = p.get("firing", false);
    const auto r = cachedRifle(index);
    const std::string material = model == 2 ? "rifles/finish_b" : "rifles/finish_a";

    Json root = node("Rifle" + std::to_string(index));
    for (const RiflePart& part : r->parts) {
        Json n = node(part.name, part.position);
        addComponent(n, meshRenderer({{"gen", "rifle"}, {"rifle", index}, {"part", part.name}}, material));
        if (part.name == "Scope") {
            // The eyepiece glass, which shows the environment's reflection.
            const Bounds b = part.mesh.bounds();
            const float radius = std::min(b.size().x, b.size().y) * 0.5f - 0.001f;
            Json lens = node("Lens", vec3(b.centre().x, b.centre().y, b.min.z - 0.002f));
            lens["rotation"] = vec(vec3(90, 0, 0));
            addComponent(
                lens,
                meshRenderer({{"gen", "cylinder"}, {"radius", radius}, {"height", 0.002}, {"segments", 20}},
                             "rifles/scope_lens"));
            addChild(n, std::move(lens));
        }
        if (model == 2 && part.name == "Scope") {
            // A flip-up cover over the objective, the second model's tell.
            const Bounds b = part.mesh.bounds();
            const float radius = std::max(b.size().x, b.size().y) * 0.5f + 0.002f;
            Json cover = node("ScopeCover", vec3(b.centre().x, b.centre().y, b.max.z + 0.006f));
            cover["rotation"] = vec(vec3(90, 0, 0));
            addComponent(
                cover,
                meshRenderer({{"gen", "cylinder"}, {"radius", radius}, {"height", 0.012}, {"segments", 16}},
                             "rifles/scope_cover"));
            addChild(n, std::move(cover));
        }
        addChild(root, std::move(n));
    }
    addChild(root, node("Muzzle", r->muzzle));
    addChild(root, node("EyePoint", r->eyePoint));
    if (display) return root;

    const std::string base = "rifles/rifle" + std::to_string(index) + "/";
    using Pose = std::pair<quat, vec3>;
    // Idle: the slow drift of a rifle held on aim.
    const Clip idle = rigidClip(*r, "Idle", 4.0f, true, 17, [](float t) {
        const float w = 6.2831853f * t / 4.0f;
        return Pose{quatFromEuler(vec3(0.25f * std::sin(w), 0.3f * std::sin(w * 0.5f), 0)), vec3(0)};
    });
    // Shoot: the kick back and up, then the settle.
    const Clip shoot = rigidClip(*r, "Shoot", 0.35f, false, 15, [](float t) {
        const float x = std::clamp(t / 0.35f, 0.0f, 1.0f);
        const float kick = x < 0.15f ? x / 0.15f : std::pow(1 - (x - 0.15f) / 0.85f, 2.0f);
        return Pose{quatFromEuler(vec3(-6 * kick, 0, 0)), vec3(0, 0.01f * kick, -0.05f * kick)};
    });
    Json states = Json::array();
    if (firing) {
        states.push_back(putClip(shoot, base + "Shoot", "Shoot", WrapMode::Once));
    } else {
        states.push_back(putClip(idle, base + "Idle", "Idle", WrapMode::Loop));
        states.push_back(putClip(shoot, base + "Shoot", "Shoot", WrapMode::Once));
        for (const Clip& c : r->clips) {
            const std::string state = c.name == "bolt" ? "Bolt" : "Reload";
            states.push_back(putClip(c, base + state, state, WrapMode::Once));
        }
    }
    addComponent(
        root,
        {{"type", "Animation"}, {"clip", states[0]}, {"clips", states}, {"playAutomatically", !firing}});
    if (firing) {
        Json glow = {{"template", "effects/muzzle_glow"},
                     {"name", "MuzzleGlow"},
                     {"position", vec(r->muzzle)},
                     {"active", false}};
        addChild(root, std::move(glow));
    }
    return root;
}

// [SECTION] effects

struct EffectName {
    const char* name;  // in content/ground/effects.json
    const char* object;
    bool weather;
};
constexpr EffectName kEffects[] = {{"rain", "Rain", true},
                                   {"sandStorm", "SandStorm", true},
                                   {"snowfall", "Snowfall", true},
                                   {"muzzleGlow", "MuzzleGlow", false},
                                   {"dust", "DustStrike", false},
                                   {"blood", "BloodStrike", false},
                                   {"impactMark", "ImpactMark", false}};

// Particles leave along the object's forward axis, so the effect's velocity becomes its rotation.
// Strikes copied with the rotation of the surface normal spray away from the surface.
Json effectObject(const std::string& effect, const EffectName* e, const Params& p) {
    const vec2 size = p.need<vec2>("size");
    Json root = node(e->object);
    if (effect == "impactMark") {
        // A small decal lying on the surface (+Y the normal), lifted off it against z-fighting.
        Json quad = node("Decal", vec3(0, 0.004f, 0));
        addComponent(quad, {{"type", "MeshRenderer"},
                            {"mesh", {{"gen", "plane"}, {"size", vec(vec3(size.x, 0, size.y))}}},
                            {"materials",
                             {{{"shader", "lit"}, {"blend", "alpha"}, {"texture", p.value("texture")}}}}});
        addChild(root, std::move(quad));
        return root;
    }
    const vec3 velocity = p.need<vec3>("velocity");
    const float lifetime = p.need<float>("lifetime", 0.01f, 60.0f);
    const Colour colour = p.need<Colour>("colour");
    Colour fade = colour;
    fade.a = 0;
    const quat q = lookRotation(velocity, std::abs(glm::normalize(velocity).y) > 0.9f ? kForward : kUp);
    Json ps = {{"type", "ParticleSystem"},
               {"lifetime", lifetime},
               {"speed", glm::length(velocity)},
               {"size", std::max(size.x, size.y)},
               {"endSize", std::max(size.x, size.y)},
               {"texture", p.value("texture")},
               {"startColour", nullptr},
               {"endColour", nullptr},
               {"space", "world"}};
    Codec<Colour>::write(colour, ps["startColour"]);
    Codec<Colour>::write(e->weather ? colour : fade, ps["endColour"]);
    Codec<quat>::write(q, root["rotation"]);
    if (e->weather) {
        const float rate = p.need<float>("rate", 0.0f, 10000.0f);
        const vec3 area = p.need<vec3>("area");
        // The area is in world axes; the emitter box is in the turned object's.
        const vec3 local = glm::abs(glm::inverse(q) * area);
        ps.update({{"looping", true},
                   {"emissionRate", rate},
                   {"maxParticles", static_cast<int>(rate * lifetime * 1.2f) + 16},
                   {"shape", "box"},
                   {"boxSize", vec(local)},
                   {"weather", true},
                   {"nearest", p.get("nearest", 0.0f, 0.0f, 100.0f)}});
        // Above the camera by half the area's height, so drops fall past the eye.
        addComponent(root, {{"type", "FollowCamera"}, {"offset", vec(vec3(0, area.y * 0.5f, 0))}});
    } else {
        const bool glow = effect == "muzzleGlow";
        ps.update({{"looping", false},
                   {"duration", lifetime},
                   {"emissionRate", 0},
                   {"burst", p.need<int>("burst")},
                   {"shape", "cone"},
                   {"angle", glow ? 12 : 40},
                   {"radius", glow ? 0.02 : 0.05},
                   {"gravity", effect == "blood" ? 1.0
                               : glow            ? 0.0
                                                 : 0.15},
                   {"additive", glow},
                   {"endSize", std::max(size.x, size.y) * (glow ? 1.6f : 2.2f)}});
    }
    if (!root.contains("components")) root["components"] = Json::array();
    root["components"].insert(root["components"].begin(), std::move(ps));
    return root;
}

Json effectNode(const std::string& effect, ReadContext& ctx) {
    static const ContentFile effects("ground/effects.json");
    const EffectName* e = nullptr;
    for (const EffectName& n : kEffects)
        if (effect == n.name) e = &n;
    if (!e) {
        ReadContext::Scope s(ctx, "effect");
        ctx.fail(
            "an effect of ground/effects.json (rain, sandStorm, snowfall, muzzleGlow, dust, blood, "
            "impactMark), got \"" +
            effect + "\"");
    }
    const Params p = effects.params().at(e->name);
    Json made = effectObject(effect, e, p);
    p.refuseUnread();
    return made;
}

Json effectTemplate(const Json& file, ReadContext& ctx) {
    const Params p(file, ctx);
    return effectNode(p.need<std::string>("effect"), ctx);
}

// [SECTION] ground

// The object that holds each mesh group, by the names the environment dresser looks for.
constexpr const char* kGroupObjects[kGroundGroupCount] = {"CliffMesh",   "DirtEdgeMesh", "GroundBrushMesh",
                                                          "TreeMesh",    "WallMesh",     "PipeMesh",
                                                          "TerrainMesh", "TexFasedMesh", "stonemesh"};

// A static solid of the ground or a site, as a collider object.
Json colliderNode(const StaticCollider& c) {
    Json n = node("Collider", c.centre);
    if (c.yaw != 0) n["rotation"] = vec(vec3(0, c.yaw, 0));
    switch (c.shape) {
        case StaticCollider::Shape::Box:
            addComponent(n, {{"type", "BoxCollider"}, {"size", vec(c.size)}});
            break;
        case StaticCollider::Shape::Capsule:
            addComponent(n, {{"type", "CapsuleCollider"}, {"radius", c.size.x}, {"height", c.size.y}});
            break;
        case StaticCollider::Shape::Sphere:
            addComponent(n, {{"type", "SphereCollider"}, {"radius", c.size.x}});
            break;
    }
    return n;
}

Json groundTemplate(const Json& file, ReadContext& ctx) {
    const Params p(file, ctx);
    const std::string groundFile = p.get("file", std::string("ground/ground.json"));
    const int seed = p.get("seed", 1);
    Environment env = Environment::Forest;
    if (p.has("environment")) {
        ReadContext c = ctx;
        ReadContext::Scope s(c, "environment");
        env = environmentNamed(p.need<std::string>("environment"), c);
    }
    const auto g = cachedGround(groundFile, static_cast<uint64_t>(seed));
    auto meshDesc = [&](const std::string& name, size_t lod = 0) {
        Json d = {{"gen", "ground"}, {"mesh", name}};
        if (groundFile != "ground/ground.json") d["file"] = groundFile;
        if (seed != 1) d["seed"] = seed;
        if (lod > 0) d["lod"] = lod;
        return d;
    };

    Json root = node("Ground");
    addComponent(root, {{"type", "NavBounds"}, {"radius", g->walkRadius}});
    // The height field: its corner at the ground's south-west corner, heights row by row from the
    // south, as the ground keeps them.
    Json terrain = node("Terrain", vec3(-g->size * 0.5f, 0, -g->size * 0.5f));
    Json heights = Json::array();
    for (float h : g->heights) heights.push_back(std::round(h * 1000.0f) / 1000.0f);
    addComponent(terrain, {{"type", "TerrainCollider"},
                           {"resolution", g->samples},
                           {"size", g->size},
                           {"heights", std::move(heights)}});
    addChild(root, std::move(terrain));

    std::vector<Json> groups;
    for (int i = 0; i < kGroundGroupCount; ++i) groups.push_back(node(kGroupObjects[i]));
    // Each piece is already one cell's merged mesh; batching it again would keep a second copy
    // (24 MB at level 12) for no fewer draw calls.
    for (const GroundMesh& m : g->meshes)
        addChild(groups[static_cast<int>(m.group)], [&] {
            Json n = node(m.name);
            Json r = meshRenderer(meshDesc(m.name), groundMaterialName(m.group, env));
            if (!m.lods.empty()) {
                r["lods"] = Json::array();
                for (size_t l = 1; l <= m.lods.size(); ++l) r["lods"].push_back(meshDesc(m.name, l));
                r["lodDistances"] = m.lodDistances;
            }
            addComponent(n, std::move(r));
            return n;
        }());
    for (Json& n : groups) addChild(root, std::move(n));

    Json water = node("Water");
    addComponent(water, meshRenderer(meshDesc("water"), waterMaterialName(env), true));
    addChild(root, std::move(water));

    // Walls, hides, trees and stones: static solids, so the navmesh goes round them.
    Json colliders = node("Colliders");
    for (const StaticCollider& c : g->colliders) {
        addChild(colliders, colliderNode(c));
    }
    addChild(root, std::move(colliders));

    Json players = node("PlayerPoints");
    for (size_t i = 0; i < g->hides.size(); ++i) {
        Json n = node("PlayerPoint" + std::to_string(i), g->hides[i].startPoint);
        n["rotation"] = vec(vec3(0, g->hides[i].yaw, 0));
        addChild(players, std::move(n));
    }
    addChild(root, std::move(players));
    Json spawns = node("SpawnPoints");
    for (size_t i = 0; i < g->spawnPoints.size(); ++i) {
        Json n = node("SpawnPoint" + std::to_string(i), g->spawnPoints[i].position);
        n["rotation"] = vec(vec3(0, g->spawnPoints[i].yaw, 0));
        addChild(spawns, std::move(n));
    }
    addChild(root, std::move(spawns));

    // Ambience and weather wait switched off until the level's dressing turns one on.
    for (const auto& [name, sound] :
         {std::pair{"ForestSound", "forestAmbience"}, std::pair{"DesertSound", "desertAmbience"},
          std::pair{"SnowSound", "snowAmbience"}}) {
        Json n = node(name);
        n["active"] = false;
        addComponent(n, {{"type", "AudioSource"},
                         {"clip", {{"gen", "sound"}, {"name", sound}}},
                         {"loop", true},
                         {"playOnAwake", true},
                         {"volume", 0.6},
                         {"spatialBlend", 0}});
        addChild(root, std::move(n));
    }
    for (const auto& [name, effect] : {std::pair{"Raining", "rain"}, std::pair{"Storm", "sandStorm"},
                                       std::pair{"Snowfalling", "snowfall"}}) {
        Json n = effectNode(effect, ctx);
        n["name"] = name;
        n["active"] = false;
        addChild(root, std::move(n));
    }
    return root;
}

// [SECTION] sites

// A site's start points, spawn points and scenery. The scenery waits switched off for whoever
// owns the site; its meshes come in the ground's materials for forest, so that the environment
// dresser can swap them with the ground's own.
Json siteTemplate(const Json& file, ReadContext& ctx) {
    const Params p(file, ctx);
    const std::string name = siteName(p);
    std::shared_ptr<const Site> site;
    try {
        site = cachedSite(name);
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        ReadContext c = ctx;
        ReadContext::Scope s(c, "site");
        c.fail(std::string("a site that fits its ground (sites/") + name + ".json: " + e.what() + ")");
    }
    Json root = node("Site");
    auto points = [](const char* list, const char* each, const std::vector<SpawnPoint>& pts) {
        Json n = node(list);
        for (size_t i = 0; i < pts.size(); ++i) {
            Json c = node(each + std::to_string(i), pts[i].position);
            c["rotation"] = vec(vec3(0, pts[i].yaw, 0));
            addChild(n, std::move(c));
        }
        return n;
    };
    addChild(root, points("StartPoints", "StartPoint", site->startPoints));
    addChild(root, points("SpawnPoints", "SpawnPoint", site->spawnPoints));
    Json scenery = node("Scenery");
    scenery["active"] = false;
    for (const GroundMesh& m : site->meshes) {
        Json n = node(m.name);
        addComponent(n, meshRenderer({{"gen", "site"}, {"site", name}, {"group", m.name}},
                                     groundMaterialName(m.group, Environment::Forest)));
        addChild(scenery, std::move(n));
    }
    Json colliders = node("Colliders");
    for (const StaticCollider& c : site->colliders) {
        addChild(colliders, colliderNode(c));
    }
    addChild(scenery, std::move(colliders));
    addChild(root, std::move(scenery));
    return root;
}

}  // namespace

void registerContentTemplates() {
    registerTemplateGenerator("quadruped", quadrupedTemplate);
    registerTemplateGenerator("rifle", rifleTemplate);
    registerTemplateGenerator("effect", effectTemplate);
    registerTemplateGenerator("ground", groundTemplate);
    registerTemplateGenerator("site", siteTemplate);
}

}  // namespace ws
