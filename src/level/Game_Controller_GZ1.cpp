/*
 * Applies an environment's look while the gameplay scene is being created. onCreate reads the
 * three static flags and calls dress for each one set; dress switches weather, water, sound and
 * fog, picks sky and scope reflection by the environment's number, then calls materialize for the
 * landscape meshes. When several flags are set, later calls overwrite shared settings such as sky
 * and materials, while objects that a later environment does not mention stay as the earlier one
 * left them. The infrared button is handled separately in onBegin.
 */
#include "level/Game_Controller_GZ1.h"

#include "level/level_table.h"
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_settings.h"
#include "state/GlobalScripts.h"

namespace ws {

// Static, so the choice outlives the scene in which it was made. This class reads the flags but
// does not clear them: one left set is applied again at the next creation.
bool Game_Controller_GZ1::Forest = false;
bool Game_Controller_GZ1::Desert = false;
bool Game_Controller_GZ1::Snow = false;
Ref<Game_Controller_GZ1> Game_Controller_GZ1::instance;

void Game_Controller_GZ1::reflect(TypeBuilder<Game_Controller_GZ1>& t) {
    using G = Game_Controller_GZ1;
    // Each string matches its member's spelling exactly, unusual ones such as "ScopeCupemap" and
    // "ForestGroudBrush" included.
    t.staticField("Forest", &G::Forest)
        .staticField("Desert", &G::Desert)
        .staticField("Snow", &G::Snow)
        .staticField("instance", &G::instance)
        .field("water", &G::water)
        .field("Raining", &G::Raining)
        .field("Storm", &G::Storm)
        .field("Snowfalling", &G::Snowfalling)
        .field("ForestSound", &G::ForestSound)
        .field("DesertSound", &G::DesertSound)
        .field("SnowSound", &G::SnowSound)
        .field("skyboxes", &G::skyboxes)
        .field("ScopeMaterial", &G::ScopeMaterial)
        .field("ScopeCupemap", &G::ScopeCupemap)
        .field("CliffMesh", &G::CliffMesh)
        .field("DirtEdgeMesh", &G::DirtEdgeMesh)
        .field("GroundBrushMesh", &G::GroundBrushMesh)
        .field("TreeMesh", &G::TreeMesh)
        .field("WallMesh", &G::WallMesh)
        .field("PipeMesh", &G::PipeMesh)
        .field("TerrainMesh", &G::TerrainMesh)
        .field("TexFasedMesh", &G::TexFasedMesh)
        .field("stonemesh", &G::stonemesh)
        .field("ForestCliff", &G::ForestCliff)
        .field("ForestDirtEdge", &G::ForestDirtEdge)
        .field("ForestGroudBrush", &G::ForestGroudBrush)
        .field("ForestTrees", &G::ForestTrees)
        .field("ForestWallRoof", &G::ForestWallRoof)
        .field("ForestPiper", &G::ForestPiper)
        .field("ForestTerrain", &G::ForestTerrain)
        .field("ForestTexFased", &G::ForestTexFased)
        .field("foreststone", &G::foreststone)
        .field("DesertCliff", &G::DesertCliff)
        .field("DesertDirtEdge", &G::DesertDirtEdge)
        .field("DesertGroudBrush", &G::DesertGroudBrush)
        .field("DesertTrees", &G::DesertTrees)
        .field("DesertWallRoof", &G::DesertWallRoof)
        .field("DesertPiper", &G::DesertPiper)
        .field("DesertTerrain", &G::DesertTerrain)
        .field("DesertTexFased", &G::DesertTexFased)
        .field("desertstone", &G::desertstone)
        .field("SnowCliff", &G::SnowCliff)
        .field("SnowDirtEdge", &G::SnowDirtEdge)
        .field("SnowGroudBrush", &G::SnowGroudBrush)
        .field("SnowTrees", &G::SnowTrees)
        .field("SnowWallRoof", &G::SnowWallRoof)
        .field("SnowPiper", &G::SnowPiper)
        .field("SnowTerrain", &G::SnowTerrain)
        .field("SnowTexFased", &G::SnowTexFased)
        .field("snowstone", &G::snowstone)
        .field("InfraredBtn", &G::InfraredBtn);
}

namespace {
// Skips an unset reference, so a scene without, say, a Storm object can still be dressed.
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
// Turns 0 to 255 channels into 0 to 1. The float divisor matters: integer division would make
// every value below 255 zero. 63 becomes about 0.247.
Colour rgba8(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
}  // namespace

void Game_Controller_GZ1::onCreate() {
    instance = this;
    // The menu pauses all sound while this scene loads.
    AudioListener::setPaused(false);
    // Separate tests instead of an else chain, so that more than one environment can be applied.
    // The order decides which one wins on shared settings.
    if (Forest) dress(ForestEnv);
    if (Desert) dress(DesertEnv);
    if (Snow) dress(SnowEnv);
}

void Game_Controller_GZ1::onBegin() {
    // Only switches the button on; on other levels it keeps its authored state.
    if (levels::isInfraredLevel(GlobalScripts::CurrLevelIndex)) setActive(InfraredBtn, true);
}

// The switch covers what differs in kind between environments; the steps after it run for each of
// them and depend on the number of env alone.
void Game_Controller_GZ1::dress(Env env) {
    RenderSettings& look = RenderSettings::current();
    switch (env) {
        case ForestEnv:
            setActive(water, true);
            setActive(Raining, true);
            setActive(ForestSound, true);
            look.fog = true;
            look.fogDensity = 0.005f;
            look.fogColour = rgba8(63, 36, 3, 255);
            break;
        case DesertEnv:
            // The desert keeps the fog the scene was authored with.
            setActive(water, false);
            setActive(Storm, true);
            // Matters when the forest flag is set as well: forest was applied first and has turned
            // the rain on.
            setActive(Raining, false);
            setActive(DesertSound, true);
            break;
        case SnowEnv:
            setActive(water, false);
            setActive(Snowfalling, true);
            setActive(SnowSound, true);
            look.fog = true;
            // More than twice the forest's density, so distant things fade out sooner.
            look.fogDensity = 0.013f;
            look.fogColour = rgba8(152, 152, 152, 255);
            break;
    }
    // A list too short for this environment leaves the present sky in place. Env values start at
    // 0, so no lower bound is needed.
    if (env < static_cast<int>(skyboxes.size())) look.skybox = skyboxes[env];
    if (ScopeMaterial && env < static_cast<int>(ScopeCupemap.size()))
        ScopeMaterial->setTexture("_Cube", ScopeCupemap[env]);
    materialize(env);
}

void Game_Controller_GZ1::materialize(Env env) {
    // Holds pointers to the members, so building the table copies neither the mesh lists nor the
    // materials. The table lives for this call only.
    struct Group {
        MeshGroup* meshes;
        // The order must match the values of Env, because env is used directly as the index:
        // DesertEnv is 2, so CliffMesh receives DesertCliff. Reordering either side alone would
        // mix up the landscapes.
        std::shared_ptr<Material>* byEnv[3];  // snow, forest, desert
    };
    const Group groups[] = {
        {&CliffMesh, {&SnowCliff, &ForestCliff, &DesertCliff}},
        {&DirtEdgeMesh, {&SnowDirtEdge, &ForestDirtEdge, &DesertDirtEdge}},
        {&GroundBrushMesh, {&SnowGroudBrush, &ForestGroudBrush, &DesertGroudBrush}},
        {&TreeMesh, {&SnowTrees, &ForestTrees, &DesertTrees}},
        {&WallMesh, {&SnowWallRoof, &ForestWallRoof, &DesertWallRoof}},
        {&PipeMesh, {&SnowPiper, &ForestPiper, &DesertPiper}},
        {&TerrainMesh, {&SnowTerrain, &ForestTerrain, &DesertTerrain}},
        {&TexFasedMesh, {&SnowTexFased, &ForestTexFased, &DesertTexFased}},
        {&stonemesh, {&snowstone, &foreststone, &desertstone}},
    };
    // Gives each renderer of a group that group's one material for env; unset renderers are
    // skipped.
    for (const Group& g : groups)
        for (const Ref<RenderComponent>& r : *g.meshes)
            if (r) r->setMaterial(*g.byEnv[env]);
}

}  // namespace ws
