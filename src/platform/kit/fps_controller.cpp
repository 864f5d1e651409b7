/*
 * Turns player input into a first-person view and a walk. Each frame FPSController averages the
 * look input, adds it to its yaw and pitch, writes them to the body and the camera, and hands the
 * motor a world direction. CharacterMotor turns that direction into a velocity, adds the fall and
 * moves the capsule. Between frames the physics step eases the camera's rotation offset back to
 * zero.
 */
#include "platform/kit/fps_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"

namespace ws {

void CharacterMotor::reflect(TypeBuilder<CharacterMotor>& t) {
    t.field("speed", &CharacterMotor::speed)
        .field("gravity", &CharacterMotor::gravity)
        .field("canControl", &CharacterMotor::canControl)
        .field("controller", &CharacterMotor::controller);
}

void CharacterMotor::onBegin() {
    if (!controller) controller = object().getComponent<CharacterController>();
}

void CharacterMotor::onFrame() {
    if (!controller) return;
    const float dt = gameClock().deltaTime;
    // Fall speed counts positive downward, so gravity is a positive number here: 10 over a 0.02 s
    // frame adds 0.2 m/s. Ground contact resets it, or the next drop would start at the speed of
    // the last.
    fallSpeed_ = controller->isGrounded() ? 0.0f : fallSpeed_ + gravity * dt;
    // Without control the walk stops but the fall goes on, since the vertical part is set
    // separately below.
    vec3 move = canControl ? inputMoveDirection * speed : vec3(0.0f);
    // A small push down keeps the capsule on the ground when it walks down a slope.
    move.y = -fallSpeed_ - (controller->isGrounded() ? 1.0f : 0.0f);
    controller->move(move * dt);
}

void FPSController::reflect(TypeBuilder<FPSController>& t) {
    t.field("FPSCamera", &FPSController::FPSCamera)
        .field("gunCamera", &FPSController::gunCamera)
        .field("sensitivityX", &FPSController::sensitivityX)
        .field("sensitivityY", &FPSController::sensitivityY)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .field("smoothFrames", &FPSController::smoothFrames)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field("noiseSpeed", &FPSController::noiseSpeed)
        .field("sensitivityXMult", &FPSController::sensitivityXMult)
        .field("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("Noise", &FPSController::Noise)
        .field("stunY", &FPSController::stunY)
        .field("localCameraRotationOffset", &FPSController::localCameraRotationOffset)
        .field("breathHolderValtarget", &FPSController::breathHolderValtarget)
        .field("breathHolderVal", &FPSController::breathHolderVal)
        .field("rotationDif", &FPSController::rotationDif)
        .field("direction", &FPSController::direction)
        .field("motor", &FPSController::motor)
        .field("rotationX", &FPSController::rotationX)
        .field("rotationY", &FPSController::rotationY)
        .op("HideGun", &FPSController::HideGun);
}

void FPSController::onBegin() {
    if (!motor) motor = object().getComponentInChildren<CharacterMotor>();
    if (!FPSCamera) FPSCamera = object().getComponentInChildren<Camera>();
    // Start from where the scene points the hunter.
    rotationX = transform().localEulerAngles().y;
    if (FPSCamera) {
        float pitch = FPSCamera->transform().localEulerAngles().x;
        // Euler angles can read 350 for a view 10 degrees up. Unwrapped to -10 it gives a
        // rotationY of 10; left alone it would give -350, which the pitch clamp in onFrame would
        // then act on.
        if (pitch > 180) pitch -= 360;
        rotationY = -pitch;
    }
}

void FPSController::onFrame() {
    Input* in = Engine::current().service<Input>();
    vec2 look{0.0f};
    if (in) {
        look = {in->getAxis("Mouse X") * sensitivityX * sensitivityXMult,
                in->getAxis("Mouse Y") * sensitivityY * sensitivityYMult};
        direction = {in->getAxis("Horizontal"), 0.0f, in->getAxis("Vertical")};
    }

    // Smoothing: the turn of a frame is the average of the last few frames' input, so a jerky drag
    // on a touch screen still turns the scope steadily.
    const int n = std::clamp(smoothFrames, 1, kMaxSmooth);
    history_[historyNext_] = look;
    historyNext_ = (historyNext_ + 1) % n;
    // Until the window has filled, only the frames already seen are averaged, so the first turns
    // are not weakened by empty slots.
    historyCount_ = std::min(historyCount_ + 1, n);
    vec2 avg{0.0f};
    for (int i = 0; i < historyCount_; ++i) avg += history_[i];
    avg /= float(historyCount_);

    rotationX += avg.x;
    rotationY += avg.y;
    // A limit inside the full circle pins the yaw. Otherwise it wraps, 190 becoming -170, so that
    // it does not grow without end as the player keeps turning.
    if (minimumX > -360.0f || maximumX < 360.0f)
        rotationX = std::clamp(rotationX, minimumX, maximumX);
    else
        rotationX = std::remainder(rotationX, 360.0f);
    rotationY = std::clamp(rotationY, minimumY, maximumY);

    // A tenth of the gap closes each frame: from 1 toward 0 it goes 0.9, then 0.81. The kick below
    // fades likewise by a twentieth.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.0f;
    stunY -= stunY / 20.0f;
    noisePhase_ += gameClock().deltaTime * noiseSpeed * 6.2831853f;

    // Has to come before the motor's direction is worked out, which reads the body rotation set
    // here.
    applyView();

    if (motor) {
        const vec3 worldMove = transform().rotation() * direction;
        // Forward and sideways together have length 1.41 and are cut to 1, so diagonal walking is
        // no faster; a half push stays a half.
        motor->inputMoveDirection = glm::length(worldMove) > 1.0f ? glm::normalize(worldMove) : worldMove;
    }
}

void FPSController::applyView() {
    // Two incommensurate sines wander the view like an unsteady hold; holding the breath (breath
    // value toward 0) calms it.
    vec2 wander{0.0f};
    if (Noise) {
        wander = {
            noiseX * breathHolderVal * (std::sin(noisePhase_) + 0.5f * std::sin(noisePhase_ * 2.3f + 1.0f)),
            noiseY * breathHolderVal * (std::cos(noisePhase_ * 0.8f) + 0.5f * std::sin(noisePhase_ * 1.7f))};
    }
    // Yaw turns the whole body and pitch only the camera, so looking up or down does not tilt the
    // walk. The wander is added on output alone and never builds up in rotationX or rotationY.
    transform().setLocalEulerAngles({0.0f, rotationX + wander.x, 0.0f});
    if (FPSCamera) {
        // Positive pitch looks down, so an upward look and the kick are negated.
        const float pitch = -(rotationY + wander.y + stunY);
        FPSCamera->transform().setLocalEulerAngles(vec3(pitch, 0.0f, 0.0f) + localCameraRotationOffset);
        const vec3 e = FPSCamera->transform().eulerAngles();
        if (haveLast_) {
            vec3 d = e - lastEuler_;
            // Takes the short way round: from 359 to 1 the raw difference is -358, which becomes
            // 2.
            for (int i = 0; i < 3; ++i) d[i] = std::remainder(d[i], 360.0f);
            rotationDif = d;
        }
        lastEuler_ = e;
        haveLast_ = true;
    }
}

void FPSController::onPhysicsStep() {
    // Capped at 1 so that a long step lands on zero instead of overshooting; a 0.02 s step removes
    // 6% of the offset.
    const float k = std::min(1.0f, 3.0f * gameClock().fixedDeltaTime);
    localCameraRotationOffset += (vec3(0.0f) - localCameraRotationOffset) * k;
}

// The flag goes straight to the gun camera: true draws the gun, false hides it.
void FPSController::HideGun(bool show) {
    if (gunCamera) gunCamera->setEnabled(show);
}

}  // namespace ws
