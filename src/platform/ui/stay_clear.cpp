/*
 * Recomputes the widget's position from scratch on every late frame: it goes back to the anchored
 * position noted at creation, then drops below whatever it overlaps. Starting over keeps drops
 * from adding up between frames and lets the widget return once the others hide.
 */
#include "platform/ui/stay_clear.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace ws {

void StayClear::reflect(TypeBuilder<StayClear>& t) {
    t.field("of", &StayClear::of).field("gap", &StayClear::gap);
}

void StayClear::onCreate() {
    if (auto* rect = object().getComponent<RectTransform>()) laidOut_ = rect->anchoredPosition;
}

void StayClear::onLateFrame() {
    auto* rect = object().getComponent<RectTransform>();
    if (!rect) return;
    rect->anchoredPosition = laidOut_;
    const float down = placementOf(object()).scale.y;  // canvas units per unit of the widget's offset
    if (down <= 0) return;
    // Each move only goes down, so one pass per widget to clear settles it.
    for (size_t pass = 0; pass <= of.size(); ++pass) {
        const UiRect me = rect->canvasRect();
        float drop = 0;
        for (const Ref<RectTransform>& r : of) {
            if (!r || !r->object().activeInHierarchy() || r.get() == rect) continue;
            const UiRect o = r->canvasRect();
            const bool across = me.min.x < o.max().x && o.min.x < me.max().x;
            const bool up = me.min.y < o.max().y && o.min.y < me.max().y;
            // Canvas y grows upwards. With this top at 100, the other's bottom at 80 and a gap of
            // 6, the drop is 26, leaving the top at 74.
            if (across && up) drop = std::max(drop, me.max().y - o.min.y + gap);
        }
        if (drop <= 0) return;
        rect->anchoredPosition.y -= drop / down;
    }
}

}  // namespace ws
