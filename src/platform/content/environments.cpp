/*
 * Turns an Environment or a ground group into the asset names that content files use, and a name
 * back into its Environment. All of the name builders go through environmentName, so its table
 * decides the spelling in each of them.
 */
#include "platform/content/environments.h"

namespace ws {

const char* environmentName(Environment e) {
    // The enum value is the index, so this order must match Environment's.
    static constexpr const char* names[kEnvironmentCount] = {"forest", "desert", "snow"};
    return names[static_cast<int>(e)];
}

Environment environmentNamed(const std::string& name, const ReadContext& ctx) {
    for (int e = 0; e < kEnvironmentCount; ++e)
        if (name == environmentName(static_cast<Environment>(e))) return static_cast<Environment>(e);
    ctx.fail("an environment (forest, desert or snow), got \"" + name + "\"");
}

std::string groundMaterialName(GroundGroup g, Environment e) {
    return std::string("ground/") + groundGroupName(g) + "_" + environmentName(e);
}
std::string waterMaterialName(Environment e) {
    return std::string("ground/water_") + environmentName(e);
}
std::string skyMaterialName(Environment e) {
    return std::string("sky/") + environmentName(e);
}
std::string lensTextureName(Environment e) {
    return std::string("lens/") + environmentName(e);
}

}  // namespace ws
