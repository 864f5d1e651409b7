/*
 * Registers the kit's seven types with the given registry, each under a string that matches its
 * C++ class name exactly.
 */
#include "platform/kit/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/animal_behaviour.h"
#include "platform/kit/as_action_camera.h"
#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/kit/fps_controller.h"

namespace ws {

void registerKitTypes(Registry& r) {
    r.add<CharacterMotor>("CharacterMotor");
    r.add<FPSController>("FPSController");
    r.add<AS_BulletHiter>("AS_BulletHiter");
    r.add<AS_Bullet>("AS_Bullet");
    r.add<ActionCameraPreset>("ActionCameraPreset");
    r.add<AS_ActionCamera>("AS_ActionCamera");
    r.add<AnimalBehaviour>("AnimalBehaviour");
}

// The empty body leaves the engine untouched; the parameter's name is commented out to avoid an
// unused-parameter warning.
void installKit(Engine& /*e*/) {}

}  // namespace ws
