/*
 * Resolves anchors, pivots and scales into rects in canvas units and window pixels. placementOf
 * climbs to the nearest object with a Canvas, then applies placeChild at each level on the way
 * back down. The rect and pixel queries start from that result and work it out afresh on each
 * call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace ws {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::anchorAt(vec2 anchor, vec2 position, vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float inset) {
    anchorMin = vec2(0);
    anchorMax = vec2(1);
    anchoredPosition = vec2(0);
    sizeDelta = vec2(-2 * inset);
}

UiRect RectTransform::canvasRect() const {
    return placementOf(object()).canvas();
}

UiRect RectTransform::pixelRect() const {
    const UiRect r = canvasRect();
    const Canvas* c = canvasOf(object());
    if (!c) return r;
    const float s = c->scaleFactor();
    // The y axis flips between the two spaces, so the pixel rect's origin is the canvas rect's top
    // edge.
    const vec2 topLeft = c->canvasToPixel({r.min.x, r.max().y});
    return {topLeft, r.size * s};
}

vec2 RectTransform::pixelToNormalized(vec2 pixel) const {
    const Canvas* c = canvasOf(object());
    const UiRect r = canvasRect();
    // An empty rect would divide by zero below.
    if (!c || r.size.x <= 0 || r.size.y <= 0) return vec2(0);
    return (c->pixelToCanvas(pixel) - r.min) / r.size;
}

Canvas* canvasOf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (Canvas* c = t->object().getComponent<Canvas>()) return c;
    return nullptr;
}

UiPlacement canvasPlacement(const Canvas& c) {
    return UiPlacement{UiRect{vec2(0), c.size()}};
}

UiPlacement placeChild(const UiPlacement& parent, const SceneObject& child) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    const UiRect& p = parent.local;
    UiRect local = p;
    if (rt) {
        const vec2 a0 = p.min + rt->anchorMin * p.size;
        const vec2 a1 = p.min + rt->anchorMax * p.size;
        // In a 200 wide parent, anchors 0.25 and 0.75 span 50 to 150. A sizeDelta of 20 makes the
        // width 120; with pivot 0.5 and offset 10 the pivot lands at 110, so the rect runs from 50
        // to 170.
        local.size = (a1 - a0) + rt->sizeDelta;
        const vec2 pivotAt = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
        local.min = pivotAt - local.size * rt->pivot;
    }
    // The object's scale works about its pivot: canvas = origin + scale * (pivot + s * (q - pivot)).
    const vec3 s3 = child.transform().localScale();
    const vec2 s(s3.x, s3.y);
    const vec2 pivotPoint = local.min + local.size * (rt ? rt->pivot : vec2(0.5f));
    UiPlacement out;
    out.local = local;
    // Shifting the origin keeps the pivot still: under an unscaled parent, pivot 100 and scale 0.5
    // give origin 50, and 50 + 0.5 * 100 is 100 again.
    out.origin = parent.origin + parent.scale * pivotPoint * (vec2(1) - s);
    out.scale = parent.scale * s;
    return out;
}

UiPlacement placementOf(const SceneObject& o) {
    // Tested before the parent, so a nested canvas starts its own space.
    if (const Canvas* c = o.getComponent<Canvas>()) return canvasPlacement(*c);
    const Transform* parent = o.transform().parent();
    if (!parent) return UiPlacement{};
    return placeChild(placementOf(parent->object()), o);
}

}  // namespace ws
