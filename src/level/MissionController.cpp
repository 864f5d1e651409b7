#include "level/MissionController.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_world.h"

namespace ws {

Ref<MissionController> MissionController::instance;

void MissionController::reflect(TypeBuilder<MissionController>& t) {
    using M = MissionController;
    t.staticField("instance", &M::instance)
        .field("Targets_Root", &M::Targets_Root)
        .field("Player_Root", &M::Player_Root)
        .field("TargetsObject", &M::TargetsObject)
        .field("TargetCount", &M::TargetCount)
        .field("Total_TargetCount", &M::Total_TargetCount)
        .field("EnableObjects", &M::EnableObjects)
        .field("DisableObjects", &M::DisableObjects)
        .field("PlayerPosNo", &M::PlayerPosNo)
        .field("RandomPostions", &M::RandomPostions)
        .field("isallocated", &M::isallocated)
        .field("PlayerPostions", &M::PlayerPostions)
        .field("MainPlayer", &M::MainPlayer)
        .op("ActiveMainPlayer", &M::ActiveMainPlayer);
}

namespace {
std::vector<Ref<SceneObject>> childrenOf(const Ref<SceneObject>& root) {
    std::vector<Ref<SceneObject>> out;
    if (root)
        for (Transform* c : root->transform().children()) out.emplace_back(&c->object());
    return out;
}
}  // namespace

void MissionController::onCreate() {
    instance = this;
}

void MissionController::onBegin() {
    RandomPostions = childrenOf(Targets_Root);
    isallocated.assign(RandomPostions.size(), 0);
    PlayerPostions = childrenOf(Player_Root);
    if (Total_TargetCount > 0) {
        bool room = true;
        for (size_t kind = 0; kind < TargetCount.size() && room; ++kind)
            for (int n = 0; n < TargetCount[kind] && room; ++n) room = placeTarget(static_cast<int>(kind));
    }
    for (const Ref<SceneObject>& o : EnableObjects)
        if (o) o->setActive(true);
    for (const Ref<SceneObject>& o : DisableObjects)
        if (o) o->setActive(false);
    // The navmesh was built while the mission's hides, fences and tents were switched off: the
    // ground under them is built again, so that animals walk round them and climb a hide's steps.
    if (NavWorld* nav = scene().system<NavWorld>()) nav->rebuildAround(object());
}

// Draws among all spawn points and, when the drawn one is taken, takes the next free one above it,
// else the nearest free one below. A mission that asks for more targets than it has points
// places what fits and stops there, instead of drawing for ever.
bool MissionController::placeTarget(int kind) {
    const int count = static_cast<int>(RandomPostions.size());
    if (std::find(isallocated.begin(), isallocated.end(), 0) == isallocated.end()) return false;
    const int i = gameRandom().range(0, count);
    int point = -1;
    for (int k = i; k < count && point < 0; ++k)
        if (isallocated[k] == 0) point = k;
    for (int k = i - 1; k >= 0 && point < 0; --k)
        if (isallocated[k] == 0) point = k;
    isallocated[point] = 1;
    // A kind without a template is a content error; its targets are skipped.
    if (kind >= static_cast<int>(TargetsObject.size()) || !TargetsObject[kind] || !RandomPostions[point])
        return true;
    Transform& at = RandomPostions[point]->transform();
    instantiate(*TargetsObject[kind], at.position(), at.rotation());
    return true;
}

void MissionController::ActiveMainPlayer(const Ref<SceneObject>& player) {
    if (!player || PlayerPosNo < 0 || PlayerPosNo >= static_cast<int>(PlayerPostions.size())) return;
    const Ref<SceneObject>& start = PlayerPostions[PlayerPosNo];
    if (!start) return;
    Transform& at = start->transform();
    player->transform().setPositionAndRotation(at.position(), at.rotation());
    MainPlayer = player;
    player->setActive(true);
}

}  // namespace ws
