// wildscope: the game's executable. The host runs the engine; the game adds its types.
#include "game_types.h"
#include "platform/core/registry.h"
#include "platform/host/app_main.h"

int main(int argc, char** argv) {
    ws::GameHooks game;
    game.registerTypes = [] { ws::registerGameTypes(ws::Registry::global()); };
    return ws::appMain(argc, argv, game);
}
