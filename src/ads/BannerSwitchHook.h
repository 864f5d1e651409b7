// On a panel opened over a selection screen: while it is shown, the other screen's adverts are off.
#pragma once

#include "ads/SelectionSceneAds.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class BannerSwitchHook : public Component {
  public:
    static void reflect(TypeBuilder<BannerSwitchHook>& t);

    Ref<SelectionSceneAds> OtherPanelBanner;

    void onActivate() override;
    void onDeactivate() override;
};

}  // namespace ws
