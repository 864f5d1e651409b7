// Another object that is shown and hidden with this one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class nativeFollow : public Component {
  public:
    static void reflect(TypeBuilder<nativeFollow>& t);

    Ref<SceneObject> native;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace ws
