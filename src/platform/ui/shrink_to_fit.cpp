/*
 * Works out one scale for both axes every late frame from the parent's width and the widget's own
 * unscaled width, so the widget also grows back towards 1 when room returns.
 */
#include "platform/ui/shrink_to_fit.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ws {

void ShrinkToFit::reflect(TypeBuilder<ShrinkToFit>& t) {
    t.field("margin", &ShrinkToFit::margin);
}

void ShrinkToFit::onLateFrame() {
    auto* rect = object().getComponent<RectTransform>();
    const Transform* up = transform().parent();
    if (!rect || !up) return;
    // Across its parent: a widget's rect, or a canvas's whole width.
    float across = 0;
    if (auto* parent = up->object().getComponent<RectTransform>())
        across = parent->canvasRect().size.x;
    else if (auto* canvas = up->object().getComponent<Canvas>())
        across = canvas->size().x;
    if (across <= 0) return;
    const vec3 scale = transform().localScale();
    // canvasRect already includes this scale; dividing it out keeps the result from feeding on
    // itself.
    const float width = scale.x > 0 ? rect->canvasRect().size.x / scale.x : 0.0f;  // as laid out
    if (width <= 0) return;
    // Across 400, margin 12 and width 500 give 376 / 500 = 0.752. The floor keeps the scale above
    // zero, where the width test would stop every later update.
    const float k = std::clamp((across - 2 * margin) / width, 0.05f, 1.0f);
    if (k != scale.x) transform().setLocalScale(vec3(k, k, scale.z));
}

}  // namespace ws
