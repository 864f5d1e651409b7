// The rifle: scope zoom and look sensitivity, weapon sway, the crosshair, the firing state machine
// with bolt, magazine and reserve, and the bullet camera for a shot that can end the level.
// Every rifle runs this code; rifles differ only in the values set on them in the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "weapon/bulletRayHit.h"

namespace ws {

class Camera;
class Image;
class Slider;
class Template;
struct AudioClip;
class AudioSource;
class Animation;
class ParticleSystem;
class FPSController;
class TimeManagerB;

class Gun : public bulletRayHit {
  public:
    // Firing states; `gunState` holds one as an int.
    enum GunState { Ready = 0, Cooldown = 1, Bolting = 2, ReloadStart = 3, Reloading = 4 };

    std::string RifleName;  // as the shot report names the rifle

    // [SECTION] aiming
    bool Active = true;
    Ref<Camera> NormalCamera;
    std::vector<float> ZoomFOVLists;  // degrees per zoom step, weakest first
    int IndexZoom = 0;
    bool Zooming = false;
    vec2 Offset{0.0f};
    bool HideGunWhileZooming = true;
    float MouseSensitive = 1.0f;
    float MouseSensitiveZoom = 0.5f;
    float fovTemp = 60.0f;
    quat rotationTemp{1, 0, 0, 0};
    vec3 positionTemp{0.0f};
    Ref<FPSController> FPSmotor;
    std::vector<Ref<Image>> crossHairOwnUse;
    Ref<Image> simpleAim;
    Ref<Slider> mainSlider;

    // [SECTION] firing
    std::shared_ptr<Template> Bullets;
    std::shared_ptr<Template> Shell;
    Ref<SceneObject> ShellSpawn;
    float FireRate = 0.2f;    // seconds between shots at least
    float KickPower = 10.0f;  // degrees of view kick
    int BulletNum = 1;
    int Spread = 0;             // thousandths of the forward direction, per axis
    float CooldownTime = 0.8f;  // seconds before the bolt is worked
    float BoltTime = 0.35f;     // normalised time of the bolt animation that throws the case
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    std::shared_ptr<AudioClip> SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart, SoundReloadEnd;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    int gunState = Ready;
    double timefire = 0;
    double cooldowntime = 0;
    bool boltout = false;
    Ref<SceneObject> bullet;

    // [SECTION] bullet camera
    Ref<Camera> followCam;
    Ref<Camera> gunCam;
    Ref<SceneObject> firstGun;
    std::vector<Ref<SceneObject>> gunHideParts;
    Ref<SceneObject> followInitialPosition;
    Ref<SceneObject> followCamEndPosition;
    Ref<ParticleSystem> fireGlow;
    Ref<TimeManagerB> time;
    // The bullet the bullet camera rides: the one shot that can end the level. Only its
    // look-aheads and strike slow time down; every other bullet flies at normal speed.
    Ref<SceneObject> followedBullet;

    static Ref<Gun> instance;
    // Asks the follow camera to leave the bullet.
    static bool camDetachChk;

    static void reflect(TypeBuilder<Gun>& t);
    void onCreate() override;
    void onBegin() override;
    void onFrame() override;
    void onLateFrame() override;
    void onPhysicsStep() override;
    void onRemove() override {}  // the strike handler's removal is the bullet's, not the rifle's

    // [SECTION] operations
    void ZoomButton();
    void ZoomButton1();
    void sliderValue(float value);
    void ZoomDelta(int plus);
    void Zoom();
    void ZoomToggle();
    void OffsetAdjust(float x, float y);
    void SetActive(bool active);
    void Shoot();
    void Reload();
    void bulletOn();
    Sequence GunParts();
    void CamReset();

    // The crosshair the current level uses; null when the rifle has none there.
    Image* levelCrosshair() const;
    // How many times the scope enlarges the view now: 1 at the unzoomed field of view.
    float magnification() const;

    // Kills the level still needs (the HUD's table minus the kills so far); -1 without a HUD.
    static int killsStillNeeded();
    // `bullet` is the one the bullet camera rides.
    static bool follows(const SceneObject& bullet);

  private:
    void firingStateMachine(Animation& anim);
    void throwShell();
    void play(const std::shared_ptr<AudioClip>& clip);
    void startPose(Animation& anim, const std::string& pose);
    void bulletCameraStart();
    void lowerModel();
    bool aimOnZone() const;
    Ref<AudioSource> audio_;
    std::vector<Ref<SceneObject>> pending_;  // bullets that bulletOn releases, oldest first
};

}  // namespace ws
