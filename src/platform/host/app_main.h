// The executable's start: options, engine set-up, the first scene and the host loop.
//
// The game supplies its own part through GameHooks, so this folder never includes a game header.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace ws {

class Engine;

struct HostOptions {
    std::string scene;  // empty: build position 0
    bool headless = false;
    int frames = -1;      // stop after this many frames (-1: no limit)
    double seconds = -1;  // stop after this much (virtual, headless) real time
    std::string screenshot;
    int width = 1280, height = 720;
    bool fullscreen = false;
    int fps = 60;
    bool gles = false;
    bool mute = false;
    std::string quality;  // a level of content/quality.json by name or index; empty: from the device
    bool drive = false;
    bool autoplay = false;
    long long seed = -1;  // -1: from the clock
    std::string dataDir;
};

struct GameHooks {
    // Registers the game's types with the registry.
    std::function<void()> registerTypes;
    // Adds game options (straight into a level, say) to the command line.
    std::function<void(CLI::App&)> addOptions;
    // Runs once the engine and services exist, before the first scene loads; may change the
    // first scene's name. Returning false ends the program with status 2.
    std::function<bool(Engine&, HostOptions&)> beforeFirstScene;
    // Runs once the host loop has ended, before the engine goes (the autoplay report).
    std::function<void(Engine&, const HostOptions&)> afterRun;
};

int appMain(int argc, char** argv, const GameHooks& game);

}  // namespace ws
