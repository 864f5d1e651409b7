// Game-wide values that carry the player's choices from the menus into the gameplay scene.
// They live for the whole run of the program and survive every scene load; nothing saves them.
#pragma once

#include <cstdint>

#include "platform/core/codec.h"

namespace ws {

class Registry;

enum class GameState { GameReady = 0, GamePlaying = 1 };

template <>
struct EnumNames<GameState> {
    static constexpr const char* const names[] = {"GameReady", "GamePlaying"};
    static constexpr int count = 2;
};

// Never instantiated: a holder of class-wide fields, in the order the game declares them.
class GlobalScripts {
  public:
    GlobalScripts() = delete;

    static bool ShowMainMenuAdd;      // reserved
    static int32_t mainmenu_checkbt;  // reserved
    static GameState gameState;       // reserved
    static float damage_player;       // reserved
    static bool HeadShot;             // reserved
    static int32_t DimndCount;        // reserved
    // The level being played or about to be played, 0 to 29. Starts at 5, so entering the
    // gameplay scene without choosing a level plays level 5.
    static int32_t CurrLevelIndex;
    static int32_t LevelNo;  // reserved
    static bool currIndex;   // reserved
    // The level clock is stopped: time ran out, or the level was won.
    static bool timeOver;
    // The level is running: the objective panel was dismissed and the game is not paused.
    static bool GameStarted;

    static void registerType(Registry& r);
};

}  // namespace ws
