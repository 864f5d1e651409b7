/*
 * Activation uses PanelAdsIndex for both the interstitial and the banner; deactivation shows
 * SmartBannerIndex in the same view, with no hide call.
 */
#include "ads/PanelAdHook.h"

namespace ws {

void PanelAdHook::reflect(TypeBuilder<PanelAdHook>& t) {
    t.field("PanelAdsIndex", &PanelAdHook::PanelAdsIndex)
        .field("SmartBannerIndex", &PanelAdHook::SmartBannerIndex);
}

void PanelAdHook::onActivate() {
    ads().ShowInterstitial(PanelAdsIndex);
    ads().ShowSmartBanner(PanelAdsIndex, view_);
}

void PanelAdHook::onDeactivate() {
    ads().ShowSmartBanner(SmartBannerIndex, view_);
}

}  // namespace ws
