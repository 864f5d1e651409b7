/*
 * Hands the service a predicate that reads GlobalScripts::GameStarted afresh at each call.
 */
#include "ads/ad_rules.h"

#include "platform/services/ad_service.h"
#include "state/GlobalScripts.h"

namespace ws {

void keepAdvertsOutOfHunts(AdService& service) {
    service.setQuietWhen([] { return GlobalScripts::GameStarted; });
}

}  // namespace ws
