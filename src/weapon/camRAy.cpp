/*
 * Casts a ray along the view direction each frame and sets the mark, its animator and the two
 * texts by what is met first. The masked cast decides whether a zone is under the mark and how far
 * off it is; a second cast, in lastHitTag, names the zone. A zone also raises the shared follow
 * flag, which nothing here lowers.
 */
#include "weapon/camRAy.h"

#include <cmath>
#include <cstdio>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/ControlSettings.h"
#include "weapon/follow.h"
#include "weapon/zone_table.h"

namespace ws {

namespace {
// Layers the aiming ray looks through: ignore-ray-cast and the scene's effect and overlay layers.
constexpr uint32_t kAimMask = kAllLayers & ~((1u << 2) | (1u << 4) | (1u << 26) | (1u << 27) | (1u << 29));

// Accepts null, so callers can pass an unset text reference.
void showText(Text* t, bool on) {
    if (t) t->object().setActive(on);
}
}  // namespace

void camRAy::reflect(TypeBuilder<camRAy>& t) {
    t.inherits<AS_ActionPreset>()
        .field("simpleAim", &camRAy::simpleAim)
        .field("onZoneMark", &camRAy::onZoneMark)
        .field("showDistance", &camRAy::showDistance)
        .field("BodyDetectiontext", &camRAy::BodyDetectiontext);
}

void camRAy::onBegin() {
    // Must be kept before markOnZone first overwrites the sprite, or the original shape is lost.
    if (simpleAim) offZoneMark_ = simpleAim->sprite;
}

void camRAy::markOnZone(bool on) {
    if (!simpleAim) return;
    simpleAim->colour = on ? colours::green : colours::red;
    simpleAim->sprite = on && onZoneMark && ControlSettings::saved().markShape ? onZoneMark : offZoneMark_;
}

void camRAy::onFrame() {
    const vec3 from = transform().position();
    const vec3 dir = transform().forward();
    auto hit = Physics::raycast(from, dir, 2000.0f, kAimMask);
    // With nothing hit, the mark and texts stay as the last hit left them.
    if (!hit) return;
    Animator* pulse = simpleAim ? simpleAim->object().getComponent<Animator>() : nullptr;
    if (hit->collider && hit->collider->object().getComponent<AS_BulletHiter>()) {
        // Uses the last collider crossed, so a ray through a head into the brain reads BRAIN. An
        // unknown tag leaves the text alone.
        if (const ZoneInfo* z = zoneByTag(lastHitTag(from, dir, 2000.0f)); z && BodyDetectiontext) {
            showText(BodyDetectiontext.get(), true);
            BodyDetectiontext->text = z->aimText;
        }
        markOnZone(true);
        if (pulse) pulse->setEnabled(true);
        follow::followChk = true;
        if (showDistance) {
            showText(showDistance.get(), true);
            // Measured to the hit object's origin, not to the point of entry, and shown in whole
            // metres: 87.6 gives 88M.
            const float d = glm::distance(from, hit->object->transform().position());
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0fM", double(d));
            showDistance->text = buf;
        }
    } else {
        markOnZone(false);
        if (pulse) pulse->setEnabled(false);
        showText(showDistance.get(), false);
        showText(BodyDetectiontext.get(), false);
    }
}

}  // namespace ws
