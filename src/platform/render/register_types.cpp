/*
 * Ties the renderer into the engine: its component types go into the registry under text names,
 * its asset loaders are installed, and a factory that adds a Renderer of its own to the scene it
 * is handed goes to the engine.
 */
#include "platform/render/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"

namespace ws {

void registerRenderTypes(Registry& r) {
    r.add<Camera>("Camera");
    r.add<RenderComponent>("RenderComponent");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.add<Light>("Light");
    // The registered name is shorter than the C++ one: "RenderSettings" stands for
    // SceneRenderSettings.
    r.add<SceneRenderSettings>("RenderSettings");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<TrailRenderer>("TrailRenderer");
    r.add<ImageEffect>("ImageEffect");
    r.add<ColourTintEffect>("ColourTintEffect");
    r.add<FocusBlurEffect>("FocusBlurEffect");
}

void installRender(Engine& e) {
    installRenderAssetLoaders();
    e.addSystemFactory([](Scene& s) { s.addSystem(typeid(Renderer), std::make_unique<Renderer>(s)); });
}

}  // namespace ws
