// Puts its object on the terrain under it when it begins, so that props and marks authored by
// their place on the map ([x, z]) stand on the ground whatever its relief. Other colliders (props,
// animals, trees) are looked through.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class StandOnGround : public Component {
  public:
    static void reflect(TypeBuilder<StandOnGround>& t);

    float lift = 0;  // metres above the terrain

    void onBegin() override;
};

}  // namespace ws
