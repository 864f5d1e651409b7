#include "platform/kit/as_bullet.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/animal_behaviour.h"
#include "platform/kit/as_action_camera.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/template.h"

namespace ws {

namespace {
// The bullet comes to rest this far short of the surface it struck, in metres: on the near side,
// so that the strike handler's rays from there meet that surface, and no farther, so that they
// meet nothing in between.
constexpr float kStandOff = 0.001f;
// How far past the first surface of a target the bullet's line is followed for the zone inside,
// in metres: more than the largest animal is deep.
constexpr float kThroughTarget = 12.0f;

bool tagged(const SceneObject& o, const std::vector<std::string>& tags) {
    return std::find(tags.begin(), tags.end(), o.tag) != tags.end();
}
// Strike effects face along the struck surface and go after 7 seconds.
void spawnEffect(Scene& scene, const std::shared_ptr<Template>& fx, const RaycastHit& hit) {
    if (!fx) return;
    SceneObject& o = instantiate(*fx, hit.point, lookRotation(hit.normal));
    scene.destroy(o, 7.0f);
}
}  // namespace

void AS_Bullet::reflect(TypeBuilder<AS_Bullet>& t) {
    t.field("Damage", &AS_Bullet::Damage)
        .field("DamageMethodName", &AS_Bullet::DamageMethodName)
        .field("DoHitMethodName", &AS_Bullet::DoHitMethodName)
        .field("MuzzleVelocity", &AS_Bullet::MuzzleVelocity)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("LookAheadDistance", &AS_Bullet::LookAheadDistance)
        .field("LayerMask", &AS_Bullet::LayerMask)
        .field("ReportAlarmRange", &AS_Bullet::ReportAlarmRange)
        .field("StrikeAlarmRange", &AS_Bullet::StrikeAlarmRange)
        .field("preset", &AS_Bullet::preset)
        .field("UseActionCamera", &AS_Bullet::UseActionCamera);
}

// Enabling the component fires the bullet; the template keeps it disabled until then.
void AS_Bullet::onActivate() {
    if (flying_) return;
    flying_ = true;
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) {
        body = &object().addComponent<RigidBody>();
        body->useGravity = false;
    }
    body->mass = 1.0f;
    body->drag = 0.0f;
    body->setEnabled(true);
    body->setVelocity(transform().forward() * MuzzleVelocity);
    shootPosition_ = lastPosition_ = transform().position();
    shootDirection_ = transform().forward();
    AnimalBehaviour::raiseAlarm(shootPosition_, ReportAlarmRange);
    if (!preset && UseActionCamera)
        if (auto* cam = scene().findComponent<AS_ActionCamera>()) preset = cam->presetForBullet();
    if (preset) preset->Shoot(object());
    scene().destroy(object(), float(LifeTime));
}

void AS_Bullet::onPhysicsStep() {
    if (!flying_ || done_) return;
    RigidBody* body = object().getComponent<RigidBody>();
    const vec3 here = transform().position();
    const vec3 velocity = body ? body->velocity() : transform().forward() * MuzzleVelocity;
    const float speed = glm::length(velocity);
    if (speed > 1e-4f) transform().setRotation(lookRotation(velocity / speed));
    const vec3 dir = speed > 1e-4f ? velocity / speed : transform().forward();

    // What lay on the stretch flown since the last step, nearest first.
    const vec3 flown = here - lastPosition_;
    const float len = glm::length(flown);
    if (len > 1e-5f) {
        auto hits = Physics::raycastAll(lastPosition_, flown / len, len, LayerMask);
        std::sort(hits.begin(), hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        for (const RaycastHit& h : hits) {
            if (!h.object || tagged(*h.object, IgnoreTag) || alreadyStruck(*h.object)) continue;
            strike(h, flown / len);
            if (done_) return;
        }
    }
    lastPosition_ = here;

    // Looking ahead: the first target on the path is reported once, and again as the strike
    // nears: within the next two steps' reach or a real second of flight at the present time
    // scale, whichever is longer, so that a camera told of it has time to turn to the target.
    if (preset && !done_) {
        if (auto ahead = Physics::raycast(here, dir, LookAheadDistance, LayerMask);
            ahead && ahead->collider) {
            if (auto* zone = ahead->collider->object().getComponent<AS_BulletHiter>()) {
                if (!detected_) {
                    detected_ = true;
                    preset->FirstDetected(object(), *zone, ahead->point);
                }
                const GameClock& clock = gameClock();
                const float nearing = speed * std::max(clock.fixedDeltaTime * 2.0f, clock.timeScale * 1.0f);
                if (!targetReported_ && ahead->distance <= nearing) {
                    targetReported_ = true;
                    if (preset) preset->TargetDetected(object(), *zone, ahead->point);
                }
            }
        }
    }
}

namespace {
AS_BulletHiter* zoneOf(const RaycastHit& h) {
    return h.collider ? h.collider->object().getComponent<AS_BulletHiter>() : nullptr;
}
}  // namespace

// A target's zones nest (the brain inside the head, the heart and lungs inside the body): the
// bullet that meets the outer zone strikes the innermost one its line passes through, that is the
// first zone of the same target that the line leaves.
RaycastHit AS_Bullet::innermostZone(const RaycastHit& outer, const vec3& dir) const {
    const AS_BulletHiter* first = zoneOf(outer);
    const auto through = Physics::raycastAll(outer.point - dir * kStandOff, dir, kThroughTarget, LayerMask);
    for (auto it = through.rbegin(); it != through.rend(); ++it) {
        if (!it->object || tagged(*it->object, IgnoreTag)) continue;
        const AS_BulletHiter* z = zoneOf(*it);
        if (!z || z->RootObject.get() != first->RootObject.get()) break;
        RaycastHit h = *it;
        h.distance = outer.distance + (h.distance - kStandOff);
        return h;
    }
    return outer;
}

void AS_Bullet::strike(const RaycastHit& at, const vec3& dir) {
    const RaycastHit hit = zoneOf(at) ? innermostZone(at, dir) : at;
    SceneObject& struck = *hit.object;
    struck_.emplace_back(at.object);
    struck_.emplace_back(&struck);
    if (auto* rb = struck.getComponent<RigidBody>()) rb->addForce(dir * float(HitForce));
    AS_BulletHiter* zone = zoneOf(hit);
    ++hitCount_;
    AnimalBehaviour::raiseAlarm(hit.point, StrikeAlarmRange);
    if (zone) {
        spawnEffect(scene(), zone->ParticleHit, hit);
        if (preset) preset->TargetHited(object(), *zone, hit.point);
        transform().setPosition(hit.point - dir * kStandOff);
        // The strike message comes before the zone's damage: a killing hit takes the animal
        // away, and the strike handler has to see the zone and note the organ before the death
        // asks whether the shot won the level.
        object().sendMessageUpwards(DoHitMethodName);
        zone->OnHit(hit, *this);
        struck.sendMessageUpwards(DamageMethodName, float(Damage));
    } else {
        spawnEffect(scene(), ParticleHit, hit);
    }
    if (DestroyWhenHit || hitCount_ >= HitCountMax || tagged(struck, DestroyerTag)) finish();
}

bool AS_Bullet::alreadyStruck(const SceneObject& o) const {
    for (const Ref<SceneObject>& r : struck_)
        if (r.get() == &o) return true;
    return false;
}

void AS_Bullet::finish() {
    done_ = true;
    // It rests at the strike, so a camera riding it stays above the ground and sees where it struck.
    if (RigidBody* body = object().getComponent<RigidBody>()) {
        body->setVelocity(vec3(0.0f));
        body->setEnabled(false);
    }
    if (preset) preset->OnBulletDestroy();
    scene().destroy(object(), 3.0f);
}

}  // namespace ws
