/*
 * Ties a text name to the C++ type of each menu controller listed here, in the registry the caller
 * passes in. The headers above are needed because add is given the types themselves.
 */
#include "menus/register_types.h"

#include "menus/BestShotsPanel.h"
#include "menus/CameraLookSc.h"
#include "menus/CoinBalance.h"
#include "menus/ControlsPanel.h"
#include "menus/Guns_Selection_GZ1.h"
#include "menus/LevelSelection1_B1.h"
#include "menus/LevelSelection2_B2.h"
#include "menus/LevelSelection_B1.h"
#include "menus/MainMenuScript_B.h"
#include "menus/MenuMusic.h"
#include "menus/ModeSelection_B.h"
#include "menus/MoreGames.h"
#include "menus/RateUS.h"
#include "menus/SettingPanel.h"
#include "menus/loadingcustom.h"
#include "platform/core/registry.h"

namespace ws {

// Each name repeats its class name letter for letter, odd spellings included. The names are plain
// strings, so renaming a class leaves them unchanged and the compiler will not point out the
// difference.
void registerMenusTypes(Registry& r) {
    r.add<MainMenuScript_B>("MainMenuScript_B");
    r.add<ModeSelection_B>("ModeSelection_B");
    r.add<LevelSelection_B1>("LevelSelection_B1");
    r.add<LevelSelection1_B1>("LevelSelection1_B1");
    r.add<LevelSelection2_B2>("LevelSelection2_B2");
    r.add<Guns_Selection_GZ1>("Guns_Selection_GZ1");
    r.add<CameraLookSc>("CameraLookSc");
    r.add<CoinBalance>("CoinBalance");
    r.add<SettingPanel>("SettingPanel");
    r.add<BestShotsPanel>("BestShotsPanel");
    r.add<ControlsPanel>("ControlsPanel");
    r.add<MenuMusic>("MenuMusic");
    r.add<RateUS>("RateUS");
    r.add<MoreGames>("MoreGames");
    r.add<loadingcustom>("loadingcustom");
}

}  // namespace ws
