// Objects that live only while this object is shown, and a camera that is off meanwhile.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class LiveScene : public Component {
  public:
    static void reflect(TypeBuilder<LiveScene>& t);

    std::vector<Ref<SceneObject>> live;
    Ref<SceneObject> Camera1;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace ws
