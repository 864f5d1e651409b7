// Spawns its template where it stands, unturned; bound to an animation event or a control.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/scene/template.h"

namespace ws {

class fireOn : public Component {
  public:
    static void reflect(TypeBuilder<fireOn>& t) {
        t.field("bullet", &fireOn::bullet).op("fire", &fireOn::fire);
    }

    std::shared_ptr<Template> bullet;

    void fire() {
        if (bullet) instantiate(*bullet, transform().position(), quat(1, 0, 0, 0));
    }
};

}  // namespace ws
