// The environment dresser of the gameplay scene: turns the one authored landscape into forest,
// desert or snow (weather, water, ambient sound, fog, sky, the scope's reflection and the
// materials of every landscape mesh group) and shows the infrared button on the infrared levels.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace ws {

class Game_Controller_GZ1 : public Component {
  public:
    static void reflect(TypeBuilder<Game_Controller_GZ1>& t);

    // Set by the level lists before the gameplay scene loads. Independent flags: when more than
    // one is set, each set environment is applied in the order forest, desert, snow.
    static bool Forest;
    static bool Desert;
    static bool Snow;
    static Ref<Game_Controller_GZ1> instance;

    Ref<SceneObject> water;
    Ref<SceneObject> Raining;      // forest weather
    Ref<SceneObject> Storm;        // desert weather
    Ref<SceneObject> Snowfalling;  // snow weather
    Ref<SceneObject> ForestSound, DesertSound, SnowSound;
    std::vector<std::shared_ptr<Material>> skyboxes;     // 0 snow, 1 forest, 2 desert
    std::shared_ptr<Material> ScopeMaterial;             // the lens; "_Cube" holds the reflection
    std::vector<std::shared_ptr<Texture>> ScopeCupemap;  // 0 snow, 1 forest, 2 desert

    using MeshGroup = std::vector<Ref<RenderComponent>>;
    MeshGroup CliffMesh, DirtEdgeMesh, GroundBrushMesh, TreeMesh, WallMesh, PipeMesh, TerrainMesh,
        TexFasedMesh, stonemesh;

    std::shared_ptr<Material> ForestCliff, ForestDirtEdge, ForestGroudBrush, ForestTrees, ForestWallRoof,
        ForestPiper, ForestTerrain, ForestTexFased, foreststone;
    std::shared_ptr<Material> DesertCliff, DesertDirtEdge, DesertGroudBrush, DesertTrees, DesertWallRoof,
        DesertPiper, DesertTerrain, DesertTexFased, desertstone;
    std::shared_ptr<Material> SnowCliff, SnowDirtEdge, SnowGroudBrush, SnowTrees, SnowWallRoof, SnowPiper,
        SnowTerrain, SnowTexFased, snowstone;

    Ref<SceneObject> InfraredBtn;  // inactive as authored

    void onCreate() override;
    void onBegin() override;

  private:
    enum Env { SnowEnv = 0, ForestEnv = 1, DesertEnv = 2 };  // the index into skyboxes and ScopeCupemap
    void dress(Env env);
    void materialize(Env env);
};

}  // namespace ws
