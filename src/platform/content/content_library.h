// Generated content, made once per process and shared. The scene names generated meshes and
// textures in its files with {"gen": ...} descriptions; the asset library caches each description's
// asset, and the costly whole-ground and per-species models behind them are cached here by file
// and seed, so the ninety-odd ground meshes come from one generation.
//
// Mesh descriptions:
//   {"gen": "ground", "mesh": "terrain_3_5"}    one ground mesh by name, or "water"
//       optional "file" (default "ground/ground.json") and "seed" (default 1)
//   {"gen": "quadruped", "species": "stag"}     the skinned animal, optional "seed"
//   {"gen": "rifle", "rifle": 3, "part": "Bolt"}   a part of rifle 3 (Body, Bolt, Scope, Magazine)
//   {"gen": "cartridge", "part": "tip"}         tip, casing or spentCase
// Texture descriptions: see textures.h.
#pragma once

#include <memory>
#include <string>

#include "platform/content/ground.h"
#include "platform/content/quadruped.h"
#include "platform/content/rifle.h"
#include "platform/content/sounds.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace ws {

std::shared_ptr<const Ground> cachedGround(const std::string& file, uint64_t seed);
std::shared_ptr<const AnimalModel> cachedAnimal(const std::string& species, uint64_t seed);
std::shared_ptr<const RifleModel> cachedRifle(int index);
std::shared_ptr<const CartridgeModel> cachedCartridge();

// The asset-library loaders for generated meshes and textures (desc: an object with "gen").
std::shared_ptr<Mesh> loadGeneratedMesh(const Json& desc, ReadContext& ctx);
std::shared_ptr<Texture> loadGeneratedTexture(const Json& desc, ReadContext& ctx);
// A sound by its name in content/sounds/sounds.json, or a description object.
SoundData loadSound(const Json& desc, ReadContext& ctx);

// Drops the cached models (tests that edit content files).
void clearContentCache();

}  // namespace ws
