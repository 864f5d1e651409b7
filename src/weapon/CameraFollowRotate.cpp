/*
 * Sets its object's position and then its rotation from the target in the late step, and leaves
 * both alone while there is no target.
 */
#include "weapon/CameraFollowRotate.h"

#include "platform/core/registry.h"

namespace ws {

void CameraFollowRotate::reflect(TypeBuilder<CameraFollowRotate>& t) {
    t.field("target", &CameraFollowRotate::target)
        .field("offsetPosition", &CameraFollowRotate::offsetPosition)
        .field("offsetPositionSpace", &CameraFollowRotate::offsetPositionSpace)
        .field("lookAt", &CameraFollowRotate::lookAt);
}

void CameraFollowRotate::onLateFrame() {
    if (!target) return;
    const Transform& t = target->transform();
    // With Self an offset of (0, 0, -2) swings round as the target turns; with World it stays
    // along the world axes.
    transform().setPosition(offsetPositionSpace == OffsetSpace::Self ? t.transformPoint(offsetPosition)
                                                                     : t.position() + offsetPosition);
    if (lookAt)
        transform().lookAt(t.position());
    else
        transform().setRotation(t.rotation());
}

}  // namespace ws
