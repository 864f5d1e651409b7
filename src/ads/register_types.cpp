/*
 * Adds the advert components to the registry under strings equal to their class names, the kind of
 * name a registry lookup takes.
 */
#include "ads/register_types.h"

#include "ads/BannerSwitchHook.h"
#include "ads/GameId.h"
#include "ads/LoadingBannerHook.h"
#include "ads/PanelAdHook.h"
#include "ads/SelectionSceneAds.h"
#include "platform/core/registry.h"

namespace ws {

void registerAdsTypes(Registry& r) {
    r.add<LoadingBannerHook>("LoadingBannerHook");
    r.add<PanelAdHook>("PanelAdHook");
    r.add<SelectionSceneAds>("SelectionSceneAds");
    r.add<BannerSwitchHook>("BannerSwitchHook");
    r.add<GameId>("GameId");
}

}  // namespace ws
