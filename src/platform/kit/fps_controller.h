// The first-person view: CharacterMotor walks the hunter's capsule from the movement input;
// FPSController turns the view from the look input ("Mouse X", "Mouse Y"), with smoothing, angle
// limits, the scope's wander, the shot's kick, a camera roll offset and breath holding.
//
// The rifle drives it through sensitivityXMult/YMult, Noise, stunY, localCameraRotationOffset,
// breathHolderValtarget and HideGun, and reads rotationDif, direction and motor->controller.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ws {

template <class T>
class TypeBuilder;
class Camera;
class CharacterController;

class CharacterMotor : public Component {
  public:
    float speed = 3.0f;     // metres a second at full stick
    float gravity = 9.81f;  // metres a second squared while off the ground
    bool canControl = true;
    Ref<CharacterController> controller;  // found on this object when not set

    vec3 inputMoveDirection{0.0f};  // world space, length up to 1; FPSController writes it

    static void reflect(TypeBuilder<CharacterMotor>& t);
    void onBegin() override;
    void onFrame() override;

  private:
    float fallSpeed_ = 0;  // metres a second, downwards
};

class FPSController : public Component {
  public:
    // [SECTION] tuning
    Ref<Camera> FPSCamera;      // the view camera: turns with the pitch; its parent chain with the yaw
    Ref<Camera> gunCamera;      // the camera that draws the rifle model (HideGun switches it)
    float sensitivityX = 2.0f;  // degrees per look unit
    float sensitivityY = 2.0f;
    float minimumX = -360.0f, maximumX = 360.0f;  // yaw limits, degrees
    float minimumY = -60.0f, maximumY = 60.0f;    // pitch limits, degrees (up positive)
    int smoothFrames = 3;                         // look input is averaged over this many frames
    float noiseX = 0.1f;                          // wander amplitude, degrees of yaw at breath 1
    float noiseY = 0.1f;                          // wander amplitude, degrees of pitch at breath 1
    float noiseSpeed = 0.6f;                      // wander cycles a second of game time

    // [SECTION] written by the rifle
    float sensitivityXMult = 1.0f;
    float sensitivityYMult = 1.0f;
    bool Noise = false;
    float stunY = 0.0f;                    // degrees of extra upward pitch, decays 1/20 a frame
    vec3 localCameraRotationOffset{0.0f};  // degrees per axis, eases to 0 every physics step
    float breathHolderValtarget = 1.0f;    // 1 breathing, 0 holding the breath
    float breathHolderVal = 1.0f;          // follows the target by 1/10 of the gap a frame

    // [SECTION] read by the rifle
    vec3 rotationDif{0.0f};  // change of the view camera's Euler angles since the last frame, degrees
    vec3 direction{0.0f};    // movement input: x sideways, z forward, -1..1
    Ref<CharacterMotor> motor;

    // The current look angles, degrees: yaw right positive, pitch up positive.
    float rotationX = 0.0f, rotationY = 0.0f;

    static void reflect(TypeBuilder<FPSController>& t);
    void onBegin() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Enables (true) or disables (false) the camera that draws the rifle model.
    void HideGun(bool show);

  private:
    void applyView();
    static constexpr int kMaxSmooth = 16;
    vec2 history_[kMaxSmooth] = {};
    int historyCount_ = 0, historyNext_ = 0;
    vec3 lastEuler_{0.0f};
    bool haveLast_ = false;
    float noisePhase_ = 0;
};

}  // namespace ws
