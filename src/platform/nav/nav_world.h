// Navigation for a scene: a navmesh built from the scene's static solid colliders while the scene
// loads, and the crowd that moves every NavAgent over it. The Recast/Detour backend lives in
// nav_world_detour.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace ws {

class NavAgent;

// How the navmesh is cut from the scene. Metres and degrees.
struct NavBuildSettings {
    float cellSize = 0.5f;     // horizontal voxel size: finer finds narrower gaps, builds slower
    float cellHeight = 0.2f;   // vertical voxel size
    float agentHeight = 2.0f;  // clearance an agent needs
    float agentRadius = 0.5f;  // how far the mesh keeps from walls and trees
    float agentMaxClimb = 0.6f;
    float agentMaxSlope = 45.0f;
    // Metres between height samples on the polygons, for ground that is not flat; 0 takes heights
    // from the polygons alone (quicker, right only where the ground is flat or evenly sloped).
    float detailSampleDistance = 3.0f;
    float tileSize = 64.0f;  // the mesh is built in square tiles this wide, in parallel
    int threads = 2;         // worker threads for the tiles (the build itself runs off the main thread)
    // Where built navmeshes are kept between runs, one file per ground, named by a hash of what it
    // was built from (so any change to the ground or to these settings builds it afresh); empty
    // keeps none.
    std::string cacheDir;
};

class NavWorld : public SceneSystem {
  public:
    explicit NavWorld(Scene& scene);
    ~NavWorld() override;

    NavBuildSettings settings;

    // Builds the navmesh from the scene's static colliders (boxes, meshes, height fields; spheres
    // and capsules as their boxes), or reads it from settings.cacheDir when that ground was built
    // before. Triggers, disabled colliders and those on rigid bodies are left out, and so is all
    // beyond the scene's NavBounds when it has any. Runs on the loader's worker thread.
    void prepare() override { build(); }
    // Moves the agents: one crowd update of `seconds` of game time.
    void lateFrame(float seconds) override;

    // Builds (again) now; false when the scene has nothing to walk on.
    bool build();
    // Builds again, now, the tiles that the static solids under `root` touch, for scenery switched
    // on after the scene loaded; every agent then finds its way anew. Returns the tiles rebuilt.
    int rebuildAround(const SceneObject& root);
    bool hasNavMesh() const;
    double lastBuildMilliseconds() const;
    int tileCount() const;
    // True when the last build read its tiles from the cache instead of building them.
    bool lastBuildFromCache() const;
    // The nearest point of the navmesh within halfExtents of `p`.
    std::optional<vec3> nearestPoint(const vec3& p, const vec3& halfExtents = {2, 4, 2}) const;
    // The corners of the shortest way over the navmesh from `from` to `to`, both ends included (each
    // end taken to the nearest point of the navmesh within halfExtents). When `to` cannot be
    // reached, the way ends as near to it as the navmesh goes; empty when an end is off the navmesh.
    std::vector<vec3> findPath(const vec3& from, const vec3& to, const vec3& halfExtents = {2, 4, 2}) const;

    // [SECTION] used by NavAgent
    void attach(NavAgent& a);
    void detach(NavAgent& a);
    struct Impl;

  private:
    Scene* scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ws
