// An object that hides itself 2.5 seconds of game time after it first begins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class camoff : public Component {
  public:
    static void reflect(TypeBuilder<camoff>& t) { t.op("Off", &camoff::Off); }
    void onBegin() override { invoke("Off", 2.5f); }
    void Off();
};

}  // namespace ws
