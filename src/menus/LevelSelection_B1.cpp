/*
 * Supplies LevelList with the saved key and animal string of this list, turns the scroll bar on in
 * the startExtra hook and brings up the gun panel once a level is selected.
 */
#include "menus/LevelSelection_B1.h"

#include "level/Game_Controller_GZ1.h"
#include "menus/click_sound.h"
#include "platform/core/scene_object.h"
#include "state/SavedKeys.h"

namespace ws {

std::string LevelSelection_B1::AnimalName;

LevelSelection_B1::LevelSelection_B1() : LevelList(SavedKeys::Unlocked, &AnimalName) {}

void LevelSelection_B1::reflect(TypeBuilder<LevelSelection_B1>& t) {
    reflectList(t, "UnlockedLevels");
    t.staticField("AnimalName", &LevelSelection_B1::AnimalName)
        .field("firstscrollbar", &LevelSelection_B1::firstscrollbar)
        .op("LevelSelected", &LevelSelection_B1::LevelSelected)
        .op("Environmen_Sel", &LevelSelection_B1::Environmen_Sel);
}

void LevelSelection_B1::startExtra() {
    if (firstscrollbar) firstscrollbar->setActive(true);
}

void LevelSelection_B1::LevelSelected() {
    if (GunSelectionPanel) GunSelectionPanel->setActive(true);
}

// Writes only the forest flag, so a snow or desert flag set earlier stays set even when true is
// passed.
void LevelSelection_B1::Environmen_Sel(bool forest) {
    playClickSound(scene());
    Game_Controller_GZ1::Forest = forest;
}

}  // namespace ws
