#include "animals/register_types.h"

#include "animals/DamageManager.h"
#include "animals/Hit_Body.h"
#include "animals/Hit_Brain.h"
#include "animals/Hit_Head.h"
#include "animals/Hit_Heart.h"
#include "animals/Hit_Lungs.h"
#include "animals/Hit_Normal.h"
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
    r.add<Hit_Normal>("Hit_Normal");
}

}  // namespace ws
