// The level clock: counts the level's time limit down while play runs, shows minutes and seconds,
// turns red for the last 10 seconds and fails the level when the time is up.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace ws {

class TimerF : public Component {
  public:
    static void reflect(TypeBuilder<TimerF>& t);

    static Ref<TimerF> timemanager;

    float time = 300;  // seconds left; the level controller writes the level's limit at creation
    Ref<Text> timerText;
    Ref<SceneObject> Timeup;  // the time-up notice
    std::string minutes;      // the parts last shown
    std::string seconds;

    void onCreate() override;
    void onFrame() override;
};

}  // namespace ws
