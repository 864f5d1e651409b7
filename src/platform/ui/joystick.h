// An on-screen movement stick. The finger's offset from the stick's centre, over `radius`, is the
// value (each component -1..1, length at most 1); it drives two virtual axes of Input
// ("Horizontal", "Vertical") and moves `handle` with the finger. Letting go recentres it.
#pragma once

#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace ws {

class Joystick : public Selectable {
  public:
    static void reflect(TypeBuilder<Joystick>& t);

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 0;  // canvas units; 0: half the stick's rect width
    Ref<RectTransform> handle;

    vec2 value() const { return value_; }

    void onDeactivate() override;
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

  private:
    void setValue(vec2 v);
    int finger_ = -1;  // the finger steering it
    vec2 value_{0};
};

}  // namespace ws
