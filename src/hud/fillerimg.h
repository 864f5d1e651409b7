// A bar that fills over 6 seconds of game time while its object is active, and stays full.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"

namespace ws {

class fillerimg : public Component {
  public:
    static void reflect(TypeBuilder<fillerimg>& t);

    Ref<Image> img;

    void onFrame() override;
};

}  // namespace ws
