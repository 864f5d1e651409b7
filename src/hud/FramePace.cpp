#include "hud/FramePace.h"

#include "platform/core/registry.h"
#include "platform/services/app_services.h"
#include "state/GlobalScripts.h"

namespace ws {

void FramePace::reflect(TypeBuilder<FramePace>& t) {
    t.field("Menu", &FramePace::Menu).field("Level", &FramePace::Level);
}

void FramePace::onFrame() {
    app().pacer.idle = Menu || (Level && !GlobalScripts::GameStarted);
}

// A scene without the pacer's word plays at the full rate.
void FramePace::onDeactivate() {
    app().pacer.idle = false;
}

}  // namespace ws
