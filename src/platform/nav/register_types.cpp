#include "platform/nav/register_types.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"

namespace ws {

void registerNavTypes(Registry& r) {
    r.add<NavAgent>("NavAgent");
}

void installNav(Engine& e) {
    e.addSystemFactory([](Scene& s) { s.addSystem(typeid(NavWorld), std::make_unique<NavWorld>(s)); });
}

}  // namespace ws
