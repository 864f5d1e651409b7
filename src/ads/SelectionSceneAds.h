// A selection screen's adverts: optionally a full-screen advert, then a banner while it is shown.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/services/ad_service.h"

namespace ws {

class SelectionSceneAds : public Component {
  public:
    static void reflect(TypeBuilder<SelectionSceneAds>& t);

    int32_t sceneIndex = 0;  // placement
    bool IsInterstitial = false;

    SelectionSceneAds() : view_(AdService::createBannerView()) {}
    void onActivate() override;
    void onDeactivate() override;

  private:
    BannerView view_;
};

}  // namespace ws
