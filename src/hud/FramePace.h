// Tells the frame pacer whether the screen is at play, so menus and paused screens draw less
// often: a menu never is; the gameplay screen is while the level runs (not while its objective is
// typed, while paused or once the level is over).
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class FramePace : public Component {
  public:
    static void reflect(TypeBuilder<FramePace>& t);

    bool Menu = false;  // this scene is a menu

    void onFrame() override;
    void onDeactivate() override;
};

}  // namespace ws
