/*
 * Adds the level components to the registry, pairing each class with a string equal to its class
 * name, one call per type.
 */
#include "level/register_types.h"

#include "level/Game_Controller_GZ1.h"
#include "level/Level_ManagerssB.h"
#include "level/LevelsContoller_B.h"
#include "level/MissionController.h"
#include "level/ObjectiveHandler.h"
#include "level/ObjectiveTrigger.h"
#include "level/PracticeRange.h"
#include "level/RangeTarget.h"
#include "level/StandOnGround.h"
#include "level/TimerF.h"
#include "level/TutorialHandler.h"
#include "platform/core/registry.h"

namespace ws {

// A new component needs both its include above and an add call here. The template argument picks
// the type and the string is the name it is registered under, so keep the two in step.
void registerLevelTypes(Registry& r) {
    r.add<Game_Controller_GZ1>("Game_Controller_GZ1");
    r.add<TimerF>("TimerF");
    r.add<LevelsContoller_B>("LevelsContoller_B");
    r.add<Level_ManagerssB>("Level_ManagerssB");
    r.add<MissionController>("MissionController");
    r.add<TutorialHandler>("TutorialHandler");
    r.add<ObjectiveHandler>("ObjectiveHandler");
    r.add<ObjectiveTrigger>("ObjectiveTrigger");
    r.add<StandOnGround>("StandOnGround");
    r.add<PracticeRange>("PracticeRange");
    r.add<RangeTarget>("RangeTarget");
}

}  // namespace ws
