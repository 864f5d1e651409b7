/*
 * Shows a smart banner on activation and hides it through the same view on deactivation and again
 * on removal.
 */
#include "ads/LoadingBannerHook.h"

namespace ws {

void LoadingBannerHook::reflect(TypeBuilder<LoadingBannerHook>& t) {
    t.field("sceneIndex", &LoadingBannerHook::sceneIndex);
}

void LoadingBannerHook::onActivate() {
    ads().ShowSmartBanner(sceneIndex, view_);
}

void LoadingBannerHook::onDeactivate() {
    ads().HideBanner(view_);
}

void LoadingBannerHook::onRemove() {
    ads().HideBanner(view_);
}

}  // namespace ws
