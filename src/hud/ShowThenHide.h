// A panel that hides itself 5 seconds of game time after each time it is shown.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/sequence.h"

namespace ws {

class ShowThenHide : public Component {
  public:
    static void reflect(TypeBuilder<ShowThenHide>& t);

    void onActivate() override;
    Sequence showThenHide();
};

}  // namespace ws
