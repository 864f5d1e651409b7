#include "platform/host/platform_setup.h"

#include <csignal>
#include <filesystem>

#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/content/content_library.h"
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
#include "platform/store/pref_store.h"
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
    // So are the animals' meshes, made once and read at every later start.
    setContentCacheDir((std::filesystem::path(data) / "generated").string());
    installKit(e);
}

namespace {
volatile std::sig_atomic_t terminateSignal = 0;
}  // namespace

void installTerminationHandlers() {
    // A system asking the game to end (logout, shutdown, Ctrl-C) ends it the orderly way, through
    // the save flush, instead of killing it on the spot.
    struct sigaction sa {};
    sa.sa_handler = [](int) { terminateSignal = 1; };
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read of the driver's input returns at once
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool appQuitRequested() {
    if (terminateSignal) return true;
    const App* a = Engine::exists() ? Engine::current().service<App>() : nullptr;
    return a && a->quitRequested();
}

void flushSavedProgress(Engine& e) {
    if (PrefStore* p = e.service<PrefStore>()) p->flush();
}

}  // namespace ws
