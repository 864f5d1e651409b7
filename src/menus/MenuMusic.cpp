/*
 * Keeps the AudioSource on its own object in step with the music switch, both when the menu
 * becomes active and when apply is called.
 */
#include "menus/MenuMusic.h"

#include "menus/SettingPanel.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace ws {

Ref<MenuMusic> MenuMusic::instance;

void MenuMusic::reflect(TypeBuilder<MenuMusic>& t) {
    t.staticField("instance", &MenuMusic::instance);
}

void MenuMusic::onActivate() {
    instance = this;
    sync();
}

void MenuMusic::apply() {
    if (instance) instance->sync();
}

void MenuMusic::sync() {
    auto* source = object().getComponent<AudioSource>();
    if (!source) return;
    // Acting only on a mismatch means a repeated sync does not call play on a loop already
    // running.
    const bool playing = source->isPlaying();
    if (SettingPanel::ismusic && playing) source->stop();
    if (!SettingPanel::ismusic && !playing) source->play();
}

}  // namespace ws
