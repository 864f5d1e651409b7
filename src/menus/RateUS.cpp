/*
 * Fetches its object's Button when it begins, whatever the field held before, and makes presses
 * call RateUs.
 */
#include "menus/RateUS.h"

#include "platform/core/scene_object.h"
#include "platform/services/ad_service.h"

namespace ws {

void RateUS::reflect(TypeBuilder<RateUS>& t) {
    t.field("RateUSButton", &RateUS::RateUSButton);
}

void RateUS::onBegin() {
    RateUSButton = object().getComponent<Button>();
    if (RateUSButton) RateUSButton->addListener([] { ads().RateUs(); });
}

}  // namespace ws
