/*
 * Adds the folder's component types to the registry, each under the text name by which scene data
 * asks for it. A scene naming one of them needs this to have run first. Renaming a class is
 * harmless as long as its string stays the same; changing the string breaks the scenes that use
 * it.
 */
#include "weapon/register_types.h"

#include "platform/core/registry.h"
#include "weapon/AS_ActionPreset.h"
#include "weapon/AutoplayBot.h"
#include "weapon/BulletFollower.h"
#include "weapon/CameraFollowRotate.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/GunPlacement.h"
#include "weapon/ListenerHandover.h"
#include "weapon/RifleControls.h"
#include "weapon/ThermalCamView.h"
#include "weapon/TimeManagerB.h"
#include "weapon/XRayView.h"
#include "weapon/bulletDetector.h"
#include "weapon/bulletRayHit.h"
#include "weapon/bulletRayHit1.h"
#include "weapon/bulletRayHit2.h"
#include "weapon/bulletRotate.h"
#include "weapon/camRAy.h"
#include "weapon/camoff.h"
#include "weapon/fireOn.h"
#include "weapon/follow.h"

namespace ws {

void registerWeaponTypes(Registry& r) {
    // Bases before the types that inherit their fields.
    r.add<bulletRayHit>("bulletRayHit");
    r.add<Gun>("Gun");
    r.add<GunHanddle>("GunHanddle");
    r.add<RifleControls>("RifleControls");
    r.add<GunPlacement>("GunPlacement");
    r.add<bulletRayHit1>("bulletRayHit1");
    r.add<bulletRayHit2>("bulletRayHit2");
    // Has to precede camRAy and follow, whose reflect functions pull in its fields through
    // inherits.
    r.add<AS_ActionPreset>("AS_ActionPreset");
    r.add<camRAy>("camRAy");
    r.add<XRayView>("XRayView");
    r.add<follow>("follow");
    r.add<BulletFollower>("BulletFollower");
    r.add<TimeManagerB>("TimeManagerB");
    r.add<bulletDetector>("bulletDetector");
    // Exposes no fields, but still needs its name here for a scene to create it.
    r.add<bulletRotate>("bulletRotate");
    r.add<CameraFollowRotate>("CameraFollowRotate");
    r.add<AutoplayBot>("AutoplayBot");
    r.add<ThermalCamView>("ThermalCamView");
    r.add<camoff>("camoff");
    r.add<fireOn>("fireOn");
    r.add<ListenerHandover>("ListenerHandover");
}

}  // namespace ws
