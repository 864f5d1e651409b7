/*
 * Uses sceneIndex for both the optional interstitial and the banner, and keeps one view so that
 * deactivation hides the banner that activation showed.
 */
#include "ads/SelectionSceneAds.h"

namespace ws {

void SelectionSceneAds::reflect(TypeBuilder<SelectionSceneAds>& t) {
    t.field("sceneIndex", &SelectionSceneAds::sceneIndex)
        .field("IsInterstitial", &SelectionSceneAds::IsInterstitial);
}

void SelectionSceneAds::onActivate() {
    if (IsInterstitial) ads().ShowInterstitial(sceneIndex);
    ads().ShowSmartBanner(sceneIndex, view_);
}

void SelectionSceneAds::onDeactivate() {
    ads().HideBanner(view_);
}

}  // namespace ws
