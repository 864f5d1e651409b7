#include "platform/ui/graphic.h"

namespace ws {

void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("colour", &Graphic::colour).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace ws
