/*
 * Gives a struck surface its impact effect and sound, and ties it to the animal it belongs to.
 * AS_Bullet::strike calls OnHit after the bullet's strike message and before the damage message.
 */
#include "platform/kit/as_bullet_hiter.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "platform/scene/template.h"

namespace ws {

void AS_BulletHiter::reflect(TypeBuilder<AS_BulletHiter>& t) {
    t.field("ParticleHit", &AS_BulletHiter::ParticleHit)
        .field("RootObject", &AS_BulletHiter::RootObject)
        .field("DecayFX", &AS_BulletHiter::DecayFX)
        .field("DecayDuration", &AS_BulletHiter::DecayDuration)
        .field("Sounds", &AS_BulletHiter::Sounds);
}

void AS_BulletHiter::onCreate() {
    // Zones under one root thus share a RootObject, which AS_Bullet::innermostZone compares to
    // tell when its line has left the target.
    if (!RootObject) RootObject = &transform().root()->object();
}

void AS_BulletHiter::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (!DecayFX) return;
    SceneObject& fx = instantiate(*DecayFX, hit.point, lookRotation(bullet.transform().forward()));
    scene().destroy(fx, DecayDuration);
}

void AS_BulletHiter::AddAudio(const vec3& point) {
    SceneObject& o = scene().createObject("SoundHit");
    o.transform().setPosition(point);
    // Without sounds the object is still created, stays silent and goes after the same 3 seconds.
    if (!Sounds.empty()) {
        AudioSource& src = o.addComponent<AudioSource>();
        src.spatialBlend = 1.0f;
        src.playOneShot(Sounds[size_t(gameRandom().range(0, int(Sounds.size())))]);
    }
    scene().destroy(o, 3.0f);
}

}  // namespace ws
