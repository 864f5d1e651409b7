// One parametric quadruped for all twelve species: a single smooth skin over torso, neck, head,
// legs in two segments and tail, with the ears and the features that tell species apart at 200 m
// through a scope (antlers, trunk and tusks, mane, stripes, horns, hump, snout). Parameters come from
// content/animals/<species>.json. The model faces +Z with its origin on the ground between its feet; it is
// skinned to a skeleton of Root, Hips, Spine, Chest, Neck, Head, Tail and four legs of two bones each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/rig.h"
#include "platform/core/mesh.h"
#include "platform/core/params.h"

namespace ws {

// A hit-zone collider in the space of its bone, tagged as the bullet code reads it.
struct HitZone {
    enum class Shape { Box, Sphere };
    std::string tag;  // "Body", "Head", "Brain", "Heart", "Lungs"
    int bone = 0;
    Shape shape = Shape::Sphere;
    vec3 centre{0};
    vec3 size{0};  // box: full extents; sphere: radius in x
};

struct AnimalModel {
    std::string species;
    // Skinned (bone indices into skeleton.bones), with normals. The scene's mesh assets are these
    // themselves: an animal is generated once per process and its meshes are not kept twice.
    std::shared_ptr<Mesh> mesh;
    // Coarser meshes of the same skin for smaller views of the animal, each about a quarter of the
    // triangles of the one before; the same skeleton and weights.
    std::vector<std::shared_ptr<Mesh>> lods;
    Skeleton skeleton;
    std::vector<HitZone> zones;
    std::vector<Clip> clips;               // idle, walk, run, graze, attack, death
    float shoulderHeight = 0, length = 0;  // metres, as built (for checks and camera framing)
    float walkSpeed = 1, runSpeed = 5;     // metres a second the walk and run clips were timed for
    bool dangerous = false;                // chases and attacks the hunter
};

// The levels of detail every species has: `AnimalModel::mesh` and its `lods`.
constexpr int kAnimalLevels = 3;

// Builds a species from its parameter object. `seed` varies only small details (coat shading);
// the same parameters and seed give the same model. `levels`, when given, are the meshes an
// earlier run made from the same parameters, seed and code (finest first, kAnimalLevels of them):
// they are taken as they are instead of being made again, which is most of the work.
AnimalModel generateQuadruped(const Params& species, uint64_t seed, std::vector<MeshData> levels = {});

// The twelve species with parameter files, in the order of the level catalogue and missions.
const std::vector<std::string>& speciesNames();

}  // namespace ws
