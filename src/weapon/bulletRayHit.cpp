#include "weapon/bulletRayHit.h"

#include "animals/DamageManager.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "hud/ShotReport.h"
#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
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
        .field("rifle", &bulletRayHit::rifle)
        .field("zoom", &bulletRayHit::zoom)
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
    if (auto close = Physics::raycast(from, dir, 1.0f)) {
        const std::string tag = lastHitTag(from, dir, 2000.0f);
        if (!Bullet_hitted)
            if (const ZoneInfo* z = zoneByTag(tag)) {
                if (auto* hud = GamePlay_UI_Handler_B::instance.get())
                    hud->ShowShotScore(z->hudChild, z->scoreText);
                SavedKeys::addCoins(z->coins);
                reportShot(*z, *close);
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

// Notes the scoring shot for the report: measured along the bullet's real flight, from its muzzle
// position and line of aim to where it rests at the strike.
void bulletRayHit::reportShot(const ZoneInfo& z, const RaycastHit& hit) const {
    const AS_Bullet* flight = object().getComponent<AS_Bullet>();
    if (!flight) return;
    const vec3 at = transform().position();
    const vec3 from = flight->shootPosition(), aim = flight->shootDirection();
    const vec3 onAim = from + aim * glm::dot(at - from, aim);  // the line of aim at the strike's range
    ShotRecord s;
    s.distance = glm::distance(from, at);
    const bool organ =
        z.tag == std::string("Brain") || z.tag == std::string("Heart") || z.tag == std::string("Lungs");
    s.zone = z.tag == std::string("Head") || z.tag == std::string("Brain") ? "Head" : "Body";
    s.organ = organ ? z.tag : "";
    s.rifle = rifle;
    s.zoom = zoom;
    s.drop = onAim.y - at.y;
    // Drag-free flight at the muzzle speed: the distance over the speed is the time to the strike
    // itself, where the clock only knows the physics step that found it.
    s.flightTime = flight->MuzzleVelocity > 0 ? s.distance / flight->MuzzleVelocity : 0.0f;
    s.coins = z.coins;
    SceneObject* animal = nullptr;
    bool clean = false;
    if (hit.collider)
        if (auto* zone = hit.collider->object().getComponent<AS_BulletHiter>()) {
            animal = zone->RootObject ? zone->RootObject.get() : &zone->transform().root()->object();
            s.animal = animal->name;
            if (auto* dm = animal->getComponent<DamageManager>()) clean = dm->hp >= dm->fullHp;
        }
    ShotReport::scored(s, animal, clean);
}

}  // namespace ws
