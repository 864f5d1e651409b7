/*
 * Logs the identifier held in its field and writes it to the preferences under SavedKeys::GameId
 * when the component is created.
 */
#include "ads/GameId.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"

namespace ws {

void GameId::reflect(TypeBuilder<GameId>& t) {
    t.field("gameid", &GameId::gameid);
}

void GameId::onCreate() {
    logInfo("ads", "GameId: %s", gameid.c_str());
    prefs().setString(SavedKeys::GameId, gameid);
}

}  // namespace ws
