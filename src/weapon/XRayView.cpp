/*
 * Casts a ray ahead of the followed bullet in each late frame and, when it meets an animal's hit
 * zone within Metres, swaps that animal's materials for Skin and turns on its organ markers. What
 * was changed is kept in saved_ and markers_, which show fills and restore undoes and empties. One
 * animal is shown at a time.
 */
#include "weapon/XRayView.h"

#include "animals/hit_zone.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/kit/as_bullet.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "weapon/Gun.h"

namespace ws {

void XRayView::reflect(TypeBuilder<XRayView>& t) {
    t.field("Metres", &XRayView::Metres).field("Skin", &XRayView::Skin).field("Showing", &XRayView::Showing);
}

void XRayView::onLateFrame() {
    Gun* gun = Gun::instance.get();
    SceneObject* bullet = gun ? gun->followedBullet.get() : nullptr;
    AS_Bullet* flight = bullet ? bullet->getComponent<AS_Bullet>() : nullptr;
    if (!flight || !flight->flying() || flight->done()) {
        restore();
        return;
    }
    const Transform& b = bullet->transform();
    auto ahead = Physics::raycast(b.position(), b.forward(), Metres, flight->LayerMask);
    HitZone* zone = ahead && ahead->collider ? ahead->collider->object().getComponent<HitZone>() : nullptr;
    if (!zone || !zone->RootObject) return;  // nothing near yet: what shows stays shown until the strike
    // The same animal is not shown twice: a second pass would save Skin as its original material.
    if (animal_.get() != zone->RootObject.get()) {
        restore();
        show(*zone->RootObject);
    }
}

void XRayView::onDeactivate() {
    restore();
}

void XRayView::show(SceneObject& animal) {
    animal_ = &animal;
    Showing = true;
    // The organs' markers, the first child of each organ zone, show in their own look.
    std::vector<Transform*> markers;
    for (HitZone* z : animal.getComponentsInChildren<HitZone>(true)) {
        const std::string& tag = z->object().tag;
        if (tag == "Brain" || tag == "Heart" || tag == "Lungs")
            if (Transform* m = z->transform().child(0)) markers.push_back(m);
    }
    auto inMarker = [&](const Transform& t) {
        for (const Transform* m : markers)
            if (&t == m || t.isChildOf(*m)) return true;
        return false;
    };
    for (RenderComponent* r : animal.getComponentsInChildren<RenderComponent>(true)) {
        // Marker renderers are neither saved nor reskinned, so the organs stand out from the body.
        if (inMarker(r->transform())) continue;
        saved_.push_back({r, r->materials});
        if (Skin)
            for (auto& m : r->materials) m = Skin;
    }
    for (Transform* m : markers)
        if (!m->object().activeSelf()) {
            // Only markers that were off are recorded, so restore leaves on those that were on
            // before.
            m->object().setActive(true);
            markers_.push_back(&m->object());
        }
}

void XRayView::restore() {
    for (Saved& s : saved_)
        if (RenderComponent* r = s.renderer.get()) r->materials = s.materials;
    for (const Ref<SceneObject>& m : markers_)
        if (m) m->setActive(false);
    saved_.clear();
    markers_.clear();
    animal_ = nullptr;
    Showing = false;
}

}  // namespace ws
