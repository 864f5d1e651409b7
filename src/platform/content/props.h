// Vegetation and prop models of the hunting ground. Each writes into a mesh of its material group.
// Vertex colours carry only brightness (ambient occlusion, per-instance variation) so that one
// material per environment decides the hue; where one group holds two surfaces (bark and needles,
// planks and roofing) the uvs select the left or right half of the group's texture.
#pragma once

#include <vector>

#include "platform/content/ground.h"
#include "platform/content/noise.h"

namespace ws::props {

inline constexpr vec4 kLeftHalf{0, 0, 0.5f, 1};
inline constexpr vec4 kRightHalf{0.5f, 0, 1, 1};

// `detail` 0 is the full model; 1 and 2 are coarser ones for far away, drawing the same random
// numbers, so that one seed gives the same tree at every detail.
void conifer(MeshData& trees, const mat4& t, noise::Rng& rng, int detail = 0);
void broadleaf(MeshData& trees, const mat4& t, noise::Rng& rng, int detail = 0);
void brush(MeshData& groundBrush, const mat4& t, noise::Rng& rng, int detail = 0);
void grassTuft(MeshData& groundBrush, const mat4& t, noise::Rng& rng, int detail = 0);
// A rounded rock with a bumpy outline; `radii` in metres.
void rock(MeshData& m, const mat4& t, const vec3& radii, noise::Rng& rng, int segments = 9);

// Where the parts of a building go.
struct BuildingOut {
    MeshData& wallsRoofs;
    MeshData& pipes;
    MeshData& facades;
    std::vector<StaticCollider>& colliders;
};
// A log cabin with a gable roof and a stove pipe, about 7 x 5 m, origin at the floor centre.
void cabin(BuildingOut& out, const vec3& position, float yaw, noise::Rng& rng);
// Roofless brick ruin with a rendered facade and a run of old pipes along one wall.
void ruin(BuildingOut& out, const vec3& position, float yaw, noise::Rng& rng);
// A raised hide: four posts, a plank platform `height` metres up, a railing and a ladder.
void hide(MeshData& wallsRoofs, std::vector<StaticCollider>& colliders, const vec3& base, float height,
          float yaw);

// Camp and field props of the mission sites, each at `base` on the ground, turned by `yaw` degrees.
// A ridge tent of canvas over a pole frame, about 3 x 2.4 m and 1.8 m high.
void tent(MeshData& wallsRoofs, std::vector<StaticCollider>& colliders, const vec3& base, float yaw);
// A ring of stones round a few crossed, charred logs.
void campfire(MeshData& stones, MeshData& trees, const vec3& base, noise::Rng& rng);
// Split logs stacked between two stakes, about 2.4 m long.
void woodpile(MeshData& trees, std::vector<StaticCollider>& colliders, const vec3& base, float yaw,
              noise::Rng& rng);
// One span of post-and-rail fence between two points on the ground.
void fence(MeshData& wallsRoofs, std::vector<StaticCollider>& colliders, const vec3& from, const vec3& to);
// A fire-killed tree: a blackened trunk with a few bare branches, standing or fallen.
void burntTree(MeshData& trees, const mat4& t, noise::Rng& rng, bool fallen);

}  // namespace ws::props
