// A loading screen's banner: shown while the screen is, hidden when it goes, removed or not.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/services/ad_service.h"

namespace ws {

class LoadingBannerHook : public Component {
  public:
    static void reflect(TypeBuilder<LoadingBannerHook>& t);

    int32_t sceneIndex = 0;  // placement

    LoadingBannerHook() : view_(AdService::createBannerView()) {}
    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

  private:
    BannerView view_;
};

}  // namespace ws
