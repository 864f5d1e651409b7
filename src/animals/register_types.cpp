/*
 * Adds this folder's component types to the registry, each under its class name. Order matters for
 * types that inherit fields: the base must be registered before them, so HitZone stands ahead of
 * the zones built on it, and the kit's AS_BulletHiter has to be in the registry before this runs.
 */
#include "animals/register_types.h"

#include "animals/Animal_Detection.h"
#include "animals/ChangeAi.h"
#include "animals/Change_Health_Bar.h"
#include "animals/CheckAIWorking.h"
#include "animals/DamageCharacter.h"
#include "animals/DamageManager.h"
#include "animals/DestroyObject.h"
#include "animals/Enemy.h"
#include "animals/HitEffect.h"
#include "animals/Hit_Body.h"
#include "animals/Hit_Brain.h"
#include "animals/Hit_Head.h"
#include "animals/Hit_Heart.h"
#include "animals/Hit_Lungs.h"
#include "animals/Hit_Normal.h"
#include "animals/PrisonDogcontroller.h"
#include "animals/damageGiver.h"
#include "animals/dinoDie.h"
#include "animals/hit_zone.h"
#include "platform/core/registry.h"

namespace ws {

void registerAnimalsTypes(Registry& r) {
    r.add<DamageManager>("DamageManager");
    // The hit zones, after their kit base AS_BulletHiter.
    r.add<HitZone>("HitZone");
    r.add<Hit_Body>("Hit_Body");
    r.add<Hit_Head>("Hit_Head");
    r.add<Hit_Brain>("Hit_Brain");
    r.add<Hit_Heart>("Hit_Heart");
    r.add<Hit_Lungs>("Hit_Lungs");
    // Inherits straight from AS_BulletHiter, so it depends on the kit base and not on HitZone's
    // place in this list.
    r.add<Hit_Normal>("Hit_Normal");
    r.add<DamageCharacter>("DamageCharacter");
    r.add<Change_Health_Bar>("Change_Health_Bar");
    r.add<DestroyObject>("DestroyObject");
    r.add<dinoDie>("dinoDie");
    r.add<Enemy>("Enemy");
    r.add<CheckAIWorking>("CheckAIWorking");
    r.add<Animal_Detection>("Animal_Detection");
    r.add<HitEffect>("HitEffect");
    r.add<ChangeAi>("ChangeAi");
    r.add<PrisonDogcontroller>("PrisonDogcontroller");
    r.add<damageGiver>("damageGiver");
}

}  // namespace ws
