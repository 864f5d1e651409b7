/*
 * Holds the storage and starting values of the game-wide fields and describes them to the registry
 * by name. The fields are static, so gameplay code and the registry's entries refer to the same
 * variables.
 */
#include "state/GlobalScripts.h"

#include "platform/core/registry.h"

namespace ws {

bool GlobalScripts::ShowMainMenuAdd = false;
int32_t GlobalScripts::mainmenu_checkbt = 0;
GameState GlobalScripts::gameState = GameState::GameReady;
float GlobalScripts::damage_player = 0;
bool GlobalScripts::HeadShot = false;
int32_t GlobalScripts::DimndCount = 0;
int32_t GlobalScripts::CurrLevelIndex = 5;
int32_t GlobalScripts::LevelNo = -1;
bool GlobalScripts::currIndex = false;
bool GlobalScripts::timeOver = false;
bool GlobalScripts::GameStarted = false;

namespace {
// Carries the reflection for GlobalScripts, whose deleted constructor rules out instances; it has
// no data of its own.
struct GlobalScriptsFields {
    static void reflect(TypeBuilder<GlobalScriptsFields>& t) {
        // Each entry passes a variable's address, not its value. A new static needs an entry here
        // as well as a definition above.
        t.staticField("ShowMainMenuAdd", &GlobalScripts::ShowMainMenuAdd)
            .staticField("mainmenu_checkbt", &GlobalScripts::mainmenu_checkbt)
            .staticField("gameState", &GlobalScripts::gameState)
            .staticField("damage_player", &GlobalScripts::damage_player)
            .staticField("HeadShot", &GlobalScripts::HeadShot)
            .staticField("DimndCount", &GlobalScripts::DimndCount)
            .staticField("CurrLevelIndex", &GlobalScripts::CurrLevelIndex)
            .staticField("LevelNo", &GlobalScripts::LevelNo)
            .staticField("currIndex", &GlobalScripts::currIndex)
            .staticField("timeOver", &GlobalScripts::timeOver)
            .staticField("GameStarted", &GlobalScripts::GameStarted);
    }
};
}  // namespace

void GlobalScripts::registerType(Registry& r) {
    r.add<GlobalScriptsFields>("GlobalScripts");
}

}  // namespace ws
