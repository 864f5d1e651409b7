/*
 * Looks up the Button on its own object at the start, replacing any earlier reference, and makes
 * presses call MoreApps.
 */
#include "menus/MoreGames.h"

#include "platform/core/scene_object.h"
#include "platform/services/ad_service.h"

namespace ws {

void MoreGames::reflect(TypeBuilder<MoreGames>& t) {
    t.field("MoreAppsButton", &MoreGames::MoreAppsButton);
}

void MoreGames::onBegin() {
    MoreAppsButton = object().getComponent<Button>();
    if (MoreAppsButton) MoreAppsButton->addListener([] { ads().MoreApps(); });
}

}  // namespace ws
