// Tells the frame pacer whether the screen is at play, so menus and paused screens draw less
// often: a menu never is; a level's screen is while the level runs (not while its objective is
// typed, while paused or once the level is over); any other scene always is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class FramePace : public Component {
  public:
    static void reflect(TypeBuilder<FramePace>& t);

    bool Menu = false;   // this scene is a menu
    bool Level = false;  // this scene plays a level

    void onFrame() override;
    void onDeactivate() override;
};

}  // namespace ws
