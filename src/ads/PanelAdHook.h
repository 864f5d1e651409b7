// A panel's adverts: a full-screen advert and then a banner each time the panel opens; when it
// closes, the banner switches to another placement and stays.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/services/ad_service.h"

namespace ws {

class PanelAdHook : public Component {
  public:
    static void reflect(TypeBuilder<PanelAdHook>& t);

    int32_t PanelAdsIndex = 0;     // placement while the panel is shown
    int32_t SmartBannerIndex = 0;  // placement of the banner left when it closes

    PanelAdHook() : view_(AdService::createBannerView()) {}
    void onActivate() override;
    void onDeactivate() override;

  private:
    BannerView view_;
};

}  // namespace ws
