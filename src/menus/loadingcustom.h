// A loading-screen object that removes itself, children and all, when told.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class loadingcustom : public Component {
  public:
    static void reflect(TypeBuilder<loadingcustom>& t);

    void LoadIT();
};

}  // namespace ws
