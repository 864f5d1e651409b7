#include "platform/host/platform_setup.h"

#include <filesystem>

#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/content/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/host/app_main.h"
#include "platform/input/register_types.h"
#include "platform/kit/register_types.h"
#include "platform/nav/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/app_services.h"
#include "platform/services/register_types.h"
#include "platform/store/data_dir.h"
#include "platform/store/register_types.h"
#include "platform/ui/register_types.h"

namespace ws {

void registerPlatformTypes(Registry& r) {
    registerPhysicsTypes(r);
    registerNavTypes(r);
    registerAnimTypes(r);
    registerAudioTypes(r);
    registerInputTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerContentTypes(r);
    registerKitTypes(r);
    registerStoreTypes(r);
    registerServicesTypes(r);
}

void installPlatform(Engine& e, const HostOptions& o) {
    const std::string data = dataDirectory(o.dataDir);
    installStore(e, data);
    installServices(e, data, !o.headless);
    installScene(e);
    installPhysics(e);
    // Navmeshes are kept with the saved progress: a fresh data folder starts with none.
    installNav(e, (std::filesystem::path(data) / "navmesh").string());
    installAnim(e);
    installAudio(e, o.mute);
    installInput(e);
    installRender(e);
    installUi(e);
    installContent(e);
    installKit(e);
}

bool appQuitRequested() {
    const App* a = Engine::exists() ? Engine::current().service<App>() : nullptr;
    return a && a->quitRequested();
}

}  // namespace ws
