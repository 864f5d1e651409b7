#include "platform/nav/nav_agent.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_world.h"

namespace ws {

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("isStopped", &NavAgent::isStopped)
        .field("held", &NavAgent::held)
        .op("Stop", &NavAgent::stop)
        .op("Resume", &NavAgent::resume);
}

// The way is worked out at the crowd's next update, so setting the destination every frame (a
// chase) costs no more than setting it once.
void NavAgent::setDestination(const vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    destinationChanged_ = true;
}

void NavAgent::onActivate() {
    if (NavWorld* w = scene().system<NavWorld>()) w->attach(*this);
}

void NavAgent::onDeactivate() {
    if (NavWorld* w = scene().system<NavWorld>()) w->detach(*this);
}

}  // namespace ws
