// The menu's music loop: an AudioSource on the same object plays while the settings' music button
// has not silenced it (`SettingPanel::ismusic`), which lasts for the whole run.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class MenuMusic : public Component {
  public:
    static void reflect(TypeBuilder<MenuMusic>& t);

    static Ref<MenuMusic> instance;

    void onActivate() override;
    // Plays or stops the live menu's loop after the music button.
    static void apply();

  private:
    void sync();
};

}  // namespace ws
