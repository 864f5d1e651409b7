/*
 * When the scene begins, turns a mission level's index into a place in the list and activates that
 * object. On a hunt level nothing is switched.
 */
#include "level/Level_ManagerssB.h"

#include "level/level_table.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "state/GlobalScripts.h"

namespace ws {

Ref<Level_ManagerssB> Level_ManagerssB::instance;

void Level_ManagerssB::reflect(TypeBuilder<Level_ManagerssB>& t) {
    t.staticField("instance", &Level_ManagerssB::instance).field("levels", &Level_ManagerssB::levels);
}

void Level_ManagerssB::onCreate() {
    instance = this;
}

void Level_ManagerssB::onBegin() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (!levels::isMission(level)) return;
    // Level 17 gives k = 2. A short list or an unset entry activates nothing.
    const int k = level - levels::kFirstMission;
    if (k < static_cast<int>(levels.size()) && levels[k]) levels[k]->setActive(true);
}

}  // namespace ws
