// A bar that fills over 8 seconds of game time while its object is active, then hides itself and
// the objects listed with it; shown again, it fills from empty.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"

namespace ws {

class fillimage : public Component {
  public:
    static void reflect(TypeBuilder<fillimage>& t);

    Ref<Image> image;
    std::vector<Ref<SceneObject>> ItemsToDisable;

    void onFrame() override;
};

}  // namespace ws
