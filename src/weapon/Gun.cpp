/*
 * Runs the player's rifle: the scope and its zoom, the sway of the model, the firing cycle and the
 * camera ride behind a deciding bullet. Each frame the state machine moves gunState through
 * bolting, cooldown and reloading, and Shoot fires only from Ready with a cartridge chambered. A
 * shot either queues its bullet for bulletOn or hands it to bulletCameraStart, whose GunParts
 * sequence releases it once the follow camera is in place. The late step gives the view back to
 * the normal camera when that bullet is gone, and CamReset puts the follow camera back in its
 * resting place.
 */
#include "weapon/Gun.h"

#include <algorithm>
#include <cmath>

#include "animals/DamageManager.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "hud/ShotReport.h"
#include "platform/anim/animation.h"
#include "platform/anim/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/slow_motion.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/template.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "state/ControlSettings.h"
#include "state/GlobalScripts.h"
#include "weapon/CameraFollowRotate.h"
#include "weapon/TimeManagerB.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

namespace ws {

Ref<Gun> Gun::instance;
// A request to take the follow camera off the bullet; onLateFrame carries it out and clears it.
bool Gun::camDetachChk = false;

namespace {
// Null is accepted, so callers can pass optional crosshairs and parts without testing them.
void show(Image* i, bool on) {
    if (i) i->object().setActive(on);
}
void show(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
double gameTime() {
    return gameClock().time;
}
// The model's parts come from a template that knows no layers; they take the rifle's, so that the
// camera that draws the rifle alone sees them and the zoomed view camera never does.
void shareLayer(Transform& t, int layer) {
    for (size_t i = 0; i < t.childCount(); ++i) {
        t.child(i)->object().layer = layer;
        shareLayer(*t.child(i), layer);
    }
}
}  // namespace

// Shoot names bulletOn, and bulletCameraStart names GunParts, by string, so a rename here has to
// be made there too.
void Gun::reflect(TypeBuilder<Gun>& t) {
    t.inherits<bulletRayHit>()
        .field("RifleName", &Gun::RifleName)
        .field("Active", &Gun::Active)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Zooming", &Gun::Zooming)
        .field("Offset", &Gun::Offset)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("fovTemp", &Gun::fovTemp)
        .field("rotationTemp", &Gun::rotationTemp)
        .field("positionTemp", &Gun::positionTemp)
        .field("FPSmotor", &Gun::FPSmotor)
        .field("crossHairOwnUse", &Gun::crossHairOwnUse)
        .field("simpleAim", &Gun::simpleAim)
        .field("mainSlider", &Gun::mainSlider)
        .field("Bullets", &Gun::Bullets)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("gunState", &Gun::gunState)
        .field("timefire", &Gun::timefire)
        .field("cooldowntime", &Gun::cooldowntime)
        .field("boltout", &Gun::boltout)
        .field("bullet", &Gun::bullet)
        .field("followCam", &Gun::followCam)
        .field("gunCam", &Gun::gunCam)
        .field("firstGun", &Gun::firstGun)
        .field("gunHideParts", &Gun::gunHideParts)
        .field("followInitialPosition", &Gun::followInitialPosition)
        .field("followCamEndPosition", &Gun::followCamEndPosition)
        .field("fireGlow", &Gun::fireGlow)
        .field("time", &Gun::time)
        .field("followedBullet", &Gun::followedBullet)
        .staticField("instance", &Gun::instance)
        .staticField("camDetachChk", &Gun::camDetachChk)
        .op("ZoomButton", &Gun::ZoomButton)
        .op("ZoomButton1", &Gun::ZoomButton1)
        .op("sliderValue", &Gun::sliderValue)
        .op("ZoomDelta", &Gun::ZoomDelta)
        .op("Zoom", &Gun::Zoom)
        .op("ZoomToggle", &Gun::ZoomToggle)
        .op("SetActive", &Gun::SetActive)
        .op("Shoot", &Gun::Shoot)
        .op("Reload", &Gun::Reload)
        .op("bulletOn", &Gun::bulletOn)
        .op("CamReset", &Gun::CamReset)
        .sequence("GunParts", &Gun::GunParts);
}

// [SECTION] aiming

void Gun::onCreate() {
    // The rest pose has to be recorded before lowerModel moves the model, because lowerModel and
    // the sway both measure from it.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    shareLayer(transform(), object().layer);
    lowerModel();
}

void Gun::lowerModel() {
    // The rest position minus one unit of world up; the sway lifts the model back.
    const Transform* p = transform().parent();
    // positionTemp is in the parent's space, so it goes through the parent to become a world
    // position; without a parent it already is one.
    const vec3 rest = p ? p->transformPoint(positionTemp) : positionTemp;
    transform().setPosition(rest - kUp);
}

void Gun::onBegin() {
    instance = this;
    if (Animation* a = object().getComponent<Animation>()) a->animateWhenOffscreen = true;
    if (Transform* root = transform().root())
        FPSmotor = root->object().getComponentInChildren<FPSController>();
    Zooming = false;
    audio_ = object().getComponent<AudioSource>();
    // The camera's field of view at this moment counts as the unzoomed one: zooming out eases back
    // to it, and magnification compares against it.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one cartridge at most, whatever number the rifle was set up with; the rest
    // of the ammunition is counted in Clip and AmmoPack.
    AmmoIn = std::min(AmmoIn, 1);
    // A rifle begins once a level: the organ flags start afresh for the level's shots.
    Heart_s = false;
    brain_s = false;
    scoredZones.clear();
    if (mainSlider)
        mainSlider->addListener([self = Ref<Gun>(this)](float v) {
            // The slider may outlive the rifle or move while the rifle is put away, so the
            // listener checks for both before it touches the zoom.
            if (self && self->isActiveAndEnabled()) self->sliderValue(v);
        });
}

Image* Gun::levelCrosshair() const {
    // The level index wraps round three crosshairs, and the second modulo keeps a negative index
    // in range: -1 gives -1, then 2, then 2. A list shorter than that yields null.
    const int i = ((GlobalScripts::CurrLevelIndex % 3) + 3) % 3;
    return i < int(crossHairOwnUse.size()) ? crossHairOwnUse[size_t(i)].get() : nullptr;
}

float Gun::magnification() const {
    if (!NormalCamera || NormalCamera->fieldOfView <= 0.0f) return 1.0f;
    // Half a degree in radians, so that multiplying by a field of view in degrees gives the half
    // angle. With 60 degrees unzoomed and 10 zoomed, tan 30 / tan 5 is about 6.6 times.
    const float half = glm::radians(0.5f);
    return std::tan(half * fovTemp) / std::tan(half * NormalCamera->fieldOfView);
}

void Gun::onFrame() {
    GameClock& clock = gameClock();
    // Slow motion left behind by a shot that is over goes back to normal time; a pause, a level
    // end or the hunter's death keep the clock they set (the time manager refuses those).
    if (!bullet && clock.timeScale != 1.0f && time && SlowMotion::owns()) time->DoSlowotion(1.0f, 1.0f);
    // ZoomToggle, Zoom and the start of a reload clear Zooming without touching the slider, so it
    // is brought back to zero here.
    if (!Zooming && mainSlider) mainSlider->setValue(0.0f);
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled())
        FPSmotor->HideGun(!Zooming);
    Animation* anim = object().getComponent<Animation>();
    // Past this point a rifle that is inactive or has no Animation does nothing: no firing states,
    // no sensitivity, no easing of the zoom and no change of pitch.
    if (!anim || !Active) return;

    firingStateMachine(*anim);

    if (FPSmotor) {
        // The saved sensitivity is a percentage: at 50, a MouseSensitive of 2 gives a multiplier
        // of 1.
        const float s = (Zooming ? MouseSensitiveZoom : MouseSensitive) *
                        float(ControlSettings::saved().sensitivity) / 100.0f;
        FPSmotor->sensitivityXMult = s;
        FPSmotor->sensitivityYMult = s;
        FPSmotor->Noise = Zooming;
    }

    if (NormalCamera) {
        if (Zooming && !ZoomFOVLists.empty()) {
            // The index is clamped here because the slider stores its value without checking it
            // against the length of the list.
            const float step = ZoomFOVLists[size_t(std::clamp(IndexZoom, 0, int(ZoomFOVLists.size()) - 1))];
            // Aiming slows with the field of view: at 10 degrees it is 0.16 of MouseSensitive. The
            // multiplier above has already been set, so a new zoom step reaches the controls on
            // the next frame.
            MouseSensitiveZoom = step * MouseSensitive * 0.016f;
            // A tenth of the remaining gap is closed each frame, so the speed of the zoom follows
            // the frame rate. From 60 toward 10 the view goes to 55, then 50.5.
            NormalCamera->fieldOfView += (step - NormalCamera->fieldOfView) / 10.0f;
        } else if (!Zooming) {
            NormalCamera->fieldOfView += (fovTemp - NormalCamera->fieldOfView) / 10.0f;
        }
    }

    // Sounds deepen in slow motion but stop at half pitch, since the bullet camera's scales, such
    // as 0.004, would drag them out almost to silence.
    if (audio_) audio_->pitch = std::max(clock.timeScale, 0.5f);
}

void Gun::onPhysicsStep() {
    if (!FPSmotor || !Active) return;
    const float dt = gameClock().fixedDeltaTime;
    CharacterController* body = FPSmotor->motor ? FPSmotor->motor->controller.get() : nullptr;
    // Half the body's speed picks the sway: over 4 metres a second it is wide and quick, under 2
    // it is still, and between them the defaults above apply.
    const float speed = std::clamp(0.5f * (body ? glm::length(body->velocity()) : 0.0f), 0.0f, 10.0f);
    float a = 0.1f, f = 1.0f;
    if (speed > 2.0f) {
        a = 0.2f;
        f = 1.4f;
    } else if (speed < 1.0f) {
        a = 0.05f;
        // A zero frequency freezes the wave: the sine is 0 and the cosine 1, which leaves a steady
        // lift of 0.015 instead of a swing.
        f = 0.0f;
    }
    const float t = float(gameClock().time);
    const vec3 target =
        positionTemp + vec3(a * 0.2f * std::sin(f * 5.0f * t), a * 0.3f * std::cos(f * 10.0f * t), 0.0f);
    const vec3 p = transform().localPosition();
    // The model covers a share of the gap each step, 8% at a step of 0.02 seconds, which also
    // raises it smoothly after lowerModel. The cap of 1 keeps a long step from overshooting.
    transform().setLocalPosition(p + (target - p) * std::min(1.0f, 4.0f * dt));

    const vec3 rest = eulerFromQuat(rotationTemp);
    const vec3& dif = FPSmotor->rotationDif;
    // The rest rotation is offset by the controller's rotationDif, and rolls up to 7 degrees for a
    // sideways direction of 1.
    const quat goal = quatFromEuler({rest.x + dif.x, rest.y + dif.y, rest.z + 7.0f * FPSmotor->direction.x});
    transform().setLocalRotation(glm::slerp(transform().localRotation(), goal, std::min(1.0f, 3.0f * dt)));
}

void Gun::ZoomButton() {
    Zooming = true;
    if (mainSlider) {
        // Any value above zero means zoomed, and 0.15 truncates to index 0, so the scope opens at
        // the first entry of ZoomFOVLists.
        mainSlider->setValue(0.15f);
        mainSlider->object().setActive(true);
    }
    show(simpleAim.get(), false);
    show(levelCrosshair(), true);
}

void Gun::ZoomButton1() {
    Zooming = false;
    if (mainSlider) {
        mainSlider->setValue(0.0f);
        mainSlider->object().setActive(false);
    }
    show(simpleAim.get(), true);
    show(levelCrosshair(), false);
}

void Gun::sliderValue(float value) {
    // The whole part of the slider's value is the zoom index: 0.15 gives 0 and 2.7 gives 2.
    if (IndexZoom <= int(ZoomFOVLists.size()) - 1) IndexZoom = int(std::trunc(value));
    if (value > 0.0f) {
        Zooming = true;
        show(simpleAim.get(), false);
    } else if (value == 0.0f) {
        // Only exactly zero leaves the scope; a negative value changes neither Zooming nor the
        // crosshairs.
        Zooming = false;
        show(simpleAim.get(), true);
        show(levelCrosshair(), false);
    }
}

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0)
        IndexZoom = std::min(IndexZoom + 1, std::max(int(ZoomFOVLists.size()) - 1, 0));
    else
        IndexZoom = std::max(IndexZoom - 1, 0);
}

void Gun::Zoom() {
    Zooming = !Zooming;
}

void Gun::ZoomToggle() {
    // Presses step through the list and then leave the scope: with three entries, starting from 0,
    // the index goes to 1, 2 and back to 0 with Zooming off.
    if (IndexZoom >= int(ZoomFOVLists.size()) - 1) {
        Zooming = false;
        IndexZoom = 0;
    } else {
        Zooming = true;
        ++IndexZoom;
    }
}

void Gun::OffsetAdjust(float x, float y) {
    // Shoot adds this offset to the bullet's direction in thousandths, so 1 shifts the strike by
    // about 10 centimetres at 100 metres.
    Offset += vec2(x, y);
}

void Gun::SetActive(bool active) {
    Active = active;
    object().setActive(active);
    Zooming = false;
    IndexZoom = 0;
    lowerModel();
    // The view is set at once rather than eased, because onFrame returns before the easing while
    // the rifle is inactive.
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

// [SECTION] firing

void Gun::play(const std::shared_ptr<AudioClip>& clip) {
    if (clip && audio_) audio_->playOneShot(clip);
}

void Gun::startPose(Animation& anim, const std::string& pose) {
    // The clip is set along with the fade because the Reloading state compares its name to see
    // whether the reload pose is still the current one.
    if (AnimationState* s = anim.state(pose)) anim.clip = s->clip;
    anim.crossFade(pose, 0.5f, true);
}

// Normalised time of a pose; a rifle without that pose counts it as played out, so that a
// missing clip never locks the rifle.
static float poseTime(Animation& anim, const std::string& pose) {
    AnimationState* s = anim.state(pose);
    return s ? s->normalizedTime() : 1.0f;
}

bool Gun::aimOnZone() const {
    // The crosshair's colour is the only signal read here, and it must equal this green exactly;
    // another shade would turn the bullet camera off.
    return simpleAim && simpleAim->colour == colours::green;
}

int Gun::killsStillNeeded() {
    GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get();
    if (!hud) return -1;
    // The count the kill counter shows and the completion reads: the entry at the level index,
    // missions included.
    const int at = GlobalScripts::CurrLevelIndex;
    // -1 stands for an unknown count. Shoot looks for exactly 1, so without a HUD or an entry for
    // the level the bullet camera stays out of it.
    if (at < 0 || at >= int(hud->kills.size())) return -1;
    return hud->kills[size_t(at)] - DamageManager::KilledAnimal;
}

bool Gun::follows(const SceneObject& b) {
    return instance && instance->followedBullet.get() == &b;
}

void Gun::Shoot() {
    GameClock& clock = gameClock();
    // FireRate is the least number of seconds between shots, and any state but Ready refuses the
    // trigger, so holding fire cannot cut a bolt or reload short.
    if (!Active || !(clock.time > timefire + double(FireRate)) || gunState != Ready) return;
    if (AmmoIn > 0) {
        if (FPSmotor) FPSmotor->stunY = KickPower;
        play(SoundGunFire);
        ShotReport::hidePopUp(scene());
        for (int n = 0; n < BulletNum; ++n) {
            if (!Bullets) continue;
            // onLateFrame reads this flag every frame to decide which camera shows the view, so it
            // is set before the bullet exists.
            follow::followChk = aimOnZone();
            vec3 origin = transform().position();
            quat rot = transform().rotation();
            vec3 fwd = transform().forward();
            if (NormalCamera) {
                const int w = NormalCamera->screenWidth(), h = NormalCamera->screenHeight();
                // The bullet starts at the middle of the screen, where the player aims, and not at
                // the muzzle; the rifle's own transform serves only when there is no camera.
                origin = NormalCamera->screenToWorldPoint(vec3(float(w / 2), float(h / 2), 0.0f));
                rot = NormalCamera->transform().rotation();
                fwd = NormalCamera->transform().forward();
            }
            SceneObject& b = instantiate(*Bullets, origin, rot);
            bullet = &b;
            Random& rnd = gameRandom();
            const float r1 = float(rnd.range(-Spread, Spread));
            const float r2 = float(rnd.range(-Spread, Spread));
            const float r3 = float(rnd.range(-Spread, Spread));
            // A Spread of 5 moves each component of the direction by up to 0.005, about half a
            // metre at 100 metres.
            b.transform().setForward(fwd + 0.001f * vec3(Offset.x + r1, Offset.y + r2, r3));
            if (auto* report = b.getComponent<bulletRayHit>()) {
                report->rifle = RifleName;
                // The magnification is stored with the bullet at the moment of firing, since the
                // player may change the zoom while it flies.
                report->zoom = magnification();
            }
            // The ride is kept for a shot aimed at a zone when one kill is left: with 3 asked for
            // and 2 made, the count is 1.
            if (follow::followChk && bullet && killsStillNeeded() == 1) {
                bulletCameraStart();
            } else {
                // A shot that cannot end the level is seen through the scope, at normal speed.
                if (auto* flight = b.getComponent<AS_Bullet>()) flight->UseActionCamera = false;
                // Each bullet gets its own delayed call, and each call takes one from the front of
                // the queue, so several bullets from one shot are released in order.
                pending_.push_back(bullet);
                invoke("bulletOn", 0.01f);
            }
        }
        boltout = false;
        if (Animation* anim = object().getComponent<Animation>()) {
            anim->stop();
            anim->play(ShootPose);
        }
        timefire = cooldowntime = clock.time;
        // A semi-automatic rifle throws its casing and refills the chamber at once, staying Ready,
        // so FireRate alone paces it. Otherwise the chamber is emptied and the state machine must
        // cool down and work the bolt.
        if (SemiAuto) {
            throwShell();
            if (Clip < 1)
                gunState = ReloadStart;
            else {
                AmmoIn = 1;
                --Clip;
            }
        } else {
            gunState = Cooldown;
            --AmmoIn;
        }
    }
    // This overrides the Cooldown set above when the magazine is empty, and also starts a reload
    // when the trigger is pulled on an empty rifle. A bolt rifle with one round in Clip and one
    // chambered fires both first.
    if (Clip < 1) gunState = ReloadStart;
}

void Gun::Reload() {
    if (gunState != Ready) return;
    // Cartridges still in the chamber or magazine are dropped, not returned to AmmoPack.
    AmmoIn = 0;
    Clip = 0;
    gunState = ReloadStart;
}

void Gun::bulletOn() {
    if (pending_.empty()) return;
    Ref<SceneObject> b = pending_.front();
    // The entry is removed even if its bullet has been destroyed, which keeps the queue in step
    // with the delayed calls.
    pending_.erase(pending_.begin());
    if (b)
        if (AS_Bullet* flight = b->getComponent<AS_Bullet>()) flight->setEnabled(true);
}

void Gun::throwShell() {
    if (!Shell || !ShellSpawn) return;
    const Transform& at = ShellSpawn->transform();
    SceneObject& s = instantiate(*Shell, at.position(), at.rotation());
    if (RigidBody* rb = s.getComponent<RigidBody>()) {
        rb->addForce(at.right() * 2.0f);
        Random& rnd = gameRandom();
        const quat spin =
            quatFromEuler({rnd.range(0.0f, 360.0f), rnd.range(0.0f, 360.0f), rnd.range(0.0f, 360.0f)});
        rb->addTorque(eulerFromQuat(spin) * 10.0f);
    }
    // Casings are removed after five seconds so that they do not pile up over a level.
    scene().destroy(s, 5.0f);
}

void Gun::firingStateMachine(Animation& anim) {
    const double now = gameTime();
    switch (gunState) {
        case Ready:
            // An empty chamber is what drives the cycle: with rounds in Clip the bolt is worked,
            // without them a reload starts.
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = ReloadStart;
                break;
            }
            startPose(anim, BoltPose);
            gunState = Bolting;
            if (Zooming && FPSmotor) {
                FPSmotor->localCameraRotationOffset = vec3(0, 0, 20);
                FPSmotor->stunY = 0.2f;
            }
            play(SoundBoltStart);
            // The round leaves the magazine as the bolt starts but counts as chambered only when
            // the pose is nearly done, so the rifle cannot fire in between.
            --Clip;
            break;
        case Cooldown:
            if (now >= cooldowntime + double(CooldownTime)) gunState = Ready;
            break;
        case Bolting:
            anim.play();
            // BoltTime is a share of the pose, not seconds. Shoot clears boltout, so one shot
            // throws one casing however many frames the pose lasts.
            if (poseTime(anim, BoltPose) > BoltTime && !boltout) {
                throwShell();
                boltout = true;
                if (Zooming && FPSmotor) {
                    FPSmotor->localCameraRotationOffset = vec3(0, 0, -5);
                    FPSmotor->stunY = 0.1f;
                }
            }
            if (poseTime(anim, BoltPose) > 0.9f) {
                gunState = Ready;
                AmmoIn = 1;
                anim.crossFade(IdlePose);
                play(SoundBoltEnd);
            }
            break;
        case ReloadStart:
            // With nothing to load the state falls back to Ready, and an empty rifle asks again on
            // the next frame, so a refill of AmmoPack starts the reload without another call.
            if (!anim.state(ReloadPose) || (AmmoPack <= 0 && !InfinityAmmo)) {
                gunState = Ready;
                break;
            }
            startPose(anim, ReloadPose);
            gunState = Reloading;
            Zooming = false;
            play(SoundReloadStart);
            break;
        case Reloading:
            if (!anim.state(ReloadPose)) {
                gunState = Ready;
                break;
            }
            // If another pose has taken over, the reload pose is started again; otherwise its time
            // might not advance and the reload would not finish.
            if (!anim.clip || anim.clip->name != ReloadPose) startPose(anim, ReloadPose);
            if (poseTime(anim, ReloadPose) > 0.8f) {
                gunState = Ready;
                if (InfinityAmmo)
                    Clip = ClipSize;
                else {
                    // With a ClipSize of 5, a pack of 12 gives 5 and keeps 7, while a pack of 3
                    // gives 3 and keeps 0. The chamber is not filled here, so an empty one is
                    // loaded by the bolt next.
                    Clip = std::min(AmmoPack, ClipSize);
                    AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
                }
                if (Clip > 0) {
                    anim.crossFade(IdlePose);
                    play(SoundReloadEnd);
                }
            }
            break;
        default:
            break;
    }
}

// [SECTION] bullet camera

void Gun::bulletCameraStart() {
    followedBullet = bullet;
    if (followCam) {
        if (followInitialPosition)
            followCam->transform().setRotation(followInitialPosition->transform().rotation());
        followCam->setEnabled(true);
    }
    if (fireGlow) {
        fireGlow->object().setActive(true);
        fireGlow->play();
    }
    // The normal camera being off already means a ride is under way, so further bullets of the
    // same shot do not start the sequence again.
    if (!NormalCamera || !NormalCamera->enabled()) return;
    NormalCamera->setEnabled(false);
    if (gunCam) gunCam->setEnabled(false);
    show(firstGun.get(), true);
    if (firstGun)
        if (Animation* a = firstGun->getComponent<Animation>()) a->play(ShootPose);
    for (auto& p : gunHideParts) show(p.get(), false);
    if (SceneObject* animalCam = scene().findByName("AnimalCamera"))
        if (Camera* c = animalCam->getComponent<Camera>()) c->setEnabled(false);
    if (time) time->DoSlowotion(0.01f, 300.0f);
    // The move lasts 0.045, just under the first wait of 0.0455 in GunParts, so the camera should
    // have arrived before it is turned and attached to the bullet.
    if (followCam && followCamEndPosition)
        Tween::move(followCam->transform(), followCamEndPosition->transform().position(), 0.045f);
    show(levelCrosshair(), false);
    show(simpleAim.get(), false);
    startSequence(GunParts(), "GunParts");
}

Sequence Gun::GunParts() {
    co_await waitSeconds(0.0455);
    // The bullet is tested again after each wait, because it may be destroyed while the sequence
    // sleeps.
    if (bullet && followCam) {
        Tween::lookAt(followCam->transform(), bullet->transform().position(), 0.01f);
        followCam->transform().setParent(&bullet->transform(), true);
    }
    co_await waitSeconds(0.0001);
    // The flight is switched on only now, so the bullet does not leave before the camera is
    // attached to it.
    if (bullet)
        if (AS_Bullet* flight = bullet->getComponent<AS_Bullet>()) flight->setEnabled(true);
    if (bulletDetector* hub = bulletDetector::instance.get()) hub->slowMotionNow(0.004f, 400.0f);
    co_await waitSeconds(0.008);
    if (bullet && isActiveAndEnabled()) {
        for (size_t i = 0; i < 2 && i < bullet->transform().childCount(); ++i)
            bullet->transform().child(i)->object().setActive(false);
        if (followCam) {
            if (auto* smooth = followCam->object().getComponent<CameraFollowRotate>()) {
                // From here CameraFollowRotate places the camera in the late step, using the
                // bullet as its target.
                smooth->target = bullet;
                smooth->setEnabled(true);
            }
            if (auto* blur = followCam->object().getComponent<FocusBlurEffect>()) blur->setEnabled(true);
        }
        if (auto* trail = bullet->getComponentInChildren<TrailRenderer>(true)) trail->setEnabled(true);
        if (bulletDetector* hub = bulletDetector::instance.get()) hub->slowMotionNow(0.3f, 400.0f);
    }
    co_await waitSeconds(0.004);
    // These last steps do not depend on the bullet, so the rifle's hidden parts return even if it
    // struck or vanished early.
    if (fireGlow) fireGlow->stop();
    show(firstGun.get(), false);
    for (auto& p : gunHideParts) show(p.get(), true);
}

void Gun::onLateFrame() {
    // The follow camera is freed from the bullet, so that it is not tied to the bullet's end. A
    // request made with no bullet or camera stays pending.
    if (bullet && camDetachChk && followCam) {
        followCam->transform().setParent(nullptr, true);
        camDetachChk = false;
    }
    // The ride ends when the bullet is gone or a newer shot was not aimed at a zone. The normal
    // and rifle cameras come back together, just once, since the test needs the normal one to be
    // off.
    if (!follow::followChk || !bullet) {
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->setEnabled(true);
            if (gunCam) gunCam->setEnabled(true);
        }
        if (followCam) followCam->setEnabled(false);
    }
}

void Gun::CamReset() {
    Bullet_hitted = false;
    SlowMotion::release();  // time scale 1 unless a pause or a level end holds the clock
    if (followCam) {
        if (NormalCamera) followCam->transform().setParent(&NormalCamera->transform(), false);
        // The follower is switched off, or its late step would overwrite the resting place set
        // below. That place is local, so the camera must already have its new parent.
        if (auto* smooth = followCam->object().getComponent<CameraFollowRotate>()) smooth->setEnabled(false);
        followCam->transform().setLocalPosition(vec3(-0.545f, 0.06999969f, -0.982f));
        followCam->transform().setLocalEulerAngles(vec3(0.0f, 27.055f, 0.0f));
    }
    show(simpleAim.get(), true);
}

}  // namespace ws
