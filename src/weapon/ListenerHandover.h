// While this object is active, the player camera's audio listener is off: the object brings its
// own listener, so exactly one hears.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class ListenerHandover : public Component {
  public:
    static void reflect(TypeBuilder<ListenerHandover>&) {}
    void onActivate() override { setPlayerListener(false); }
    void onDeactivate() override { setPlayerListener(true); }

  private:
    void setPlayerListener(bool on);
};

}  // namespace ws
