/*
 * Hands the shared LevelList its saved key and animal string, shows its scroll bar in the
 * startExtra hook and opens the gun panel when a level is selected.
 */
#include "menus/LevelSelection2_B2.h"

#include "level/Game_Controller_GZ1.h"
#include "menus/click_sound.h"
#include "platform/core/scene_object.h"
#include "state/SavedKeys.h"

namespace ws {

std::string LevelSelection2_B2::AnimalName;

LevelSelection2_B2::LevelSelection2_B2() : LevelList(SavedKeys::Unlocked2, &AnimalName) {}

void LevelSelection2_B2::reflect(TypeBuilder<LevelSelection2_B2>& t) {
    reflectList(t, "UnlockedLevels");
    t.staticField("AnimalName", &LevelSelection2_B2::AnimalName)
        .field("firstscrollbar", &LevelSelection2_B2::firstscrollbar)
        .op("LevelSelected", &LevelSelection2_B2::LevelSelected)
        .op("Environmen_Sel", &LevelSelection2_B2::Environmen_Sel);
}

void LevelSelection2_B2::startExtra() {
    if (firstscrollbar) firstscrollbar->setActive(true);
}

void LevelSelection2_B2::LevelSelected() {
    if (GunSelectionPanel) GunSelectionPanel->setActive(true);
}

// Changes the forest flag alone: false turns forest off without choosing snow or desert, whose
// flags keep their values.
void LevelSelection2_B2::Environmen_Sel(bool forest) {
    playClickSound(scene());
    Game_Controller_GZ1::Forest = forest;
}

}  // namespace ws
