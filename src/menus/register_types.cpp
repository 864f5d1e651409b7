#include "menus/register_types.h"

#include "menus/Guns_Selection_GZ1.h"
#include "menus/LevelPicker.h"
#include "platform/core/registry.h"

namespace ws {

void registerMenusTypes(Registry& r) {
    Guns_Selection_GZ1::registerType(r);
    r.add<LevelPicker>("LevelPicker");
}

}  // namespace ws
