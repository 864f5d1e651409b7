#include "hud/ShowThenHide.h"

#include "platform/core/scene_object.h"

namespace ws {

void ShowThenHide::reflect(TypeBuilder<ShowThenHide>& t) {
    t.sequence("showThenHide", &ShowThenHide::showThenHide);
}

void ShowThenHide::onActivate() {
    startSequence("showThenHide");
}

Sequence ShowThenHide::showThenHide() {
    object().setActive(true);
    // Game time: the pause and a won level's near freeze hold the panel up as long.
    co_await waitSeconds(5);
    object().setActive(false);
}

}  // namespace ws
