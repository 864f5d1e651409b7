// Turns the button on its object into a link to the game's rate page, served by the AdService.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"

namespace ws {

class RateUS : public Component {
  public:
    static void reflect(TypeBuilder<RateUS>& t);

    Ref<Button> RateUSButton;

    void onBegin() override;
};

}  // namespace ws
