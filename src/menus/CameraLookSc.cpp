/*
 * Switches between two modes on the rotate flag. While it is true, onFrame turns the gun at a
 * constant rate and onLateFrame adds the drag; while it is false, onLateFrame moves the camera
 * towards targetPos and turns it to targetLook. The part buttons only go through view, which
 * repositions those two objects, and the late frame does the actual flying. Back sets the flag
 * again and sends the camera home with tweens.
 */
#include "menus/CameraLookSc.h"

#include <cmath>

#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace ws {

void CameraLookSc::reflect(TypeBuilder<CameraLookSc>& t) {
    using C = CameraLookSc;
    t.field("gun", &C::gun)
        .field("backBut", &C::backBut)
        .field("body", &C::body)
        .field("mag", &C::mag)
        .field("scope", &C::scope)
        .field("muzzle", &C::muzzle)
        .field("backbuLook", &C::backbuLook)
        .field("bodyLook", &C::bodyLook)
        .field("magLook", &C::magLook)
        .field("scopeLook", &C::scopeLook)
        .field("muzzleLook", &C::muzzleLook)
        .field("targetPos", &C::targetPos)
        .field("targetLook", &C::targetLook)
        .field("allPos", &C::allPos)
        .field("allLook", &C::allLook)
        .field("rotate", &C::rotate)
        .field("horizontalValue", &C::horizontalValue)
        .field("speed", &C::speed)
        .op("ButtFun", &C::ButtFun)
        .op("bodyFun", &C::bodyFun)
        .op("MagFun", &C::MagFun)
        .op("scopeFun", &C::scopeFun)
        .op("MuzzleFun", &C::MuzzleFun)
        .op("Back", &C::Back);
}

void CameraLookSc::onBegin() {
    rotate = true;
    speed = 1;
}

void CameraLookSc::onFrame() {
    // Truncation drops drags under one whole unit: 0.8 becomes 0 and keeps the current direction,
    // while -1.7 becomes -1 and sets speed to -1.
    const int h = static_cast<int>(std::trunc(gameInput().getAxis("Mouse X")));
    horizontalValue = h;
    if (h >= 1) speed = 1;
    if (h <= -1) speed = -1;
    if (rotate && gun) gun->transform().rotate(vec3(0, -10.0f * speed * gameClock().deltaTime, 0));
}

void CameraLookSc::onLateFrame() {
    const float dt = gameClock().deltaTime;
    if (rotate) {
        // Adds to the steady turn from onFrame: with a drag of 2, speed is 1 and the two rotations
        // sum to -30 * dt.
        if (gun) gun->transform().rotate(vec3(0, -10.0f * static_cast<float>(horizontalValue) * dt, 0));
        return;
    }
    Transform& cam = transform();
    // Covers a share of the remaining distance, so the approach slows near the end: at dt = 0.02
    // it is 4 percent per frame.
    if (targetPos) cam.setPosition(glm::mix(cam.position(), targetPos->transform().position(), 2.0f * dt));
    // Restarted every frame, a tween only ever plays its first frame: with the default ease in and
    // out that first step is nearly nothing and the camera never turned to a part behind it. Eased
    // out, each frame turns it about its frame time's share of the way.
    if (targetLook) Tween::lookAt(cam, targetLook->transform().position(), 2.0f, Ease::OutQuad);
}

void CameraLookSc::view(const Ref<SceneObject>& stand, const Ref<SceneObject>& look) {
    rotate = false;
    // Copies positions into the shared targets; a missing object leaves the previous target in
    // place.
    if (targetPos && stand) targetPos->transform().setPosition(stand->transform().position());
    if (targetLook && look) targetLook->transform().setPosition(look->transform().position());
}

void CameraLookSc::ButtFun() {
    view(backBut, backbuLook);
}
void CameraLookSc::bodyFun() {
    view(body, bodyLook);
}
void CameraLookSc::MagFun() {
    view(mag, magLook);
}
void CameraLookSc::scopeFun() {
    view(scope, scopeLook);
}
void CameraLookSc::MuzzleFun() {
    view(muzzle, muzzleLook);
}

void CameraLookSc::Back() {
    // Stops onLateFrame from following the targets, which would otherwise pull against the two
    // tweens below.
    rotate = true;
    Tween::move(transform(), vec3(0, 0, -2), 2.0f);
    Tween::rotate(transform(), vec3(0, 0, 0), 2.0f);
}

}  // namespace ws
