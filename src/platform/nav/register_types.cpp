/*
 * Makes the navigation components known to a registry by name, and hands the engine a factory that
 * equips a scene with its own NavWorld.
 */
#include "platform/nav/register_types.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_bounds.h"
#include "platform/nav/nav_world.h"

namespace ws {

void registerNavTypes(Registry& r) {
    r.add<NavAgent>("NavAgent");
    r.add<NavBounds>("NavBounds");
}

void installNav(Engine& e, const std::string& cacheDir) {
    // cacheDir is captured by value because the factory may run after installNav has returned.
    e.addSystemFactory([cacheDir](Scene& s) {
        auto w = std::make_unique<NavWorld>(s);
        w->settings.cacheDir = cacheDir;
        s.addSystem(typeid(NavWorld), std::move(w));
    });
}

}  // namespace ws
