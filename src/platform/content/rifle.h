// Rifles from content/rifles/rifle<N>.json: bolt-action or semi-automatic, with their own stock,
// barrel, scope and magazine. Each rifle is a few part meshes (Body, Bolt, Scope, Magazine) under
// one root so the bolt and magazine can move, and its bolt and reload clips animate those parts.
// The rifle points along +Z with its origin at the trigger; metres.
#pragma once

#include <string>
#include <vector>

#include "platform/content/rig.h"
#include "platform/core/mesh.h"
#include "platform/core/params.h"

namespace ws {

struct RiflePart {
    std::string name;  // "Body", "Bolt", "Scope", "Magazine": the child object it becomes
    vec3 position{0};  // rest position under the rifle root; the mesh is local to it
    MeshData mesh;
};

struct RifleModel {
    std::string name;  // shown in the shop
    bool semiAuto = false;
    std::vector<RiflePart> parts;
    vec3 muzzle{0};                       // where shots and the muzzle glow start
    vec3 eyePoint{0};                     // behind the scope's ocular lens
    std::vector<Clip> clips;              // "bolt" (cycling after a shot) and "reload"
    float shotPitch = 1, shotLength = 1;  // for the synthesised gunshot
};

RifleModel generateRifle(const Params& rifle, uint64_t seed);

// The cartridge: a bullet of two visible parts (the jacketed tip and the brass case) and the
// spent case the bolt ejects. Calibre and length in metres; the cartridge points along +Z.
struct CartridgeModel {
    MeshData tip, casing, spentCase;
};
CartridgeModel generateCartridge(float calibre = 0.0078f, float length = 0.071f);

inline constexpr int kRifleCount = 10;

}  // namespace ws
