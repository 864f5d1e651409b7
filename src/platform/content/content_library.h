// Generated content, made once per process and shared. Scene and template files name generated
// assets with {"gen": ...} descriptions that the renderer's and the audio's loaders hand to the
// generators registered here; the asset library caches each description's asset, and the costly
// whole-ground and per-species models behind them are cached here by file and seed, so the
// ninety-odd ground meshes come from one generation.
//
// Mesh descriptions (kind "mesh"):
//   {"gen": "ground", "mesh": "terrain_3_5"}    one ground mesh by name, or "water"
//       optional "file" (default "ground/ground.json") and "seed" (default 1)
//   {"gen": "quadruped", "species": "stag"}     the skinned animal, optional "seed"
//   {"gen": "rifle", "rifle": 3, "part": "Bolt"}   a part of rifle 3 (Body, Bolt, Scope, Magazine)
//   {"gen": "cartridge", "part": "tip"}         tip, casing or spentCase
//   {"gen": "site", "site": "mission15", "group": "trees"}   a site's props of one material group
// Texture descriptions (kind "texture"): see textures.h.
// Audio clip descriptions (kind "audioclip"):
//   {"gen": "bolt"}, {"gen": "ambience", "kind": "snow"}...  any sound of sounds.h with its values
//   {"gen": "gunshot", "rifle": 3}              rifle 3's gunshot (its file's "sound" values)
//   {"gen": "sound", "name": "forestAmbience"}  a sound listed in content/sounds/sounds.json
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/content/ground.h"
#include "platform/content/quadruped.h"
#include "platform/content/rifle.h"
#include "platform/content/site.h"
#include "platform/content/sounds.h"

namespace ws {

std::shared_ptr<const Ground> cachedGround(const std::string& file, uint64_t seed);
std::shared_ptr<const AnimalModel> cachedAnimal(const std::string& species, uint64_t seed);
std::shared_ptr<const RifleModel> cachedRifle(int index);
std::shared_ptr<const CartridgeModel> cachedCartridge();
// content/sites/<name>.json on the ground it names (seed 1).
std::shared_ptr<const Site> cachedSite(const std::string& name);
// The "site" value of a description, checked to be a plain file name.
std::string siteName(const Params& p);

// Adds the mesh, texture and clip generators above to the render and audio generator tables.
void registerContentGenerators();

// The sound a description asks for (the forms above, "gen" included); errors through ctx.
SoundData describedSound(const Json& desc, ReadContext& ctx);
AudioClip toAudioClip(const SoundData& s, std::string name);

// Drops the cached models (tests that edit content files).
void clearContentCache();

// Where generated content (animals' meshes, grounds, sites, textures, sounds) is kept between
// runs, keyed by its parameter files, seed and the generators' code, so that a later start reads them instead
// of making them again; empty (the default) keeps none.
void setContentCacheDir(const std::string& dir);

}  // namespace ws
