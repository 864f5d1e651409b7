/*
 * Names the colour and raycast fields for reflection, leaving tint out.
 */
#include "platform/ui/graphic.h"

#include "platform/core/registry.h"

namespace ws {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("colour", &Graphic::colour).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace ws
