#include "platform/host/app_main.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/host/driver.h"
#include "platform/host/platform_setup.h"
#include "platform/host/screen.h"
#include "platform/host/screen_commands.h"
#include "platform/host/web_host.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/app_services.h"

namespace ws {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Lines from standard input, read on their own thread so a windowed game keeps drawing while the
// driver waits for its next command.
class LineReader {
  public:
    LineReader()
        : thread_([this] {
              std::string line;
              while (std::getline(std::cin, line)) {
                  std::lock_guard lock(mutex_);
                  lines_.push_back(line);
              }
              std::lock_guard lock(mutex_);
              closed_ = true;
          }) {}
    ~LineReader() { thread_.detach(); }  // a blocked read cannot be interrupted; the process ends
    // Next line if one is waiting; false when none is (yet). `closed` turns true at end of input.
    bool next(std::string& line, bool& closed) {
        std::lock_guard lock(mutex_);
        closed = closed_ && lines_.empty();
        if (lines_.empty()) return false;
        line = std::move(lines_.front());
        lines_.pop_front();
        return true;
    }

  private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
    bool closed_ = false;
    std::thread thread_;
};

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// Finite and within 0 to 1000000: NaN slips through a plain comparison, and a larger count of
// frames would not fit.
CLI::Validator secondsRange() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end || !std::isfinite(v) || v < 0 || v > 1e6)
                return "expected a number of seconds from 0 to 1000000, got " + text;
            return {};
        },
        "0 to 1000000");
}

// "WxH" with both sides from 16 to 16384 and nothing else.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= 16 && out <= 16384;
    };
    return side(text.substr(0, x), w) && side(text.substr(x + 1), h);
}

int run(Engine& engine, const HostOptions& o) {
    // Headless runs use fixed virtual frames: the same seed gives the same run, and waiting twenty
    // seconds of game time takes milliseconds. A picture needs GL, so a headless run that may be
    // asked for one draws offscreen; otherwise it draws nothing at all.
    std::unique_ptr<Screen> screen;
    const bool wantsPicture = !o.headless || !o.screenshot.empty() || o.drive;
    if (wantsPicture) {
        try {
            screen = std::make_unique<Screen>(engine, o, o.headless);
        } catch (const std::exception& e) {
            if (!o.headless || !o.screenshot.empty()) {
                logError("wildscope", "cannot open the screen: %s", e.what());
                return 1;
            }
            logWarning("wildscope", "drawing nothing (%s)", e.what());
        }
    }
    // The screen size that layout outside drawing, touches, the driver's answers and cameras not
    // yet drawn work in. A window tells it every frame as it changes; an offscreen surface, or none,
    // keeps the size asked for.
    {
        int w = o.width, h = o.height;
        if (screen) screen->size(w, h);
        if (Input* input = engine.service<Input>()) input->setScreenSize(w, h);
        Camera::setDefaultScreenSize(w, h);
    }
    // A window draws the frames the pacer says are due; an offscreen surface draws only when a
    // picture is asked for, so a driven headless run steps as fast as one with no GL at all. The
    // pacer counts its frames all the same, so a headless run tells how often a window would draw.
    bool drawNow = true;
    if (screen && !o.headless)
        engine.addRenderHook([&] {
            if (drawNow) screen->render();
        });

    bool closed = false;
    Uint64 last = SDL_GetPerformanceCounter();
    auto frame = [&] {
        if (screen && !o.headless && !screen->pumpEvents()) closed = true;
        float dt = kHeadlessFrame;
        if (!o.headless) {
            // Real time, capped at the frame rate asked for and the pacer's rate.
            const double minFrame = 1.0 / std::min(o.fps, app().frameRate());
            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
            if (elapsed < minFrame) {
                SDL_Delay(static_cast<Uint32>((minFrame - elapsed) * 1000.0));
                now = SDL_GetPerformanceCounter();
                elapsed = static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
            }
            last = now;
            dt = static_cast<float>(elapsed);
        }
        drawNow = app().frameDue(dt);
        engine.frame(dt);
        if (screen && !o.headless && drawNow) screen->present();
    };
    auto finished = [&] { return closed || appQuitRequested(); };

    if (o.drive) {
        Driver driver(engine, frame, kHeadlessFrame);
        if (screen) {
            driver.addCommand({"screenshot", {"file"}, [&](const Request& req) {
                                   screen->render();
                                   screen->screenshot(req.string("file"));
                                   int w = 0, h = 0;
                                   screen->size(w, h);
                                   return Json{{"width", w}, {"height", h}};
                               }});
        }
        addScreenCommands(driver, engine, frame);
        if (o.headless) {
            std::string line;
            while (!driver.quit() && !finished() && std::getline(std::cin, line))
                if (!blank(line)) std::cout << driver.handle(line) << std::endl;
            return 0;
        }
        LineReader reader;
        while (!driver.quit() && !finished()) {
            std::string line;
            bool eof = false;
            while (reader.next(line, eof))
                if (!blank(line)) std::cout << driver.handle(line) << std::endl;
            if (eof) break;
            frame();
        }
        return 0;
    }

    long frames = o.frames;
    if (frames < 0 && o.seconds >= 0 && o.headless)
        frames = static_cast<long>(o.seconds / kHeadlessFrame + 0.5);
    // Ten seconds when nothing says otherwise; the bot plays until the level is over and then
    // quits, within an hour of virtual time.
    if (frames < 0 && o.headless) frames = o.autoplay ? static_cast<long>(3600 / kHeadlessFrame) : 600;
    for (long i = 0; (frames < 0 || i < frames) && !finished(); ++i) {
        if (!o.headless && o.seconds >= 0 && engine.clock.realtimeSinceStartup >= o.seconds) break;
        frame();
    }
    if (!o.screenshot.empty() && screen) {
        try {
            // Drawn again so the picture never depends on a buffer that was already presented.
            screen->render();
            screen->screenshot(o.screenshot);
        } catch (const std::exception& e) {
            logError("wildscope", "%s", e.what());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int appMain(int argc, char** argv, const GameHooks& game) {
    HostOptions o;
    CLI::App app{"Wildscope: a first-person hunting game played through a rifle scope."};
    app.add_option("--scene", o.scene, "open this scene of the build list instead of the first");
    app.add_flag("--headless", o.headless, "run without a window (fixed 1/60 s virtual frames)");
    app.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "stop after S seconds (0 to 1000000)")->check(secondsRange());
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE");
    std::string size;
    app.add_option("--size", size, "window or picture size WxH (default 1280x720)");
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    app.add_option("--fps", o.fps, "frame cap in a window (default 60)")->check(CLI::Range(10, 1000));
    app.add_option("--seed", o.seed, "seed for the game's random numbers");
    app.add_option("--data-dir", o.dataDir, "folder for saved progress and analytics");
    app.add_flag("--mute", o.mute, "no sound");
    app.add_flag("--gles", o.gles, "ask for an OpenGL ES 3.0 context");
    app.add_option(
        "--quality", o.quality,
        "graphics quality level by name or index (content/quality.json); default: from the device");
    app.add_flag("--autoplay", o.autoplay, "let the bot play the level");
    app.add_flag("--drive", o.drive, "take JSON commands on standard input, answer on standard output");
    if (game.addOptions) game.addOptions(app);
    try {
        app.parse(argc, argv);
        if (!size.empty()) {
            int w = 0, h = 0;
            if (!parseSize(size, w, h))
                throw CLI::ValidationError(
                    "--size", "expected WxH from 16x16 to 16384x16384 such as 1280x720, got " + size);
            o.width = w;
            o.height = h;
        }
    } catch (const CLI::ParseError& e) {
        // --help answers 0; a bad command line is a usage error, status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    registerPlatformTypes(Registry::global());
    if (game.registerTypes) game.registerTypes();

    // On the heap: in the browser the engine outlives this function (see runInBrowser).
    auto engine = std::make_unique<Engine>();
    engine->random.seed(
        o.seed >= 0 ? static_cast<uint64_t>(o.seed)
                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    try {
        installPlatform(*engine, o);
        if (!o.quality.empty()) {
            QualitySettings& q = engine->service<App>()->quality;
            const int level = q.find(o.quality);
            if (level < 0) {
                std::string names;
                for (const std::string& n : q.names()) names += (names.empty() ? "\"" : ", \"") + n + "\"";
                logError("wildscope", "--quality: no level \"%s\" (the levels: %s)", o.quality.c_str(),
                         names.c_str());
                return 2;
            }
            q.setLevel(level);
        }
        if (game.beforeFirstScene && !game.beforeFirstScene(*engine, o)) return 2;
        SceneLoader& loader = SceneLoader::get();
        if (o.scene.empty()) {
            const BuildEntry* first = loader.buildList().at(0);
            if (!first) throw ContentError("build.json", "/scenes", "at least one scene");
            o.scene = first->name;
        }
        loader.loadNow(o.scene);
    } catch (const ContentError& e) {
        logError("wildscope", "%s", e.what());
        return 2;
    }
#ifdef __EMSCRIPTEN__
    // The page never ends the program: saved progress reaches the browser's storage after each
    // frame that wrote it (web_host.cpp).
    return runInBrowser(std::move(engine), o);
#else
    installTerminationHandlers();
    const int status = run(*engine, o);
    if (game.afterRun) game.afterRun(*engine, o);
    flushSavedProgress(*engine);
    return status;
#endif
}

}  // namespace ws
