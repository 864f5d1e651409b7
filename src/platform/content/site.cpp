/*
 * Turns site parameters into start points, spawn points, meshes and colliders on a given ground.
 * readSiteParams checks the file's values, and generateSite runs a Builder over them once, in a
 * fixed order: starts, then props, then spawns. Spawn points are drawn at random and kept if they
 * pass open and seen, which both read the first start point and the blockers that the props left
 * behind. One random generator serves props and spawns in turn, so an extra draw in one prop
 * shifts what is placed after it.
 */
#include "platform/content/site.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/content/noise.h"
#include "platform/content/props.h"
#include "platform/content/shapes.h"

namespace ws {

namespace {

// The x difference goes first, so yaw 0 looks along +z and grows towards +x: from (0, 0) to (10,
// 0) is 90 degrees. The second component of these vec2 values is world z.
float yawTowards(vec2 from, vec2 to) {
    return glm::degrees(noise::atan2(to.x - from.x, to.y - from.y));
}

// Something that stands up and may hide an animal: a vertical cylinder, metres.
struct Blocker {
    vec2 centre;
    // The top is a world height, not a height above the base: a tent of 1.8 m on ground at 12 m
    // has its top at 13.8.
    float radius, top;
};

class Builder {
  public:
    // The multiplication spreads neighbouring seeds: 1 becomes 7936 and 2 becomes 15855.
    Builder(const SiteParams& p, const Ground& g, uint64_t seed) : p_(p), g_(g), rng_(seed * 7919 + 17) {}

    Site build() {
        starts();
        props();
        spawns();
        // The map yields groups in enum order, whatever order the props came in, and holds just
        // those that mesh() was asked for.
        for (auto& [group, mesh] : meshes_) {
            mesh.computeNormals();
            site_.meshes.emplace_back(group, groundGroupName(group), std::move(mesh));
        }
        // A member is not moved implicitly on return. The builder is spent afterwards, so build
        // can run only once.
        return std::move(site_);
    }

  private:
    vec3 onGround(vec2 q) const { return {q.x, g_.heightAt(q.x, q.y), q.y}; }
    // Creates the group's mesh on first use. References into a std::map survive later insertions,
    // which lets a prop hold the meshes of several groups at once.
    MeshData& mesh(GroundGroup g) { return meshes_[g]; }
    // Without areas, start points face the origin.
    vec2 firstArea() const { return p_.areas.empty() ? vec2(0) : p_.areas[0].centre; }

    void starts() {
        for (const SiteParams::Start& s : p_.starts) {
            if (s.groundHide >= 0) {
                // This index can only be checked here, as the reader of the parameters does not
                // have the ground at hand.
                if (s.groundHide >= static_cast<int>(g_.hides.size()))
                    throw std::runtime_error("site: the ground has no hide " + std::to_string(s.groundHide));
                const Hide& h = g_.hides[static_cast<size_t>(s.groundHide)];
                const vec2 at(h.base.x, h.base.z);
                site_.startPoints.push_back({h.startPoint, yawTowards(at, firstArea())});
                continue;
            }
            const vec3 base = onGround(s.position);
            const float yaw = yawTowards(s.position, firstArea());
            // The hide begins 0.2 m below the ground and is made 0.2 m taller to make up for it:
            // for a height of 4, -0.2 + 4.2 is 4 again, level with the start point.
            if (s.height > 0)
                props::hide(mesh(GroundGroup::WallsRoofs), site_.colliders, base - vec3(0, 0.2f, 0),
                            s.height + 0.2f, yaw);
            site_.startPoints.push_back({base + vec3(0, s.height, 0), yaw});
        }
        // Both open and seen read startPoints[0] without checking, so the build must stop here if
        // there is none.
        if (site_.startPoints.empty()) throw std::runtime_error("site: at least one start point");
    }

    void prop(const SiteParams::Prop& pr, vec2 q, float yaw) {
        const vec3 at = onGround(q);
        // Callers give the top relative to the ground at the prop; it is stored as a world height.
        auto block = [&](float radius, float top) { blockers_.push_back({q, radius, at.y + top}); };
        const std::string& k = pr.kind;
        if (k == "tent") {
            props::tent(mesh(GroundGroup::WallsRoofs), site_.colliders, at, yaw);
            block(1.6f, 1.8f);
        } else if (k == "campfire") {
            props::campfire(mesh(GroundGroup::Stones), mesh(GroundGroup::Trees), at, rng_);
        } else if (k == "woodpile") {
            props::woodpile(mesh(GroundGroup::Trees), site_.colliders, at, yaw, rng_);
            block(1.3f, 1.0f);
        } else if (k == "burntTree") {
            const bool fallen = rng_.uniform() < 0.3f;
            props::burntTree(mesh(GroundGroup::Trees), shapes::place(at - vec3(0, 0.1f, 0), yaw), rng_,
                             fallen);
            // A fallen tree gets neither a collider nor a blocker here.
            if (!fallen) {
                site_.colliders.push_back(
                    {StaticCollider::Shape::Capsule, at + vec3(0, 3, 0), 0, vec3(0.3f, 6, 0)});
                block(0.5f, 8.0f);
            }
        } else if (k == "conifer" || k == "broadleaf") {
            const mat4 t = shapes::place(at - vec3(0, 0.1f, 0), yaw, vec3(pr.scale));
            if (k == "conifer")
                props::conifer(mesh(GroundGroup::Trees), t, rng_);
            else
                props::broadleaf(mesh(GroundGroup::Trees), t, rng_);
            // The capsule keeps one size at every scale, while the blocker follows the crown: a
            // scale of 0.5 gives it a radius of 1.5 m and a top at 7 m.
            site_.colliders.push_back(
                {StaticCollider::Shape::Capsule, at + vec3(0, 3, 0), 0, vec3(0.35f, 6, 0)});
            block(3.0f * pr.scale, 14.0f * pr.scale);
        } else if (k == "rock") {
            // At scale 2 the radii are 1.8, 1.2 and 1.5 m, and the collider is a sphere of 1.4 m
            // centred 0.4 m above the ground.
            const vec3 radii = vec3(0.9f, 0.6f, 0.75f) * pr.scale;
            props::rock(mesh(GroundGroup::Stones), shapes::place(at, yaw), radii, rng_);
            site_.colliders.push_back({StaticCollider::Shape::Sphere, at + vec3(0, 0.2f * pr.scale, 0), 0,
                                       vec3(0.7f * pr.scale, 0, 0)});
            block(radii.x, radii.y);
        } else if (k == "cabin" || k == "ruin") {
            props::BuildingOut out{mesh(GroundGroup::WallsRoofs), mesh(GroundGroup::Pipes),
                                   mesh(GroundGroup::Facades), site_.colliders};
            if (k == "cabin")
                props::cabin(out, at - vec3(0, 0.15f, 0), yaw, rng_);
            else
                props::ruin(out, at - vec3(0, 0.15f, 0), yaw, rng_);
            block(6.0f, 5.0f);
        } else if (k == "hide") {
            props::hide(mesh(GroundGroup::WallsRoofs), site_.colliders, at - vec3(0, 0.2f, 0), 4.7f, yaw);
            block(2.0f, 7.0f);
        } else {
            // SiteParams can be filled in code as well as by readSiteParams, so an unknown kind
            // can still get this far.
            throw std::runtime_error("site: \"" + k + "\" is not a prop kind");
        }
    }

    void props() {
        for (const SiteParams::Prop& pr : p_.props) {
            if (pr.kind == "fence") {
                // Each pair of neighbouring path points makes one straight run; position, count
                // and scale play no part for a fence.
                for (size_t i = 1; i < pr.path.size(); ++i) {
                    const vec2 a = pr.path[i - 1], b = pr.path[i];
                    props::fence(mesh(GroundGroup::WallsRoofs), site_.colliders, onGround(a), onGround(b));
                    // Low, but a rail in the line of sight still takes the shot.
                    const int n = std::max(1, static_cast<int>(glm::length(b - a) / 2.0f));
                    for (int k = 0; k <= n; ++k) {
                        const vec2 q = glm::mix(a, b, static_cast<float>(k) / n);
                        blockers_.push_back({q, 1.2f, g_.heightAt(q.x, q.y) + 1.3f});
                    }
                }
                continue;
            }
            for (int n = 0; n < pr.count; ++n) {
                vec2 q = pr.position;
                float yaw = pr.yaw;
                // A single prop uses its position and yaw as given and draws nothing here; from
                // two on, each gets a random place and heading, and the given yaw is ignored.
                if (pr.count > 1) {
                    // The square root spreads points evenly over the disc: a draw of 0.25 lands at
                    // half the radius, and the inner half holds a quarter of the area.
                    const float a = rng_.range(0.0f, 6.2831853f), d = pr.radius * std::sqrt(rng_.uniform());
                    q += vec2(noise::cos(a), noise::sin(a)) * d;
                    yaw = rng_.range(0.0f, 360.0f);
                }
                prop(pr, q, yaw);
            }
        }
    }

    // The eye on the first start point sees an animal standing at `q`, down to a fox's back: over
    // the terrain and past the ground's trees, stones and buildings and the site's props.
    bool seen(vec2 q) const {
        const vec3 eye = site_.startPoints[0].position + vec3(0, 1.6f, 0);
        const vec3 target = onGround(q) + vec3(0, 0.45f, 0);
        const int steps = 64;
        // Both ends are skipped. Over 200 m the samples lie about 3.1 m apart, and each must clear
        // the ground by 0.3 m.
        for (int i = 1; i < steps; ++i) {
            const vec3 s = glm::mix(eye, target, static_cast<float>(i) / steps);
            if (s.y < g_.heightAt(s.x, s.z) + 0.3f) return false;
        }
        // Finds the point of the sight line nearest to the centre in plan, then compares heights
        // there. With the eye at 6 m and the target at 1 m, halfway is 3.5 m, so a top of 3 m
        // leaves the view clear and one of 4 m blocks it. Clamping t keeps things behind the eye
        // or past the target from counting unless their circle reaches that end, and the small
        // minimum avoids dividing by zero when the target is straight below the eye.
        auto crosses = [&](vec2 c, float radius, float top) {
            const vec2 a(eye.x, eye.z), b(target.x, target.z), ab = b - a;
            const float t = std::clamp(glm::dot(c - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            const float y = glm::mix(eye.y, target.y, t);
            return glm::length(c - (a + ab * t)) < radius && y < top;
        };
        // Crowns: a conifer's tiers reach 3 m from the trunk, a broadleaf's blobs 5 m.
        for (const Placement& t : g_.trees)
            if (crosses({t.position.x, t.position.z}, (t.variant == 0 ? 3.2f : 5.2f) * t.scale,
                        t.position.y + 14.0f * t.scale))
                return false;
        for (const Placement& b : g_.buildings)
            if (crosses({b.position.x, b.position.z}, 7.0f, b.position.y + 6.0f)) return false;
        for (const Placement& st : g_.stones)
            if (crosses({st.position.x, st.position.z}, 0.7f * st.scale, st.position.y + 0.7f * st.scale))
                return false;
        for (const Blocker& b : blockers_)
            if (crosses(b.centre, b.radius, b.top)) return false;
        return true;
    }

    bool open(vec2 q) const {
        // Three quarters of the half-width, measured from the origin: a ground of 1000 m allows
        // 375 m.
        const float ring = g_.size * 0.5f * 0.75f;
        if (glm::length(q) > ring) return false;
        if (g_.heightAt(q.x, q.y) < g_.waterLevel + 0.3f) return false;  // in the lake
        // For a unit normal, 0.9 means slopes steeper than about 26 degrees are refused.
        if (g_.normalAt(q.x, q.y).y < 0.9f) return false;
        const vec3 first = site_.startPoints[0].position;
        const float d = glm::length(q - vec2(first.x, first.z));
        if (d < p_.minDistance || d > p_.maxDistance) return false;
        // The list holds points from earlier areas too, so the spacing also applies between
        // overlapping areas.
        for (const SpawnPoint& s : site_.spawnPoints)
            if (glm::length(q - vec2(s.position.x, s.position.z)) < p_.spacing) return false;
        for (const Placement& t : g_.trees)
            if (glm::length(q - vec2(t.position.x, t.position.z)) < 4) return false;
        for (const Placement& b : g_.buildings)
            if (glm::length(q - vec2(b.position.x, b.position.z)) < 12) return false;
        for (const Hide& h : g_.hides)
            if (glm::length(q - vec2(h.base.x, h.base.z)) < 8) return false;
        // The margin is added to the blocker's own radius: a tent of 1.6 m keeps spawn points 5.6
        // m from its centre.
        for (const Blocker& b : blockers_)
            if (glm::length(q - b.centre) < b.radius + 4) return false;
        return true;
    }

    void spawns() {
        for (size_t ai = 0; ai < p_.areas.size(); ++ai) {
            const SiteParams::Area& a = p_.areas[ai];
            int placed = 0;
            // The cap makes an area that is too crowded or hidden end in the error below instead
            // of looping forever. An area with a count of 0 passes without a draw.
            for (int attempt = 0; attempt < 20000 && placed < a.count; ++attempt) {
                const float ang = rng_.range(0.0f, 6.2831853f), d = a.radius * std::sqrt(rng_.uniform());
                const vec2 q = a.centre + vec2(noise::cos(ang), noise::sin(ang)) * d;
                // The order matters for cost: seen walks the sight line in 63 samples, so it runs
                // just for points that open has accepted.
                if (!open(q) || !seen(q)) continue;
                // The heading is drawn for accepted points alone, so whether a candidate passes
                // changes the random sequence for those that follow.
                site_.spawnPoints.push_back({onGround(q), rng_.range(0.0f, 360.0f)});
                ++placed;
            }
            if (placed < a.count)
                throw std::runtime_error("site: only " + std::to_string(placed) + " of " +
                                         std::to_string(a.count) + " spawn points of area " +
                                         std::to_string(ai) +
                                         " are open and in view of the first start point");
        }
    }

    // The parameters and the ground are held by reference and must outlive the builder.
    const SiteParams& p_;
    const Ground& g_;
    noise::Rng rng_;
    Site site_;
    std::map<GroundGroup, MeshData> meshes_;
    std::vector<Blocker> blockers_;
};

}  // namespace

SiteParams readSiteParams(const Params& p) {
    // Counts, sizes and positions have ranges, so a file cannot ask for unbounded work: positions
    // lie within the largest ground there can be.
    constexpr float kReach = 2000;
    auto position = [&](const Params& at, const char* key) {
        const vec2 v = at.need<vec2>(key);
        if (std::abs(v.x) > kReach || std::abs(v.y) > kReach)
            at.fail(key, "a position with each coordinate within ±2000 metres");
        return v;
    };
    SiteParams s;
    // Passing the current value as the fallback keeps the defaults in one place, the initialisers
    // of SiteParams.
    s.ground = p.get("ground", s.ground);
    for (const Params& st : p.list("starts")) {
        SiteParams::Start start;
        start.groundHide = st.get("groundHide", -1);
        // A start on one of the ground's hides takes its place from there, so position is read
        // only when groundHide is negative.
        if (start.groundHide < 0) start.position = position(st, "position");
        start.height = st.get("height", 0.0f);
        if (start.height > 100) st.fail("height", "a height of at most 100 metres");
        if (start.height < 0) st.fail("height", "a height of 0 or more metres");
        s.starts.push_back(start);
    }
    if (s.starts.empty()) p.fail("starts", "at least one start point");
    for (const Params& a : p.list("areas")) {
        SiteParams::Area area;
        area.centre = position(a, "centre");
        area.radius = a.get("radius", area.radius, 0.0f, kReach);
        area.count = a.get("count", area.count, 0, 500);
        if (area.count < 0 || area.radius <= 0) a.fail("count", "a count of 0 or more in a radius above 0");
        s.areas.push_back(area);
    }
    s.spacing = p.get("spacing", s.spacing);
    s.minDistance = p.get("minDistance", s.minDistance);
    s.maxDistance = p.get("maxDistance", s.maxDistance);
    if (p.has("props"))
        for (const Params& pr : p.list("props")) {
            SiteParams::Prop prop;
            prop.kind = pr.need<std::string>("kind");
            if (prop.kind == "fence") {
                prop.path = pr.need<std::vector<vec2>>("path");
                // Two points are the least that make one run of fence.
                if (prop.path.size() < 2 || prop.path.size() > 256) pr.fail("path", "from 2 to 256 points");
                for (const vec2& q : prop.path)
                    if (std::abs(q.x) > kReach || std::abs(q.y) > kReach)
                        pr.fail("path", "points with each coordinate within ±2000 metres");
            } else {
                prop.position = position(pr, "position");
            }
            prop.yaw = pr.get("yaw", 0.0f);
            prop.scale = pr.get("scale", 1.0f, 0.01f, 100.0f);
            prop.count = pr.get("count", 1, 0, 1000);
            prop.radius = pr.get("radius", 0.0f, 0.0f, kReach);
            // These names must match the branches of Builder::prop, plus fence, which
            // Builder::props handles itself. A new kind has to be added in both places and in the
            // message below.
            static const char* const kinds[] = {"tent",      "campfire", "woodpile",  "fence",
                                                "burntTree", "conifer",  "broadleaf", "rock",
                                                "cabin",     "ruin",     "hide"};
            if (std::find_if(std::begin(kinds), std::end(kinds),
                             [&](const char* k) { return prop.kind == k; }) == std::end(kinds))
                pr.fail("kind",
                        "one of tent, campfire, woodpile, fence, burntTree, conifer, broadleaf, rock, cabin, "
                        "ruin, "
                        "hide; got \"" +
                            prop.kind + "\"");
            s.props.push_back(std::move(prop));
        }
    return s;
}

Site generateSite(const SiteParams& params, const Ground& ground, uint64_t seed) {
    return Builder(params, ground, seed).build();
}

}  // namespace ws
