/*
 * Passes the slider's quality level to the app service and flips two switches for music and sound.
 * Both switches are static, so they outlast the panel, and true means silenced.
 */
#include "menus/SettingPanel.h"

#include "menus/MenuMusic.h"
#include "platform/audio/audio_source.h"
#include "platform/services/app_services.h"

namespace ws {

bool SettingPanel::issound = false;
bool SettingPanel::ismusic = false;

void SettingPanel::reflect(TypeBuilder<SettingPanel>& t) {
    t.staticField("issound", &SettingPanel::issound)
        .staticField("ismusic", &SettingPanel::ismusic)
        .field("MySLider", &SettingPanel::MySLider)
        .op("QualityFun", &SettingPanel::QualityFun)
        .op("Musicfun", &SettingPanel::Musicfun)
        .op("Soundfun", &SettingPanel::Soundfun);
}

void SettingPanel::QualityFun() {
    if (!MySLider) return;
    // Cut toward zero: 2.9 is level 2.
    app().setQualityLevel(static_cast<int>(MySLider->value()));
}

// The flag has to flip before apply is called, because MenuMusic reads it to decide between play
// and stop.
void SettingPanel::Musicfun() {
    ismusic = !ismusic;
    MenuMusic::apply();
}

// Pauses the listener as a whole, so the music flag keeps its own state.
void SettingPanel::Soundfun() {
    if (!issound) {
        issound = true;
        AudioListener::setPaused(true);
    } else {
        AudioListener::setPaused(false);
        issound = false;
    }
}

}  // namespace ws
