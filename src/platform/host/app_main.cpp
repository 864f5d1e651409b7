#include "platform/host/app_main.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/host/driver.h"
#include "platform/host/platform_setup.h"
#include "platform/scene/scene_loader.h"

namespace ws {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Runs frames of fixed virtual length: the same seed gives the same run, and a test that waits
// twenty seconds of real time takes milliseconds.
int runHeadless(Engine& engine, const HostOptions& o) {
    auto frame = [&] { engine.frame(kHeadlessFrame); };
    if (o.drive) {
        Driver driver(engine, frame, kHeadlessFrame);
        std::string line;
        while (!driver.quit() && std::getline(std::cin, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::cout << driver.handle(line) << std::endl;
        }
        return 0;
    }
    long frames = o.frames;
    if (frames < 0 && o.seconds >= 0) frames = static_cast<long>(o.seconds / kHeadlessFrame + 0.5);
    if (frames < 0) frames = 600;  // ten virtual seconds when nothing says otherwise
    for (long i = 0; i < frames && !appQuitRequested(); ++i) frame();
    return 0;
}

}  // namespace

int appMain(int argc, char** argv, const GameHooks& game) {
    HostOptions o;
    CLI::App app{"Wildscope: a first-person hunting game played through a rifle scope."};
    app.add_option("--scene", o.scene, "open this scene of the build list instead of the first");
    app.add_flag("--headless", o.headless, "run without a window (fixed 1/60 s virtual frames)");
    app.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "stop after S seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE");
    std::string size;
    app.add_option("--size", size, "window or picture size WxH (default 1280x720)");
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    app.add_option("--fps", o.fps, "frame cap in a window (default 60)")->check(CLI::Range(10, 1000));
    app.add_option("--seed", o.seed, "seed for the game's random numbers");
    app.add_option("--data-dir", o.dataDir, "folder for saved progress and analytics");
    app.add_flag("--mute", o.mute, "no sound");
    app.add_flag("--gles", o.gles, "ask for an OpenGL ES 3.0 context");
    app.add_flag("--autoplay", o.autoplay, "let the bot play the level");
    app.add_flag("--drive", o.drive, "take JSON commands on standard input, answer on standard output");
    if (game.addOptions) game.addOptions(app);
    try {
        app.parse(argc, argv);
        if (!size.empty()) {
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
                w > 16384 || h > 16384)
                throw CLI::ValidationError("--size", "expected WxH such as 1280x720, got " + size);
            o.width = w;
            o.height = h;
        }
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    registerPlatformTypes(Registry::global());
    if (game.registerTypes) game.registerTypes();

    Engine engine;
    engine.random.seed(o.seed >= 0 ? static_cast<uint64_t>(o.seed)
                                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    try {
        installPlatform(engine, o);
        if (game.beforeFirstScene && !game.beforeFirstScene(engine, o)) return 2;
        SceneLoader& loader = SceneLoader::get();
        if (o.scene.empty()) {
            const BuildEntry* first = loader.buildList().at(0);
            if (!first) throw ContentError("build.json", "/scenes", "at least one scene");
            o.scene = first->name;
        }
        loader.loadNow(o.scene);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "wildscope: %s\n", e.what());
        return 2;
    }
    return runHeadless(engine, o);
}

}  // namespace ws
