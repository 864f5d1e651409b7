/*
 * Drives three small display behaviours frame by frame. One advances its own rotation; the other
 * two look up the scene's main camera on each late frame and change nothing when there is none.
 * The reflect functions register the fields by name.
 */
#include "platform/content/showroom.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ws {

void Turntable::reflect(TypeBuilder<Turntable>& t) {
    t.field("speed", &Turntable::speed);
}

void Turntable::onFrame() {
    const quat turn = quatFromEuler(vec3(0, speed * gameClock().deltaTime, 0));
    // Multiplying on the left turns about the world axis even if the object is tilted. At speed
    // 20, a frame of 0.05 s adds 1 degree.
    transform().setRotation(turn * transform().rotation());
}

void FollowCamera::reflect(TypeBuilder<FollowCamera>& t) {
    t.field("offset", &FollowCamera::offset);
}

void FollowCamera::onLateFrame() {
    if (Camera* cam = Camera::main(scene())) transform().setPosition(cam->transform().position() + offset);
}

void ScreenLabel::reflect(TypeBuilder<ScreenLabel>& t) {
    t.field("target", &ScreenLabel::target).field("offset", &ScreenLabel::offset);
}

void ScreenLabel::onLateFrame() {
    Camera* cam = Camera::main(scene());
    auto* rect = object().getComponent<RectTransform>();
    auto* canvas = object().getComponentInParent<Canvas>();
    if (!cam || !rect || !canvas || !target) return;
    const vec3 screen = cam->worldToScreenPoint(target->transform().position() + offset);
    // Behind the camera: park it off screen rather than mirrored into view.
    const float s = canvas->scaleFactor();
    rect->anchorMin = rect->anchorMax = vec2(0);
    // Dividing by the scale factor turns screen pixels into canvas units: 800 pixels at a factor
    // of 2 become 400.
    rect->anchoredPosition = screen.z > 0 ? vec2(screen) / s : vec2(-10000);
}

}  // namespace ws
