/*
 * Keeps a number in a range and mirrors it in the anchors of a fill and a handle. Presses and
 * drags go through dragTo, which turns a pixel into a fraction of the slide area and then into a
 * value for setValue. That clamps it, moves the visuals and runs the listeners.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws {

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.inherits<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
    // Ordered here because minValue may be the larger of the two, and a clamp needs its bounds in
    // order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = glm::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    // Stops here for an unchanged value, which also ends the loop when a listener sets the same
    // value back.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    // Copies, because a listener may add or remove listeners while the loops run. value_ is read
    // afresh for each call, so if one listener changes it, the later ones get the newer value.
    const std::vector<UiCall> calls = onValueChanged;
    const auto listeners = listeners_;
    for (const UiCall& c : calls) c.run(Arg(value_));
    for (const auto& f : listeners) f(value_);
}

void Slider::setMaxValue(float v) {
    maxValue = v;
    // Clamps to the new bound: value 8 with a maximum of 5 becomes 5 and notifies. If the value
    // stands, the visuals catch up in onLateFrame.
    setValue(value_);
}

void Slider::setMinValue(float v) {
    minValue = v;
    setValue(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return glm::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The other axis keeps
        // its layout.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1 - t : t;
        h->anchoredPosition[axis] = 0;
    }
}

void Slider::onActivate() {
    updateVisuals();
}

void Slider::onLateFrame() {
    Selectable::onLateFrame();
    updateVisuals();  // the driver or a file may have written the value directly
}

void Slider::dragTo(vec2 pixel) {
    if (!interactable) return;
    const RectTransform* area = nullptr;
    // Measures against the parent, since the handle and fill themselves move with the value. The
    // fill is tried only if the handle yields no area.
    for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
        if (RectTransform* rt = r->get(); rt && !area)
            if (Transform* p = rt->object().transform().parent())
                area = p->object().getComponent<RectTransform>();
    if (!area) area = object().getComponent<RectTransform>();
    if (!area) return;
    const vec2 n = area->pixelToNormalized(pixel);
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = n.x;
            break;
        case SliderDirection::RightToLeft:
            t = 1 - n.x;
            break;
        case SliderDirection::BottomToTop:
            t = n.y;
            break;
        case SliderDirection::TopToBottom:
            t = 1 - n.y;
            break;
    }
    // The finger may leave the area, hence the clamp. In a range of 10 to 20, t = 0.25 gives 12.5,
    // which wholeNumbers rounds to 13.
    setValue(minValue + glm::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    dragTo(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    dragTo(e.position);
}

}  // namespace ws
