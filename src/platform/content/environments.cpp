#include "platform/content/environments.h"

namespace ws {

const char* environmentName(Environment e) {
    static constexpr const char* names[kEnvironmentCount] = {"forest", "desert", "snow"};
    return names[static_cast<int>(e)];
}

namespace {
// One entry per environment under `p`, each an object; `material` also asks for a "shader".
std::array<Json, kEnvironmentCount> perEnvironment(const Params& p, bool material) {
    std::array<Json, kEnvironmentCount> out;
    for (int e = 0; e < kEnvironmentCount; ++e) {
        const char* name = environmentName(static_cast<Environment>(e));
        const Params entry = p.at(name);
        if (material) entry.need<std::string>("shader");
        out[e] = entry.json();
    }
    return out;
}
}  // namespace

EnvironmentMaterials readEnvironmentMaterials(const Params& p) {
    EnvironmentMaterials m;
    const Params groups = p.at("groups");
    for (int g = 0; g < kGroundGroupCount; ++g)
        m.groups[g] = perEnvironment(groups.at(groundGroupName(static_cast<GroundGroup>(g))), true);
    m.sky = perEnvironment(p.at("sky"), true);
    m.lens = perEnvironment(p.at("scopeLens"), false);
    return m;
}

}  // namespace ws
