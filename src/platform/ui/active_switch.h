// Panel switching for designers: ActiveSwitch shows or hides its own object from a button;
// CoveringPanel, on a full-screen panel, hides the screens it covers while it is open (so a 3D view
// can show through it) and brings back those that were open when it closes.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class ActiveSwitch : public Component {
  public:
    static void reflect(TypeBuilder<ActiveSwitch>& t);

    void Activate();
    void Deactivate();
};

class CoveringPanel : public Component {
  public:
    static void reflect(TypeBuilder<CoveringPanel>& t);

    std::vector<Ref<SceneObject>> covered;

    void onActivate() override;
    void onDeactivate() override;

  private:
    std::vector<Ref<SceneObject>> hidden_;
};

}  // namespace ws
