// The hunting ground: one authored landscape that the environment dresser re-materials as forest,
// desert or snow. generateGround is a pure function of its parameters and a seed; the scene reads
// its height field (physics, navmesh), its meshes (nine material groups), its colliders and its
// placement lists (hides with hunter start points, animal spawn points).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/core/params.h"

namespace ws {

// The nine groups whose materials the environment dresser swaps, in the dresser's order.
enum class GroundGroup { Cliff, DirtEdge, GroundBrush, Trees, WallsRoofs, Pipes, Terrain, Facades, Stones };
inline constexpr int kGroundGroupCount = 9;
// "cliff", "dirtEdge", "groundBrush", "trees", "wallsRoofs", "pipes", "terrain", "facades", "stones".
const char* groundGroupName(GroundGroup g);

struct GroundMesh {
    GroundMesh(GroundGroup g, std::string n, MeshData m);
    GroundGroup group;
    std::string name;  // unique within the ground, e.g. "terrain_3_5", "trees_1_2"
    // World space, metres, with normals. The scene's mesh asset is this one: the ground is
    // generated once per process and its pieces are not kept twice. Only drawn: the ground's
    // colliders are its own.
    std::shared_ptr<Mesh> mesh;
    // Coarser versions of the piece (terrain, trees, brush and stones), drawn from lodDistances[i]
    // metres on; see MeshRenderer.
    std::vector<std::shared_ptr<Mesh>> lods;
    std::vector<float> lodDistances;
};

// Primitive colliders for static geometry other than the height field. Sizes in metres.
struct StaticCollider {
    enum class Shape { Box, Capsule, Sphere };
    Shape shape = Shape::Box;
    vec3 centre{0};
    float yaw = 0;  // degrees about +Y
    vec3 size{1};   // box: full extents; capsule: (radius, height, -); sphere: (radius, -, -)
};

struct Placement {
    vec3 position{0};  // on the ground
    float yaw = 0;     // degrees
    float scale = 1;
    int variant = 0;  // which model of its kind (conifer 0 / broadleaf 1, cabin 0 / ruin 1...)
};

// A raised hide: a platform on posts with a hunter start point on top.
struct Hide {
    vec3 base{0};          // ground under the platform centre
    float platformHeight;  // metres above `base`
    vec3 startPoint{0};    // where the hunter's feet go
    float yaw = 0;         // the hunter looks this way, towards the spawn area
};

struct SpawnPoint {
    vec3 position{0};
    float yaw = 0;
};

struct GroundParams {
    float size = 600;      // metres, square
    int samples = 257;     // height samples along each side
    int chunks = 8;        // terrain meshes along each side
    float propCell = 150;  // props are merged into meshes per cell of this size, metres
    struct {
        float height = 16, scale = 170;
        int octaves = 5;
    } hills;
    struct {
        float radius = 262, width = 24, height = 38, jitter = 14;
    } cliffs;
    struct {
        vec2 centre{110, 70};
        float radius = 42, depth = 3.5f;
    } lake;
    struct {
        float width = 4, depth = 0.3f;
        std::vector<std::vector<vec2>> paths;
    } tracks;
    struct HideSite {
        vec2 position;
        float height;
    };
    std::vector<HideSite> hides;
    struct {
        int count = 20, near = 4;
        float nearMin = 62, nearMax = 95, min = 60, max = 250, spacing = 16;
    } spawns;
    struct {
        int count = 380;
        float patchScale = 90, coniferShare = 0.55f, clearing = 14;
    } trees;
    int brush = 480, grass = 1400, stones = 170;
    // Levels of detail: from each distance on (metres, ascending) the terrain draws with half the
    // samples of the level before, and trees, brush and stones with fewer faces.
    std::vector<float> terrainLods{80, 160};
    std::vector<float> propLods{60, 140};
    struct BuildingSite {
        vec2 position;
        float yaw;
        int variant;
    };  // 0 cabin, 1 ruin
    std::vector<BuildingSite> buildings;
};

// Reads content/ground/ground.json (or any file of that form).
GroundParams readGroundParams(const Params& p);

struct Ground {
    float size = 0;
    int samples = 0;
    // samples * samples heights in metres, row by row from -z to +z, each row from -x to +x; the
    // ground spans [-size/2, size/2] on x and z.
    std::vector<float> heights;
    float heightAt(float x, float z) const;  // bilinear, clamped at the border
    vec3 normalAt(float x, float z) const;

    // Nothing walks further than this from the centre: half way up the ring of cliffs where it
    // stands farthest out. The navmesh ends there.
    float walkRadius = 0;

    float waterLevel = 0;
    MeshData water;  // the lake's surface, not one of the nine groups (the dresser switches it)

    std::vector<GroundMesh> meshes;
    std::vector<StaticCollider> colliders;
    std::vector<Placement> trees, brush, grass, stones, buildings;
    std::vector<Hide> hides;
    std::vector<SpawnPoint> spawnPoints;  // the first four are close to hide 0
};

Ground generateGround(const GroundParams& params, uint64_t seed);

}  // namespace ws
