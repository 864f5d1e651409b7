/*
 * Builds a hunting ground from ranged parameters and a seed. readGroundParams turns a content
 * file's values into GroundParams; generateGround then runs a Builder whose steps fill one Ground
 * in turn: height field, hides and spawn points, placements, then meshes and colliders. Later
 * steps read what earlier ones stored, so their order matters. Random draws come from streams
 * keyed by the seed and a label, which lets a seed repeat its layout. heightAt and normalAt read
 * the height field, during the build as well as after it.
 */
#include "platform/content/ground.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/content/noise.h"
#include "platform/content/props.h"
#include "platform/content/shapes.h"

namespace ws {

// [SECTION] names and parameters
// [SECTION] height field
// [SECTION] hides and spawn points
// [SECTION] placements
// [SECTION] meshes

namespace {
constexpr float kPi = 3.14159265358979f;
// Stream labels for noise::mix, so each kind of placement draws from its own stream.
enum Stream : uint64_t {
    kHills = 1,
    kCliffs,
    kSpawns,
    kTrees,
    kBrush,
    kGrass,
    kStones,
    kBuildings,
    kTerrainTone
};

// Smoothstep from 0 at e0 to 1 at e1. The edges may also be given in falling order: smooth(0.78,
// 0.6, 0.69) has t = -0.09 / -0.18 = 0.5 and returns 0.5.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
float segmentDistance(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    // Clamping t keeps the nearest point between a and b. The 1e-6 floor covers a segment whose
    // ends coincide: t becomes 0 and the result is the distance to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
// Yaw in degrees measured from +Z towards +X, hence x before y in the atan2. From (0, -10) to the
// origin it is 0, facing +Z; vec2(sin, cos) of the angle gives the direction back.
float yawTowards(vec2 from, vec2 to) {
    return glm::degrees(noise::atan2(to.x - from.x, to.y - from.y));
}
}  // namespace

const char* groundGroupName(GroundGroup g) {
    // Indexed by the enum's value, so the order must follow GroundGroup.
    static constexpr const char* names[kGroundGroupCount] = {
        "cliff", "dirtEdge", "groundBrush", "trees", "wallsRoofs", "pipes", "terrain", "facades", "stones"};
    return names[static_cast<int>(g)];
}

GroundMesh::GroundMesh(GroundGroup g, std::string n, MeshData m) : group(g), name(std::move(n)) {
    // Normals are computed only when the mesh doesn't bring one per position, so terrain, tracks
    // and props keep the ones they set. This has to come before m is moved into the Mesh.
    if (m.normals.size() != m.positions.size()) m.computeNormals();
    mesh = std::make_shared<Mesh>(std::move(m), true);
}

GroundParams readGroundParams(const Params& p) {
    // Every count and length has a range, so no file can ask for more work or memory than a
    // phone has; positions stay on the ground.
    GroundParams g;
    g.size = p.get("size", g.size, 50.0f, 4000.0f);
    const float half = g.size / 2;
    // Reads a required position and rejects it when either coordinate is more than half the
    // ground's size from the origin, which is the ground's centre.
    auto onGround = [&](const Params& at, const char* key) {
        const vec2 v = at.need<vec2>(key);
        if (std::abs(v.x) > half || std::abs(v.y) > half)
            at.fail(key, "a position on the ground (each coordinate within ±size / 2)");
        return v;
    };
    g.samples = p.get("samples", g.samples);
    if (g.samples < 9 || g.samples > 2049) p.fail("samples", "between 9 and 2049 height samples");
    g.chunks = p.get("chunks", g.chunks);
    // Chunks share their rim samples, so it is the cells between samples that get divided: 257
    // samples in 16 chunks give 16 cells a side each.
    if (g.chunks < 1 || (g.samples - 1) % g.chunks != 0)
        p.fail("chunks", "a number of chunks that divides samples - 1");
    g.propCell = p.get("propCell", g.propCell, 10.0f, g.size);
    const Params hills = p.at("hills", true);
    g.hills.height = hills.get("height", g.hills.height, 0.0f, 500.0f);
    g.hills.scale = hills.get("scale", g.hills.scale, 1.0f, 10000.0f);
    g.hills.octaves = hills.get("octaves", g.hills.octaves, 1, 12);
    const Params cliffs = p.at("cliffs", true);
    g.cliffs.radius = cliffs.get("radius", g.cliffs.radius, 0.0f, half);
    g.cliffs.width = cliffs.get("width", g.cliffs.width, 0.0f, half);
    g.cliffs.height = cliffs.get("height", g.cliffs.height, 0.0f, 500.0f);
    g.cliffs.jitter = cliffs.get("jitter", g.cliffs.jitter, 0.0f, half);
    // The cliff's outer foot has to stay on the ground even along the axes, where the border is
    // nearest to the centre.
    if (g.cliffs.radius + g.cliffs.width > g.size / 2)
        cliffs.fail("radius", "a cliff ring inside the ground (radius + width <= size / 2)");
    const Params lake = p.at("lake", true);
    if (lake.has("centre")) g.lake.centre = onGround(lake, "centre");
    g.lake.radius = lake.get("radius", g.lake.radius, 0.0f, half);
    g.lake.depth = lake.get("depth", g.lake.depth, 0.0f, 100.0f);
    const Params tracks = p.at("tracks", true);
    g.tracks.width = tracks.get("width", g.tracks.width, 0.0f, 50.0f);
    g.tracks.depth = tracks.get("depth", g.tracks.depth, 0.0f, 10.0f);
    g.tracks.paths = tracks.get("paths", g.tracks.paths);
    if (g.tracks.paths.size() > 64) tracks.fail("paths", "at most 64 tracks");
    for (size_t i = 0; i < g.tracks.paths.size(); ++i) {
        if (g.tracks.paths[i].size() > 256) tracks.fail("paths", "at most 256 points in a track");
        for (const vec2& q : g.tracks.paths[i])
            if (std::abs(q.x) > half || std::abs(q.y) > half)
                tracks.fail("paths", "track points on the ground (each coordinate within ±size / 2); track " +
                                         std::to_string(i) + " leaves it");
    }
    for (const Params& h : p.list("hides"))
        g.hides.push_back({onGround(h, "position"), h.get("height", 4.5f, 0.0f, 50.0f)});
    // One hide is the minimum because Builder::hidesAndSpawns aims the near spawn points and tests
    // the view from hides[0].
    if (g.hides.empty()) p.fail("hides", "at least one hide");
    if (g.hides.size() > 16) p.fail("hides", "at most 16 hides");
    const Params s = p.at("spawns", true);
    g.spawns.count = s.get("count", g.spawns.count, 1, 500);
    g.spawns.near = s.get("near", g.spawns.near, 0, 500);
    g.spawns.nearMin = s.get("nearMin", g.spawns.nearMin, 0.0f, g.size);
    g.spawns.nearMax = s.get("nearMax", g.spawns.nearMax, 0.0f, g.size);
    g.spawns.min = s.get("min", g.spawns.min, 0.0f, g.size);
    g.spawns.max = s.get("max", g.spawns.max, 0.0f, g.size);
    g.spawns.spacing = s.get("spacing", g.spawns.spacing, 0.0f, g.size);
    // Builder::inSightLine indexes the first `near` spawn points without a bounds check, so there
    // must be at least that many points in total.
    if (g.spawns.near > g.spawns.count) s.fail("near", "no more near points than points");
    const Params trees = p.at("trees", true);
    g.trees.count = trees.get("count", g.trees.count, 0, 20000);
    g.trees.patchScale = trees.get("patchScale", g.trees.patchScale, 1.0f, 10000.0f);
    g.trees.coniferShare = trees.get("coniferShare", g.trees.coniferShare, 0.0f, 1.0f);
    g.trees.clearing = trees.get("clearing", g.trees.clearing, 0.0f, half);
    g.brush = p.get("brush", g.brush, 0, 50000);
    g.grass = p.get("grass", g.grass, 0, 100000);
    g.stones = p.get("stones", g.stones, 0, 20000);
    const Params lods = p.at("lods", true);
    // Reads a list of switching distances, keeping the default when the key is absent. The test is
    // written as !(d > 0) so that a NaN is refused along with zero and negative values.
    auto distances = [&](const char* key, std::vector<float> d, int most) {
        d = lods.get(key, d);
        if (static_cast<int>(d.size()) > most)
            lods.fail(key, "at most " + std::to_string(most) + " distances");
        for (size_t i = 0; i < d.size(); ++i)
            if (!(d[i] > 0) || (i > 0 && d[i] <= d[i - 1]))
                lods.fail(key, "distances in metres above 0, each farther than the one before");
        return d;
    };
    g.terrainLods = distances("terrain", g.terrainLods, 4);
    // Two distances at most, since with the full model they make three details, as many as
    // kStoneSides in Builder::props has entries.
    g.propLods = distances("props", g.propLods, 2);
    const int perChunk = (g.samples - 1) / g.chunks;
    // Each level doubles the stride between samples, so the chunk's cells must divide by 2 to the
    // number of levels. With 16 cells, two levels use strides 2 and 4, and 16 % 4 is 0; a chunk of
    // 10 cells would fail here.
    if (perChunk % (1 << g.terrainLods.size()) != 0)
        lods.fail("terrain",
                  "as many levels as a chunk's " + std::to_string(perChunk) + " samples can be halved");
    for (const Params& b : p.list("buildings")) {
        const std::string kind = b.need<std::string>("kind");
        if (kind != "cabin" && kind != "ruin") b.fail("kind", "\"cabin\" or \"ruin\"");
        // Variant 0 is a cabin and 1 a ruin; Builder::props picks the model by this number.
        g.buildings.push_back({onGround(b, "position"), b.get("yaw", 0.0f), kind == "cabin" ? 0 : 1});
    }
    if (g.buildings.size() > 64) p.fail("buildings", "at most 64 buildings");
    return g;
}

// Bilinear height between the four samples around a point. With size 100 and 11 samples the step
// is 10 m, so x = -45 gives fx = 0.5, halfway between columns 0 and 1. Points outside the ground
// take the height at its border.
float Ground::heightAt(float x, float z) const {
    const float step = size / static_cast<float>(samples - 1);
    // Stopping just short of the last sample keeps ix + 1 and the row after iz inside the array.
    const float fx = std::clamp((x + size / 2) / step, 0.0f, static_cast<float>(samples - 1) - 1e-3f);
    const float fz = std::clamp((z + size / 2) / step, 0.0f, static_cast<float>(samples - 1) - 1e-3f);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    const float* row0 = &heights[static_cast<size_t>(iz) * samples];
    const float* row1 = row0 + samples;
    return noise::lerp(noise::lerp(row0[ix], row0[ix + 1], tx), noise::lerp(row1[ix], row1[ix + 1], tx), tz);
}

// Normal from central differences one sample step to each side. Ground rising 1 m per metre along
// x, with a 2 m step, gives (-4, 4, 0), so y is about 0.71; flat ground gives y = 1. The callers
// compare that y with limits to judge the slope.
vec3 Ground::normalAt(float x, float z) const {
    const float e = size / static_cast<float>(samples - 1);
    return glm::normalize(
        vec3(heightAt(x - e, z) - heightAt(x + e, z), 2 * e, heightAt(x, z - e) - heightAt(x, z + e)));
}

namespace {

// Working state of one generateGround call. It keeps a reference to the parameters, which must
// outlive it, and gathers the result in g. heights() has to run first, because it sets the step
// and the track mask that the other helpers use.
struct Builder {
    const GroundParams& p;
    uint64_t seed;
    Ground g;
    std::vector<float> trackMask;  // 1 on a track, fading to 0 a metre and a half off it
    // Metres between neighbouring height samples; 0 until heights() sets it, and trackAt divides
    // by it.
    float step = 0;

    Builder(const GroundParams& params, uint64_t s) : p(params), seed(s) {}

    // Sample 0 lies at -size / 2 and the last one at +size / 2, matching the mapping in
    // Ground::heightAt.
    vec2 sampleXZ(int ix, int iz) const { return {-p.size / 2 + ix * step, -p.size / 2 + iz * step}; }
    // Takes the nearest sample's mask value without interpolating, clamped at the border. At a
    // terrain vertex this is exactly that sample's value.
    float trackAt(float x, float z) const {
        const int ix = std::clamp(static_cast<int>(std::lround((x + p.size / 2) / step)), 0, p.samples - 1);
        const int iz = std::clamp(static_cast<int>(std::lround((z + p.size / 2) / step)), 0, p.samples - 1);
        return trackMask[static_cast<size_t>(iz) * p.samples + ix];
    }
    // Distance from the centre to the foot of the cliffs in a given direction. The height field,
    // insideRing and the cliff rocks share it, so they agree on where the ring runs.
    float cliffRadiusAt(float angle) const {
        const uint32_t s = static_cast<uint32_t>(noise::mix(seed, kCliffs));
        // Noise on a circle, so the ring closes without a seam.
        return p.cliffs.radius +
               p.cliffs.jitter * noise::fbm(noise::cos(angle) * 3 + 10, noise::sin(angle) * 3 + 10, s, 3);
    }
    vec3 onGround(vec2 xz) const { return {xz.x, g.heightAt(xz.x, xz.y), xz.y}; }

    // [SECTION] height field
    void heights() {
        g.size = p.size;
        g.samples = p.samples;
        g.walkRadius = p.cliffs.radius + p.cliffs.jitter + p.cliffs.width * 0.5f;
        step = p.size / static_cast<float>(p.samples - 1);
        const size_t n = static_cast<size_t>(p.samples) * p.samples;
        g.heights.resize(n);
        trackMask.assign(n, 0.0f);
        // Tracks first: rasterise each segment's neighbourhood only.
        const float inner = p.tracks.width / 2, outer = inner + 1.5f;
        for (const auto& path : p.tracks.paths)
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                const vec2 a = path[i], b = path[i + 1];
                // The sample box around the segment, widened by the mask's reach and clipped to
                // the grid. The upper bounds add 1 because the cast rounds down.
                const int x0 =
                    std::max(0, static_cast<int>((std::min(a.x, b.x) - outer + p.size / 2) / step));
                const int x1 = std::min(
                    p.samples - 1, static_cast<int>((std::max(a.x, b.x) + outer + p.size / 2) / step) + 1);
                const int z0 =
                    std::max(0, static_cast<int>((std::min(a.y, b.y) - outer + p.size / 2) / step));
                const int z1 = std::min(
                    p.samples - 1, static_cast<int>((std::max(a.y, b.y) + outer + p.size / 2) / step) + 1);
                for (int iz = z0; iz <= z1; ++iz)
                    for (int ix = x0; ix <= x1; ++ix) {
                        // Full strength within half the track's width, fading over the next 1.5 m.
                        // For a 3 m wide track, inner is 1.5 and outer 3, so a sample 2.25 m from
                        // the middle gets 0.5.
                        const float m = 1 - smooth(inner, outer, segmentDistance(sampleXZ(ix, iz), a, b));
                        float& t = trackMask[static_cast<size_t>(iz) * p.samples + ix];
                        // Taking the larger value instead of a sum keeps the mask at 1 or below
                        // where segments join or tracks cross; otherwise the ground would be dug
                        // deeper there.
                        t = std::max(t, m);
                    }
            }
        const uint32_t hs = static_cast<uint32_t>(noise::mix(seed, kHills));
        auto hills = [&](vec2 q) {
            return p.hills.height * noise::fbm(q.x / p.hills.scale, q.y / p.hills.scale, hs, p.hills.octaves);
        };
        // One hill height, taken at the lake's centre, serves the whole lake, so the water surface
        // is level and the bowl is measured from it.
        const float lakeBase = hills(p.lake.centre);
        g.waterLevel = lakeBase - 0.6f;
        for (int iz = 0; iz < p.samples; ++iz)
            for (int ix = 0; ix < p.samples; ++ix) {
                const vec2 q = sampleXZ(ix, iz);
                float h = hills(q);
                // Hides stand on a gentle rise, which helps their view over the hills.
                for (const auto& hd : p.hides) {
                    const float d2 = glm::dot(q - hd.position, q - hd.position);
                    // A bell-shaped rise that adds up: 2.5 m at the hide, about 1.5 m at 30 m
                    // away, and more where the rises of two hides overlap.
                    h += 2.5f * noise::exp(-d2 / (2 * 30.0f * 30.0f));
                }
                // Lake bowl, blended into the hills around its rim.
                const float dl = glm::length(q - p.lake.centre) / p.lake.radius;
                // dl is the distance in lake radii. The bowl lies `depth` below the water at the
                // centre and meets the water level at dl = 1; with a depth of 3 m it is 2.25 m
                // under water at dl = 0.5. Past 1 it climbs above the water and forms the shore.
                const float bowl = lakeBase - 0.6f - p.lake.depth * (1 - dl * dl);
                // Pure bowl up to 0.8 radii, pure hills from 1.4 on.
                h = noise::lerp(h, bowl, 1 - smooth(0.8f, 1.4f, dl));
                // Dirt tracks sit a little below the grass either side.
                h -= p.tracks.depth * trackMask[static_cast<size_t>(iz) * p.samples + ix];
                // The ring of cliffs walls the ground in: peaks and saddles along it (ridged noise of
                // the angle), crags on its face, and a rough plateau behind, so that the skyline
                // reads as mountains rather than as one wall.
                const float angle = noise::atan2(q.y, q.x);
                const float r = glm::length(q), cr = cliffRadiusAt(angle);
                // 0 inside the ring and 1 behind the cliff face. All of the cliff's height is
                // multiplied by it, so the ground inside the ring keeps its shape.
                const float c = smooth(cr, cr + p.cliffs.width, r);
                // Noise near zero gives a ridge near 1, hence sharp crests. Squared below, a ridge
                // of 1 raises the wall to 1.3 times the cliff height, 0.5 to 0.625 times and 0 to
                // 0.4 times.
                const float ridge = 1 - std::abs(noise::fbm(noise::cos(angle) * 5 + 20,
                                                            noise::sin(angle) * 5 + 20, hs + 7, 4));
                const float crag = noise::fbm(q.x / 7, q.y / 7, hs + 131, 3);
                h += c * (p.cliffs.height * (0.4f + 0.9f * ridge * ridge) +
                          6 * noise::fbm(q.x / 25, q.y / 25, hs + 99, 3) + 4 * crag * smooth(0.1f, 0.9f, c));
                g.heights[static_cast<size_t>(iz) * p.samples + ix] = h;
            }
    }

    // Works with 1.15 radii instead of 1, as the shore needs some room of its own; the margin in
    // metres comes on top.
    bool inLake(vec2 q, float margin) const {
        return glm::length(q - p.lake.centre) < p.lake.radius * 1.15f + margin;
    }
    // Compares with the ring's radius in the point's own direction. A negative margin lets a point
    // lie that far beyond the foot, which the stones use.
    bool insideRing(vec2 q, float margin) const {
        return glm::length(q) < cliffRadiusAt(noise::atan2(q.y, q.x)) - margin;
    }
    bool nearBuilding(vec2 q, float margin) const {
        for (const auto& b : p.buildings)
            if (glm::length(q - b.position) < margin) return true;
        return false;
    }
    // Line of sight from an eye point to a target over the height field.
    bool clearView(const vec3& eye, const vec3& target) const {
        const float len = glm::length(target - eye);
        // t counts metres along the line. The first 4 m and the last 2 m go untested, so that the
        // ground at either end doesn't block the view; between them the line must clear the
        // terrain by 0.3 m every 2 m. Trees don't count here: placements() keeps them out of the
        // way through inSightLine.
        for (float t = 4; t < len - 2; t += 2) {
            const vec3 q = eye + (target - eye) * (t / len);
            if (q.y < g.heightAt(q.x, q.z) + 0.3f) return false;
        }
        return true;
    }

    // [SECTION] hides and spawn points
    void hidesAndSpawns() {
        for (const auto& hd : p.hides) {
            Hide h;
            h.base = onGround(hd.position);
            h.platformHeight = hd.height;
            h.startPoint = h.base + vec3(0, hd.height, 0);
            // Hides face the middle of the ground.
            h.yaw = yawTowards(hd.position, vec2(0, 0));
            g.hides.push_back(h);
        }
        noise::Rng rng(noise::mix(seed, kSpawns));
        const Hide& first = g.hides[0];
        const vec2 firstXZ(first.base.x, first.base.z);
        // Eye height of 1.6 m above the first hide's platform; clearView is tested from this point
        // alone.
        const vec3 eye = first.startPoint + vec3(0, 1.6f, 0);
        for (int attempt = 0; attempt < 40000 && static_cast<int>(g.spawnPoints.size()) < p.spawns.count;
             ++attempt) {
            // The near points are filled first, so they hold indices 0 to near - 1, which
            // inSightLine relies on. A near point that is hard to place uses up attempts meant for
            // the rest.
            const bool near = static_cast<int>(g.spawnPoints.size()) < p.spawns.near;
            vec2 q;
            if (near) {
                // Close to the first hide and in front of it, where a new hunter looks first.
                const float a = glm::radians(first.yaw + rng.range(-50.0f, 50.0f));
                q = firstXZ +
                    vec2(noise::sin(a), noise::cos(a)) * rng.range(p.spawns.nearMin, p.spawns.nearMax);
            } else {
                // z is drawn in a statement of its own because C++ leaves the order of function
                // arguments open; two draws in one call could swap x and z between compilers.
                const float z = rng.range(-p.size / 2, p.size / 2);
                q = vec2(rng.range(-p.size / 2, p.size / 2), z);
            }
            bool ok = insideRing(q, 25) && !inLake(q, 6) && !nearBuilding(q, 14) && trackAt(q.x, q.y) < 0.5f;
            for (const Hide& h : g.hides) {
                const float d = glm::length(q - vec2(h.base.x, h.base.z));
                // The distance limits hold for each hide, not just the nearest, so `max` has to
                // span the hides' spread too.
                ok = ok && d >= p.spawns.min && d <= p.spawns.max;
            }
            for (const SpawnPoint& s : g.spawnPoints)
                ok = ok && glm::length(q - vec2(s.position.x, s.position.z)) >= p.spawns.spacing;
            // A normal's y below 0.9 means a slope steeper than about 26 degrees. This and the
            // sight test come last, after the cheaper distance checks.
            if (!ok || g.normalAt(q.x, q.y).y < 0.9f) continue;
            const vec3 at = onGround(q);
            if (!clearView(eye, at + vec3(0, 1.0f, 0))) continue;
            g.spawnPoints.push_back({at, rng.range(0.0f, 360.0f)});
        }
        // Too few points is an error and not a shorter list, as inSightLine counts on the near
        // points being there.
        if (static_cast<int>(g.spawnPoints.size()) < p.spawns.count)
            throw std::runtime_error("ground: only " + std::to_string(g.spawnPoints.size()) + " of " +
                                     std::to_string(p.spawns.count) +
                                     " animal spawn points fit between the hides and the cliffs");
    }

    // Keeps the view from the hides to the near spawn points free of trees.
    bool inSightLine(vec2 q, float margin) const {
        for (const Hide& h : g.hides)
            for (int i = 0; i < p.spawns.near; ++i)
                if (segmentDistance(q, {h.base.x, h.base.z},
                                    {g.spawnPoints[i].position.x, g.spawnPoints[i].position.z}) < margin)
                    return true;
        return false;
    }
    bool nearHide(vec2 q, float margin) const {
        for (const Hide& h : g.hides)
            if (glm::length(q - vec2(h.base.x, h.base.z)) < margin) return true;
        return false;
    }
    bool nearSpawn(vec2 q, float margin) const {
        for (const SpawnPoint& s : g.spawnPoints)
            if (glm::length(q - vec2(s.position.x, s.position.z)) < margin) return true;
        return false;
    }

    // [SECTION] placements
    template <class Accept>
    void scatter(std::vector<Placement>& out, int count, Stream stream, float scaleLo, float scaleHi,
                 Accept accept) {
        noise::Rng rng(noise::mix(seed, stream));
        for (int attempt = 0; attempt < count * 30 && static_cast<int>(out.size()) < count; ++attempt) {
            const float z = rng.range(-p.size / 2, p.size / 2);
            const vec2 q(rng.range(-p.size / 2, p.size / 2), z);
            // Drawn before the test and handed to it, so `accept` can turn a density from 0 to 1
            // into a yes or no without a generator of its own.
            const float chance = rng.uniform();
            if (!accept(q, chance)) continue;
            // The braces fix the order of the draws, yaw before scale. Each item sinks 0.1 m so
            // that its foot doesn't float on uneven ground.
            out.push_back(
                {onGround(q) - vec3(0, 0.1f, 0), rng.range(0.0f, 360.0f), rng.range(scaleLo, scaleHi), 0});
        }
    }

    void placements() {
        const uint32_t patch = static_cast<uint32_t>(noise::mix(seed, kTrees) >> 7);
        // Woodland density from 0 to 1. Trees, brush and grass share it, so brush thickens where
        // the trees stand and grass where they don't.
        auto forest = [&](vec2 q) {
            return smooth(-0.15f, 0.35f,
                          noise::fbm(q.x / p.trees.patchScale, q.y / p.trees.patchScale, patch, 3));
        };
        // The margin widens each clearance: with 4, an item keeps 13 m from buildings and 8 m from
        // hides.
        auto open = [&](vec2 q, float margin) {
            return insideRing(q, 3) && !inLake(q, margin) && trackAt(q.x, q.y) < 0.05f &&
                   !nearBuilding(q, 9 + margin) && !nearHide(q, 4 + margin);
        };
        scatter(g.trees, p.trees.count, kTrees, 0.8f, 1.2f, [&](vec2 q, float chance) {
            return chance < forest(q) && open(q, 4) && !nearHide(q, p.trees.clearing) && !inSightLine(q, 5) &&
                   !nearSpawn(q, 5);
        });
        // The kinds of tree come from a separate stream after scattering, so a new coniferShare
        // changes the kinds but moves no tree.
        noise::Rng variants(noise::mix(seed, kTrees + 100));
        for (Placement& t : g.trees) t.variant = variants.uniform() < p.trees.coniferShare ? 0 : 1;
        scatter(g.brush, p.brush, kBrush, 0.7f, 1.4f, [&](vec2 q, float chance) {
            // Open country still gets a quarter of the attempts, and a density of 0.75 or more
            // accepts all that pass the other tests.
            return chance < 0.25f + forest(q) && open(q, 1) && !inSightLine(q, 2);
        });
        scatter(g.grass, p.grass, kGrass, 0.8f, 1.3f, [&](vec2 q, float chance) {
            // Full woodland leaves a chance of 0.2, open country takes all. The slope limit is
            // about 32 degrees.
            return chance < 1.2f - forest(q) && open(q, 0) && g.normalAt(q.x, q.y).y > 0.85f;
        });
        scatter(g.stones, p.stones, kStones, 0.3f, 1.6f, [&](vec2 q, float) {
            // The margin of -6 lets stones lie up to 6 m up the foot of the cliffs. They ignore
            // the woodland density and may stand in sight lines.
            return insideRing(q, -6) && !inLake(q, 1) && trackAt(q.x, q.y) < 0.05f && !nearBuilding(q, 8) &&
                   !nearHide(q, 6) && !nearSpawn(q, 3);
        });
        for (const auto& b : p.buildings)
            g.buildings.push_back({onGround(b.position) - vec3(0, 0.15f, 0), b.yaw, 1, b.variant});
    }

    // [SECTION] meshes
    using CellKey = std::pair<int, std::pair<int, int>>;  // (group, cell)
    using Cells = std::map<CellKey, MeshData>;            // merged props
    // props() points this at its output before cellMesh is called.
    Cells* cells = nullptr;                               // of the detail being made
    // The merged mesh of the cell a prop stands in, created empty on first use. A 1000 m ground
    // with 300 m cells has ceil(3.33) = 4 cells a side, and x = 500 falls in cell 3. A prop goes
    // whole into the cell of its position. std::map keeps references to its values valid as cells
    // are added, so several can be held at once.
    MeshData& cellMesh(GroundGroup group, const vec3& at) {
        const int n = std::max(1, static_cast<int>(std::ceil(p.size / p.propCell)));
        const int cx = std::clamp(static_cast<int>((at.x + p.size / 2) / p.propCell), 0, n - 1);
        const int cz = std::clamp(static_cast<int>((at.z + p.size / 2) / p.propCell), 0, n - 1);
        return (*cells)[{static_cast<int>(group), {cx, cz}}];
    }

    // One chunk of the height field taking every `stride`-th sample, with a skirt hanging
    // `skirt` metres down from its rim, facing out: where a neighbour drawn at another level
    // meets it a little higher or lower, the skirt fills the gap.
    MeshData terrainChunk(int cx, int cz, int stride, float skirt) const {
        // With 16 cells a side and a stride of 4, n is 4 and each row has 5 vertices.
        const int per = (p.samples - 1) / p.chunks, n = per / stride, vn = n + 1;
        const uint32_t tone = static_cast<uint32_t>(noise::mix(seed, kTerrainTone));
        MeshData m;
        m.positions.reserve(static_cast<size_t>(vn) * vn + 4 * vn);
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const int ix = cx * per + i * stride, iz = cz * per + j * stride;
                const vec2 q = sampleXZ(ix, iz);
                const vec3 pos(q.x, g.heights[static_cast<size_t>(iz) * p.samples + ix], q.y);
                // Taken from the full height field at each stride, so neighbouring chunks have
                // equal normals along their shared rim and no seam shows in the light.
                const vec3 nrm = g.normalAt(q.x, q.y);
                // Rock shows on steep slopes, tracks and shores read darker; all in greys and
                // light earth so any of the three materials tints them convincingly.
                const float rockiness = smooth(0.78f, 0.6f, nrm.y);
                // Full below 0.3 m above the water, lake bed included, and gone at 1.5 m. As the
                // mixes run in order, shore covers track and track covers rock.
                const float shore = 1 - smooth(0.3f, 1.5f, pos.y - g.waterLevel);
                const float track = trackAt(q.x, q.y);
                const float vary = 0.92f + 0.08f * noise::fbm(q.x / 14, q.y / 14, tone, 3);
                vec3 c = vec3(vary);
                c = glm::mix(c, vec3(0.68f), rockiness);
                c = glm::mix(c, vec3(0.86f, 0.78f, 0.66f), track);
                c = glm::mix(c, vec3(0.7f, 0.68f, 0.64f), shore);
                m.positions.push_back(pos);
                m.normals.push_back(nrm);
                m.uvs.push_back(q / 8.0f);  // the ground texture repeats every 8 metres
                m.colours.push_back(packColour(vec4(c, 1)));
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const uint32_t a = static_cast<uint32_t>(j * vn + i), b = a + 1, c = a + vn, d = c + 1;
                // (a, c, b) winds clockwise seen from above.
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            }
        // Hangs one side of the skirt. It copies the rim's vertices lower down with the same
        // normals, texture coordinates and colours, so the skirt is shaded like the ground above
        // it. `corner` maps k from 0 to n to a vertex on that side.
        auto edge = [&](auto corner, const vec3& outward) {
            const uint32_t first = static_cast<uint32_t>(m.positions.size());
            for (int k = 0; k <= n; ++k) {
                const uint32_t top = corner(k);
                m.positions.push_back(m.positions[top] - vec3(0, skirt, 0));
                m.normals.push_back(m.normals[top]);
                m.uvs.push_back(m.uvs[top]);
                m.colours.push_back(m.colours[top]);
            }
            for (int k = 0; k < n; ++k) {
                const uint32_t a = corner(k), b = corner(k + 1);
                const uint32_t sa = first + static_cast<uint32_t>(k), sb = sa + 1;
                shapes::triangle(m, a, b, sb, outward);
                shapes::triangle(m, a, sb, sa, outward);
            }
        };
        const auto at = [vn](int i, int j) { return static_cast<uint32_t>(j * vn + i); };
        edge([&](int k) { return at(k, 0); }, vec3(0, 0, -1));
        edge([&](int k) { return at(k, n); }, vec3(0, 0, 1));
        edge([&](int k) { return at(0, k); }, vec3(-1, 0, 0));
        edge([&](int k) { return at(n, k); }, vec3(1, 0, 0));
        return m;
    }

    // How far the coarsest level's rim strays from the full height field along a chunk's rim.
    float rimError(int cx, int cz, int stride) const {
        const int per = (p.samples - 1) / p.chunks;
        auto h = [&](int ix, int iz) { return g.heights[static_cast<size_t>(iz) * p.samples + ix]; };
        float worst = 0;
        for (int side = 0; side < 4; ++side) {
            auto along = [&](int k) {
                switch (side) {
                    case 0:
                        return h(cx * per + k, cz * per);
                    case 1:
                        return h(cx * per + k, cz * per + per);
                    case 2:
                        return h(cx * per, cz * per + k);
                    default:
                        return h(cx * per + per, cz * per + k);
                }
            };
            for (int k = 0; k <= per; ++k) {
                const int k0 = k / stride * stride, k1 = std::min(per, k0 + stride);
                const float t = k1 > k0 ? static_cast<float>(k - k0) / static_cast<float>(k1 - k0) : 0.0f;
                worst = std::max(worst, std::abs(along(k) - noise::lerp(along(k0), along(k1), t)));
            }
        }
        return worst;
    }

    void terrainMeshes() {
        // The stride of the last level: 4 for two levels. With no levels it is 1, the error is 0
        // and the skirt is 0.3 m.
        const int coarsest = 1 << p.terrainLods.size();
        for (int cz = 0; cz < p.chunks; ++cz)
            for (int cx = 0; cx < p.chunks; ++cx) {
                // Two neighbours at different levels part by at most both their errors.
                const float skirt = 0.3f + 2 * rimError(cx, cz, coarsest);
                GroundMesh piece(GroundGroup::Terrain,
                                 "terrain_" + std::to_string(cx) + "_" + std::to_string(cz),
                                 terrainChunk(cx, cz, 1, skirt));
                // Strides 2, 4, 8 and so on, all with the same skirt, which was sized for the
                // coarsest.
                for (size_t l = 0; l < p.terrainLods.size(); ++l)
                    piece.lods.push_back(std::make_shared<Mesh>(terrainChunk(cx, cz, 2 << l, skirt), true));
                piece.lodDistances = p.terrainLods;
                g.meshes.push_back(std::move(piece));
            }
    }

    void waterMesh() {
        // The disc reaches 1.4 radii, where the bowl has blended fully into the hills.
        const float r = p.lake.radius * 1.4f;
        const uint32_t c = shapes::vertex(g.water, vec3(p.lake.centre.x, g.waterLevel, p.lake.centre.y),
                                          {0.5f, 0.5f}, vec4(1));
        const int seg = 40;
        // The rim has 41 points, the last on top of the first, so i + 1 below stays valid without
        // wrapping. Those indices also assume that g.water was empty and the centre is vertex 0.
        for (int i = 0; i <= seg; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / seg;
            shapes::vertex(
                g.water,
                vec3(p.lake.centre.x + noise::cos(a) * r, g.waterLevel, p.lake.centre.y + noise::sin(a) * r),
                {0.5f + 0.5f * noise::cos(a), 0.5f + 0.5f * noise::sin(a)}, vec4(1));
        }
        for (uint32_t i = 1; i <= static_cast<uint32_t>(seg); ++i)
            shapes::triangle(g.water, c, i, i + 1, kUp);
        g.water.normals.assign(g.water.positions.size(), kUp);
    }

    // Lays a ribbon along each track, in rows of three vertices: left, middle and right. It
    // follows the final heights, so the dip of the track is already included.
    void dirtEdges() {
        int index = 0;
        for (const auto& path : p.tracks.paths) {
            MeshData m;
            float along = 0;
            const float half = p.tracks.width / 2 + 0.8f;
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                const vec2 a = path[i], b = path[i + 1];
                const float len = glm::length(b - a);
                // Rows about 2 m apart: a 7 m segment gets 3 steps of 2.33 m.
                const int steps = std::max(1, static_cast<int>(len / 2));
                const vec2 dir = (b - a) / len, side(dir.y, -dir.x);
                // Later segments skip their first row, since the segment before ended on the same
                // point. The rows thus form one ribbon that the index loop can join evenly.
                for (int s = (i == 0 ? 0 : 1); s <= steps; ++s) {
                    const vec2 q = a + (b - a) * (static_cast<float>(s) / steps);
                    // Counts on across segments, so the texture runs without a jump and repeats
                    // every 4 m.
                    const float v = (along + len * static_cast<float>(s) / steps) / 4;
                    for (int k = -1; k <= 1; ++k) {
                        const vec2 e = q + side * (half * static_cast<float>(k));
                        // The strip hugs the ground a few centimetres up, darker in the wheel ruts.
                        shapes::vertex(m, onGround(e) + vec3(0, k == 0 ? 0.04f : 0.07f, 0),
                                       {0.5f + 0.5f * k, v}, vec4(vec3(k == 0 ? 0.92f : 1.0f), 1));
                    }
                }
                along += len;
            }
            const uint32_t rows = static_cast<uint32_t>(m.positions.size() / 3);
            // Written as r + 1 < rows because rows is unsigned: for a path with fewer than two
            // points, rows - 1 would wrap round.
            for (uint32_t r = 0; r + 1 < rows; ++r)
                for (uint32_t k = 0; k < 2; ++k) {
                    const uint32_t a = r * 3 + k, b = a + 1, c = a + 3, d = c + 1;
                    shapes::triangle(m, a, b, d, kUp);
                    shapes::triangle(m, a, d, c, kUp);
                }
            m.normals.assign(m.positions.size(), kUp);
            g.meshes.emplace_back(GroundGroup::DirtEdge, "dirtEdge_" + std::to_string(index++), std::move(m));
        }
    }

    // Sets rocks along the ring on top of the raised height field, merged into 8 sector meshes.
    void cliffs() {
        noise::Rng rng(noise::mix(seed, kCliffs));
        const float mid = p.cliffs.radius + p.cliffs.width * 0.5f;
        // One rock for about every 16 m of the ring: a middle radius of 400 m gives 157.
        const int count = static_cast<int>(2 * kPi * mid / 16);
        const int sectors = 8;
        std::vector<MeshData> parts(sectors);
        for (int i = 0; i < count; ++i) {
            // Shifts of up to 0.3 of the spacing break the regularity, yet neighbours can't change
            // places.
            const float a = 2 * kPi * (static_cast<float>(i) + rng.range(-0.3f, 0.3f)) / count;
            const float r = cliffRadiusAt(a) + p.cliffs.width * rng.range(0.35f, 0.6f);
            const vec2 q(noise::cos(a) * r, noise::sin(a) * r);
            const float depth = rng.range(6.0f, 9.0f), height = p.cliffs.height * rng.range(0.45f, 0.7f);
            const vec3 radii(rng.range(9.0f, 13.0f), height, depth);
            const float yaw = yawTowards(q, vec2(0)) + rng.range(-15.0f, 15.0f);
            const int sector =
                std::min(sectors - 1, static_cast<int>(static_cast<float>(i) * sectors / count));
            // Sunk 3 m so that the rock grows out of the slope.
            props::rock(parts[sector], shapes::place(onGround(q) - vec3(0, 3, 0), yaw), radii, rng, 10);
        }
        for (int s = 0; s < sectors; ++s) {
            parts[s].computeNormals();
            g.meshes.emplace_back(GroundGroup::Cliff, "cliff_" + std::to_string(s), std::move(parts[s]));
        }
    }

    // The props of every cell at one detail; detail 0 also makes their colliders. Each detail
    // draws the same random numbers in the same order, so only the number of faces differs.
    void props(int detail, Cells& out) {
        cells = &out;
        // Coarser details push their colliders into a list that is thrown away, so the code runs
        // the same way at each detail.
        const bool solid = detail == 0;
        std::vector<StaticCollider> unused;
        std::vector<StaticCollider>& colliders = solid ? g.colliders : unused;
        noise::Rng rng(noise::mix(seed, kBuildings));
        for (const Placement& t : g.trees) {
            const mat4 m = shapes::place(t.position, t.yaw, vec3(t.scale));
            if (t.variant == 0)
                props::conifer(cellMesh(GroundGroup::Trees, t.position), m, rng, detail);
            else
                props::broadleaf(cellMesh(GroundGroup::Trees, t.position), m, rng, detail);
            // The centre rises with the scale as the size does: at scale 1 it is 2 m up, with 0.35
            // and 4 as its size.
            colliders.push_back({StaticCollider::Shape::Capsule, t.position + vec3(0, 2.0f * t.scale, 0), 0,
                                 vec3(0.35f * t.scale, 4.0f * t.scale, 0)});
        }
        // Bushes and tufts go into their cells in a shuffled order, so that drawing the first part
        // of a cell's triangles (a lower quality level) leaves a thinner mix of both.
        std::vector<std::pair<const Placement*, bool>> scattered;
        for (const Placement& b : g.brush) scattered.push_back({&b, true});
        for (const Placement& b : g.grass) scattered.push_back({&b, false});
        // A generator of its own for the shuffle: each detail gets the same order, and the draws
        // for the shapes in `rng` aren't disturbed.
        noise::Rng order(noise::mix(seed, kGrass + 1));
        for (size_t i = scattered.size(); i > 1; --i)
            std::swap(scattered[i - 1], scattered[size_t(order.range(0, int(i)))]);
        for (const auto& [b, bush] : scattered) {
            const mat4 m = shapes::place(b->position, b->yaw, vec3(b->scale));
            if (bush)
                props::brush(cellMesh(GroundGroup::GroundBrush, b->position), m, rng, detail);
            else
                props::grassTuft(cellMesh(GroundGroup::GroundBrush, b->position), m, rng, detail);
        }
        static constexpr int kStoneSides[] = {9, 6, 4};
        for (const Placement& s : g.stones) {
            const vec3 radii = vec3(0.6f, 0.45f, 0.5f) * s.scale;
            props::rock(cellMesh(GroundGroup::Stones, s.position), shapes::place(s.position, s.yaw), radii,
                        rng, kStoneSides[detail]);
            // Only stones above scale 0.8 get a collider, so small ones don't stop anything: at
            // scale 1 it is a 0.5 m sphere, centred 0.15 m up.
            if (s.scale > 0.8f)
                colliders.push_back({StaticCollider::Shape::Sphere, s.position + vec3(0, 0.15f * s.scale, 0),
                                     0, vec3(0.5f * s.scale, 0, 0)});
        }
        // Only detail 0 draws random numbers beyond this point. That leaves the details in step
        // because nothing they share follows; a prop with several details must be added above this
        // line.
        if (!solid) return;  // buildings and hides have one detail
        for (const Placement& b : g.buildings) {
            props::BuildingOut out{cellMesh(GroundGroup::WallsRoofs, b.position),
                                   cellMesh(GroundGroup::Pipes, b.position),
                                   cellMesh(GroundGroup::Facades, b.position), colliders};
            if (b.variant == 0)
                props::cabin(out, b.position, b.yaw, rng);
            else
                props::ruin(out, b.position, b.yaw, rng);
        }
        // The model starts 0.2 m lower and is made 0.2 m taller, so the platform stays at
        // startPoint: for a height of 4.5 m, -0.2 + 4.7 = 4.5.
        for (const Hide& h : g.hides)
            props::hide(cellMesh(GroundGroup::WallsRoofs, h.base), colliders, h.base - vec3(0, 0.2f, 0),
                        h.platformHeight + 0.2f, h.yaw);
    }

    // Makes the props at each detail, then pairs up the cells by key: detail 0 gives the mesh, the
    // others its coarser levels.
    void propMeshes() {
        std::vector<Cells> details(1 + p.propLods.size());
        for (size_t d = 0; d < details.size(); ++d) props(static_cast<int>(d), details[d]);
        for (auto& [key, mesh] : details[0]) {
            if (mesh.indices.empty()) continue;  // a cabin's cell has no facade
            mesh.computeNormals();
            const auto group = static_cast<GroundGroup>(key.first);
            GroundMesh piece(group,
                             std::string(groundGroupName(group)) + "_" + std::to_string(key.second.first) +
                                 "_" + std::to_string(key.second.second),
                             std::move(mesh));
            for (size_t d = 1; d < details.size(); ++d) {
                auto coarse = details[d].find(key);
                // Walls, roofs, pipes and facades exist in detail 0 only, so they end up without
                // coarser levels. Stopping here keeps lods and lodDistances equally long.
                if (coarse == details[d].end()) break;
                coarse->second.computeNormals();
                piece.lods.push_back(std::make_shared<Mesh>(std::move(coarse->second), true));
                piece.lodDistances.push_back(p.propLods[d - 1]);
            }
            g.meshes.push_back(std::move(piece));
        }
    }
};

}  // namespace

// The steps depend on each other: spawn points need the heights, placements need the spawn points,
// and the prop meshes need the placements. The same parameters and seed repeat the same draws.
Ground generateGround(const GroundParams& params, uint64_t seed) {
    Builder b(params, seed);
    b.heights();
    b.hidesAndSpawns();
    b.placements();
    b.terrainMeshes();
    b.waterMesh();
    b.dirtEdges();
    b.cliffs();
    b.propMeshes();
    // A member isn't moved out on return by itself; without std::move the whole ground would be
    // copied.
    return std::move(b.g);
}

}  // namespace ws
