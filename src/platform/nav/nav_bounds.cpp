/*
 * Binds the bounds' radius, in metres, to the field name "radius".
 */
#include "platform/nav/nav_bounds.h"

#include "platform/core/registry.h"

namespace ws {

void NavBounds::reflect(TypeBuilder<NavBounds>& t) {
    t.field("radius", &NavBounds::radius);
}

}  // namespace ws
