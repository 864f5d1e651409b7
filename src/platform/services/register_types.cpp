/*
 * Registers the advert components and installs the three services on an engine, in a fixed order:
 * analytics, App, adverts. A content file that fails to load stops the sequence, leaving the
 * services before it installed.
 */
#include "platform/services/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/services/ad_service.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"

namespace ws {

void registerServicesTypes(Registry& r) {
    r.add<HouseAdvert>("HouseAdvert");
    r.add<AdConsentScreen>("AdConsentScreen");
}

void installServices(Engine& e, const std::string& dataDir, bool launchBrowser) {
    e.setService(std::make_shared<Analytics>(dataDir));
    auto a = std::make_shared<App>(QualitySettings::load(contentPath("quality.json")));
    // Set before the move below, which leaves `a` empty.
    a->setLaunchBrowser(launchBrowser);
    e.setService(std::move(a));
    e.setService(std::make_shared<AdService>(AdConfig::load(contentPath("ads.json"))));
}

}  // namespace ws
