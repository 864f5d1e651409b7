// A site on the hunting ground: the hunter's start points, the animal spawn points and the scenery
// of one part of the ground, made for the ground it stands on (every point and prop on the height
// field). Spawn points are drawn in the site's areas where the hunter's eye on the first start
// point sees them over the terrain, past the ground's trees and buildings and the site's own props.
// generateSite is a pure function of its parameters, the ground and a seed.
#pragma once

#include <string>
#include <vector>

#include "platform/content/ground.h"

namespace ws {

struct SiteParams {
    std::string ground = "ground/ground.json";
    // Where the hunter starts: a new hide (`position`, `height`) or one of the ground's hides
    // (`groundHide`); either looks towards the first spawn area.
    struct Start {
        vec2 position{0};
        float height = 0;  // metres; 0 stands on the ground
        int groundHide = -1;
    };
    std::vector<Start> starts;
    struct Area {
        vec2 centre{0};
        float radius = 30;  // metres
        int count = 4;      // spawn points drawn in it
    };
    std::vector<Area> areas;
    float spacing = 12;      // metres between spawn points
    float minDistance = 45;  // metres from the first start point
    float maxDistance = 230;
    // Props: tent, campfire, woodpile, fence (along `path`), burntTree, conifer, broadleaf, rock,
    // cabin, ruin, hide; `count` > 1 scatters that many within `radius` of `position`.
    struct Prop {
        std::string kind;
        vec2 position{0};
        float yaw = 0;  // degrees
        float scale = 1;
        int count = 1;
        float radius = 0;
        std::vector<vec2> path;
    };
    std::vector<Prop> props;
};

// Reads a content/sites file; errors name the file and the place.
SiteParams readSiteParams(const Params& p);

struct Site {
    std::vector<SpawnPoint> startPoints;  // the hunter's feet, facing the spawn areas
    std::vector<SpawnPoint> spawnPoints;
    std::vector<GroundMesh> meshes;  // world space, one per material group used, named after it
    std::vector<StaticCollider> colliders;
};

Site generateSite(const SiteParams& params, const Ground& ground, uint64_t seed);

}  // namespace ws
