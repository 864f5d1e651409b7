/*
 * Places, scales, mirrors and fades the on-screen controls according to the saved control settings
 * and the canvas orientation. onBegin records the controls and guides as the scene laid them out,
 * and apply computes its results from those records and not from the current values, so repeated
 * changes do not add up. onFrame compares settings and orientation with those last applied and
 * calls apply only on a difference.
 */
#include "hud/ControlLayout.h"

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace ws {

void ControlLayout::reflect(TypeBuilder<ControlLayout>& t) {
    t.field("controls", &ControlLayout::controls)
        .field("guides", &ControlLayout::guides)
        .field("portrait", &ControlLayout::portrait);
}

void ControlLayout::onBegin() {
    originals_.clear();
    fades_.clear();
    for (const Ref<RectTransform>& r : controls) {
        if (!r) {
            // An unset control still takes a slot, since apply matches records, controls and
            // portrait positions by index.
            originals_.push_back({});
            continue;
        }
        originals_.push_back(
            {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->transform().localScale()});
        for (Graphic* g : r->object().getComponentsInChildren<Graphic>(true))
            fades_.push_back({g, g->colour.a});
    }
    guidesAt_.clear();
    for (const Ref<RectTransform>& r : guides) guidesAt_.push_back(r ? r->anchoredPosition : vec2(0));
    begun_ = true;
    apply(ControlSettings::saved(), upright());
}

void ControlLayout::onFrame() {
    const ControlSettings s = ControlSettings::saved();
    if (const bool up = upright(); begun_ && (!(s == applied_) || up != appliedUpright_)) apply(s, up);
}

bool ControlLayout::upright() const {
    // The first control found on a canvas decides; with none, the layout counts as not upright.
    for (const Ref<RectTransform>& r : controls)
        if (r)
            if (const Canvas* c = canvasOf(r->object())) return c->size().y > c->size().x;
    return false;
}

void ControlLayout::apply(const ControlSettings& s, bool upright) {
    applied_ = s;
    appliedUpright_ = upright;
    const float k = float(s.size) / 100.0f;
    for (size_t i = 0; i < controls.size() && i < originals_.size(); ++i) {
        RectTransform* r = controls[i].get();
        if (!r) continue;
        const Original& o = originals_[i];
        r->anchorMin = o.anchorMin;
        r->anchorMax = o.anchorMax;
        r->pivot = o.pivot;
        const vec2 position = upright && i < portrait.size() ? portrait[i] : o.position;
        r->anchoredPosition = position * k;  // the cluster grows from its corner, keeping its gaps
        if (s.leftHanded) {
            // Mirroring swaps the edges: anchors 0.7 to 0.9 become 0.1 to 0.3, and an offset of
            // -40 becomes 40.
            r->anchorMin.x = 1.0f - o.anchorMax.x;
            r->anchorMax.x = 1.0f - o.anchorMin.x;
            r->pivot.x = 1.0f - o.pivot.x;
            r->anchoredPosition.x = -r->anchoredPosition.x;
        }
        r->transform().setLocalScale(vec3(o.scale.x * k, o.scale.y * k, o.scale.z));
    }
    for (size_t i = 0; i < guides.size() && i < guidesAt_.size(); ++i) {
        // portrait holds the controls' positions first and the guides' after them: with 5
        // controls, guide 0 reads entry 5.
        const size_t at = controls.size() + i;
        if (RectTransform* r = guides[i].get())
            r->anchoredPosition = (upright && at < portrait.size() ? portrait[at] : guidesAt_[i]) * k;
    }
    // A recorded alpha of 0.8 at opacity 50 becomes 0.4.
    for (const Fade& f : fades_)
        if (Graphic* g = f.graphic.get()) g->colour.a = f.alpha * float(s.opacity) / 100.0f;
}

}  // namespace ws
