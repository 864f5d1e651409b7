// Turns the button on its object into a link to the maker's more-games page, served by the AdService.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"

namespace ws {

class MoreGames : public Component {
  public:
    static void reflect(TypeBuilder<MoreGames>& t);

    Ref<Button> MoreAppsButton;

    void onBegin() override;
};

}  // namespace ws
