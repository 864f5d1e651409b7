// One mission level: its own spawn points, hunter start points, target kinds and counts, and the
// scenery it switches on and off. The mission object is switched on by Level_ManagerssB; its
// controller then places the targets once, on random free spawn points.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/scene/template.h"

namespace ws {

class MissionController : public Component {
  public:
    static void reflect(TypeBuilder<MissionController>& t);

    static Ref<MissionController> instance;  // the most recently created mission

    Ref<SceneObject> Targets_Root;                         // its children, in order, are the spawn points
    Ref<SceneObject> Player_Root;                          // its children are the hunter start points
    std::vector<std::shared_ptr<Template>> TargetsObject;  // target kinds, in order
    std::vector<int> TargetCount;                          // how many of each kind
    int Total_TargetCount = 0;                             // placement runs only above 0
    std::vector<Ref<SceneObject>> EnableObjects;           // switched on at begin
    std::vector<Ref<SceneObject>> DisableObjects;          // switched off at begin
    int PlayerPosNo = 0;

    std::vector<Ref<SceneObject>> RandomPostions;
    std::vector<int> isallocated;  // per spawn point: 0 free, 1 taken
    std::vector<Ref<SceneObject>> PlayerPostions;
    Ref<SceneObject> MainPlayer;

    void onCreate() override;
    void onBegin() override;

    void ActiveMainPlayer(const Ref<SceneObject>& player);

  private:
    bool placeTarget(int kind);  // false once no spawn point is left
};

}  // namespace ws
