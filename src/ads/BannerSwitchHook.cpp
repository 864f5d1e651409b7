/*
 * Disables the linked SelectionSceneAds on activation and enables it again on deactivation; with
 * no link set, both hooks do nothing.
 */
#include "ads/BannerSwitchHook.h"

namespace ws {

void BannerSwitchHook::reflect(TypeBuilder<BannerSwitchHook>& t) {
    t.field("OtherPanelBanner", &BannerSwitchHook::OtherPanelBanner);
}

void BannerSwitchHook::onActivate() {
    if (OtherPanelBanner) OtherPanelBanner->setEnabled(false);
}

void BannerSwitchHook::onDeactivate() {
    if (OtherPanelBanner) OtherPanelBanner->setEnabled(true);
}

}  // namespace ws
