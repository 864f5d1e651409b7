#include "game_types.h"

#include "ads/register_types.h"
#include "animals/register_types.h"
#include "hud/register_types.h"
#include "level/register_types.h"
#include "menus/register_types.h"
#include "platform/core/registry.h"
#include "state/register_types.h"
#include "weapon/register_types.h"

namespace ws {

void registerGameTypes(Registry& r) {
    // Base types first: a type that inherits fields must find its base registered.
    registerStateTypes(r);
    registerAnimalsTypes(r);
    registerWeaponTypes(r);
    registerLevelTypes(r);
    registerHudTypes(r);
    registerMenusTypes(r);
    registerAdsTypes(r);
}

}  // namespace ws
