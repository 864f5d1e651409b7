// Lays the gameplay screen's touch controls out as the player set them (state/ControlSettings.h):
// mirrored left to right for the left-handed layout, scaled about their screen corner, and faded.
// It reads the settings every frame and lays the controls out again when they change.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "state/ControlSettings.h"

namespace ws {

class RectTransform;
class Graphic;

class ControlLayout : public Component {
  public:
    static void reflect(TypeBuilder<ControlLayout>& t);

    std::vector<Ref<RectTransform>> controls;  // each laid out with its children

    void onBegin() override;
    void onFrame() override;

    // Lays every control out for `s` from its layout in the scene.
    void apply(const ControlSettings& s);

  private:
    struct Original {
        vec2 anchorMin, anchorMax, pivot, position;
        vec3 scale;
    };
    struct Fade {
        Ref<Graphic> graphic;
        float alpha;
    };
    std::vector<Original> originals_;
    std::vector<Fade> fades_;
    ControlSettings applied_;
    bool begun_ = false;
};

}  // namespace ws
