#include "weapon/bulletRayHit.h"

#include "hud/GamePlay_UI_Handler_B.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"
#include "weapon/Gun.h"
#include "weapon/TimeManagerB.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"
#include "weapon/zone_table.h"

namespace ws {

bool bulletRayHit::Bullet_hitted = false;
bool bulletRayHit::lung_s = false;
bool bulletRayHit::Heart_s = false;
bool bulletRayHit::brain_s = false;
std::map<std::string, int> bulletRayHit::scoredZones;

void bulletRayHit::reflect(TypeBuilder<bulletRayHit>& t) {
    t.field("hitted", &bulletRayHit::hitted)
        .staticField("Bullet_hitted", &bulletRayHit::Bullet_hitted)
        .staticField("lung_s", &bulletRayHit::lung_s)
        .staticField("Heart_s", &bulletRayHit::Heart_s)
        .staticField("brain_s", &bulletRayHit::brain_s)
        .op("HittingDetect", &bulletRayHit::HittingDetect);
}

void bulletRayHit::onBegin() {
    Gun::camDetachChk = false;
    hitted = false;
    lung_s = false;
    // A new bullet may score although the last one is still on its way out (it goes 3 s after
    // its strike, and only then does the reset clear the flag).
    Bullet_hitted = false;
}

// The bullet camera's bullet is going: the camera hands the view back and normal time returns.
void bulletRayHit::onRemove() {
    Gun* gun = Gun::instance.get();
    if (!gun || !gun->followCam || !Gun::follows(object())) return;
    gun->followCam->transform().setParent(nullptr, true);
    gun->CamReset();
    follow::followChk = false;
}

void bulletRayHit::HittingDetect() {
    const vec3 from = transform().position();
    const vec3 dir = transform().forward();
    if (Physics::raycast(from, dir, 1.0f)) {
        const std::string tag = lastHitTag(from, dir, 2000.0f);
        if (!Bullet_hitted)
            if (const ZoneInfo* z = zoneByTag(tag)) {
                if (auto* hud = GamePlay_UI_Handler_B::instance.get())
                    hud->ShowShotScore(z->hudChild, z->scoreText);
                SavedKeys::addCoins(z->coins);
                Bullet_hitted = true;
                ++scoredZones[z->tag];
            }
    }
    if (auto near = Physics::raycast(from, dir, 10.0f)) {
        if (near->collider && near->collider->object().getComponent<AS_BulletHiter>()) {
            const std::string& name = near->collider->object().name;
            if (name == "LungAnim") lung_s = true;
            if (name == "Heart") Heart_s = true;
            if (name == "Brain Prefeb") brain_s = true;
            if (bulletDetector* hub = bulletDetector::instance.get(); hub && Gun::follows(object()))
                if (hub->time) hub->time->DoSlowotion(0.015f, 400.0f);
        } else if (Gun::follows(object())) {
            Gun::camDetachChk = true;
            follow::followChk = false;
        }
    }
    hitted = true;
}

}  // namespace ws
