// A slider: a value in [minValue, maxValue] set by dragging along it or from code. Listeners run
// whenever the value changes, whoever changed it.
//
// `fillRect` (anchored across the fill area) and `handleRect` (anchored at the value) follow the
// value; a drag maps the finger onto the handle's parent rect (the slide area), else the fill's
// parent, else the slider's own rect.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_call.h"

namespace ws {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr const char* const list[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};

class Slider : public Selectable {
  public:
    static void reflect(TypeBuilder<Slider>& t);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;  // a call without "arg" gets the new value

    // The value as read from a file is not clamped until the first change.
    float value() const { return value_; }
    // Clamps (and rounds, with wholeNumbers); when the value changes, runs the listeners.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setMaxValue(float v);  // keeps the value in range (notifying when it moves)
    void setMinValue(float v);

    void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }

    void onActivate() override;
    void onLateFrame() override;
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

  private:
    float clampValue(float v) const;
    void dragTo(vec2 pixel);
    void updateVisuals();

    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace ws
