// Lays the gameplay screen's touch controls out as the player set them (state/ControlSettings.h):
// mirrored left to right for the left-handed layout, scaled about their screen corner, and faded.
// In a window taller than wide each control takes its `portrait` position instead of the scene's,
// so that the cluster can stand up the screen's side and leave the bottom's middle to the rifle.
// It reads the settings and the window's shape every frame and lays the controls out again when
// either changes.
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
    // Widgets that point at the controls (the tutorial's callouts and arrows): they move with the
    // cluster, upright and as it grows, but keep their own size, opacity and side.
    std::vector<Ref<RectTransform>> guides;
    // Upright, the anchored position of each control and then of each guide, in their orders; none
    // for one: the scene's.
    std::vector<vec2> portrait;

    void onBegin() override;
    void onFrame() override;

    // Lays every control out for `s` from its layout in the scene, upright or not.
    void apply(const ControlSettings& s, bool upright);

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
    std::vector<vec2> guidesAt_;  // each guide's anchored position in the scene
    std::vector<Fade> fades_;
    bool upright() const;  // the controls' canvas is taller than wide
    ControlSettings applied_;
    bool appliedUpright_ = false;
    bool begun_ = false;
};

}  // namespace ws
