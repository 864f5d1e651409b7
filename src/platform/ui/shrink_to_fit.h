// Scales its widget down, about its pivot, until it fits across its parent with `margin` canvas
// units to spare on each side; never up. A wide card laid out for a landscape screen (the shot
// report) stays whole in a portrait window.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class ShrinkToFit : public Component {
  public:
    static void reflect(TypeBuilder<ShrinkToFit>& t);

    float margin = 12;

    void onLateFrame() override;
};

}  // namespace ws
