// Keeps the first-person rifle clear of the touch controls. Of the holder's places (local
// positions, the designed one first) it takes the first where the rifle's box on screen, as the
// rifle camera draws it, touches no shown control; where none is clear, the one that overlaps them
// least. It looks again whenever the window's size, the rifle shown or the controls' layout changes (a
// portrait window, the left-handed layout, larger controls).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

class Camera;
class RectTransform;

class GunPlacement : public Component {
  public:
    static void reflect(TypeBuilder<GunPlacement>& t);

    Ref<Camera> gunCam;
    std::vector<Ref<RectTransform>> controls;
    std::vector<vec3> places;  // local positions of this object, in order of preference
    // Written at each placement: the rifle's box on screen at rest, in pixels (left, top, width,
    // height from the top-left, as the controls' rects), and the place taken (an index of `places`).
    vec4 screenBox{0};
    int place = 0;

    void onLateFrame() override;

  private:
    vec4 rifleBox();
    float overlap(const vec4& box) const;
    std::vector<float> layout_;  // what the last placement was made for
};

}  // namespace ws
