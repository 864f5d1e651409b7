// The settings panel: graphics quality, music and sound. Nothing here is saved: every run starts
// from the engine's defaults.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/slider.h"

namespace ws {

class SettingPanel : public Component {
  public:
    static void reflect(TypeBuilder<SettingPanel>& t);

    static bool issound;  // true while the sound button has paused all audio
    static bool ismusic;  // true while the music button has silenced the menu music

    Ref<Slider> MySLider;  // quality: value 0 is the table's first level

    void QualityFun();
    void Musicfun();
    void Soundfun();
};

}  // namespace ws
