// The browser's host. The page (app/web/shell.html, app/web/page.js) mounts the persisted data
// folder before the game starts and hides its loading bar at the first frame.
#ifdef __EMSCRIPTEN__

#include "platform/host/web_host.h"

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/app_main.h"
#include "platform/host/driver.h"
#include "platform/host/screen.h"
#include "platform/host/screen_commands.h"
#include "platform/store/data_dir.h"

namespace ws {

namespace {

// The data folder (saved progress, analytics) is kept in the page's memory. After any frame that
// changed a file in it, the folder is copied to the browser's persistent storage, one copy at a
// time, so a reload finds what was written before it. Changes are seen by the files' sizes and
// times, so the store needs to know nothing of the browser.
class PersistedFolder {
  public:
    explicit PersistedFolder(std::string dir) : dir_(std::move(dir)) {}

    void persistChanges() {
        if (EM_ASM_INT({ return Module.wsStorage.busy ? 1 : 0; })) return;
        const size_t now = signature();
        if (now == seen_) return;
        seen_ = now;
        EM_ASM({ Module.wsStorage.save(); });
    }

  private:
    size_t signature() const {
        namespace fs = std::filesystem;
        size_t h = 0;
        std::error_code ec;
        for (const fs::directory_entry& f : fs::directory_iterator(dir_, ec)) {
            const auto size = f.is_regular_file(ec) ? f.file_size(ec) : 0;
            const auto time = f.last_write_time(ec).time_since_epoch().count();
            for (size_t v :
                 {std::hash<std::string>{}(f.path().filename().string()), size_t(size), size_t(time)})
                h = h * 1000003u ^ v;
        }
        return h;
    }

    std::string dir_;
    size_t seen_ = 0;  // what was last copied; the first frame copies what the start-up wrote
};

struct BrowserLoop {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<PersistedFolder> data;
    double lastMs = 0;
    bool started = false;
};

void browserFrame(void* arg) {
    BrowserLoop& l = *static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    // A hidden tab gets no frames; the clock caps the long gap that follows at its largest step.
    const float dt = l.lastMs > 0 ? static_cast<float>((now - l.lastMs) / 1000.0) : 1.0f / 60.0f;
    l.lastMs = now;
    l.screen->pumpEvents();
    l.engine->frame(dt);
    l.screen->present();
    l.data->persistChanges();
    if (!l.started) {
        l.started = true;
        EM_ASM({ Module.wsStarted(); });
    }
}

BrowserLoop* loop = nullptr;

}  // namespace

// The automation driver for the page's script (Module.wsDrive): the browser test reads the game's
// state through it while it plays with real page input. The answer lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wsDrive(const char* line) {
    static std::string answer;
    answer = loop ? loop->driver->handle(line) : R"({"ok":false,"error":"the game has not started"})";
    return answer.c_str();
}

int runInBrowser(std::unique_ptr<Engine> engine, const HostOptions& o) {
    // Lives as long as the page: the browser calls the frame until the tab closes.
    auto* l = new BrowserLoop;
    l->engine = std::move(engine);
    Engine& e = *l->engine;
    HostOptions so = o;
    so.gles = true;  // WebGL 2 is OpenGL ES 3.0
    so.headless = false;
    try {
        l->screen = std::make_unique<Screen>(e, so, false);
    } catch (const std::exception& err) {
        logError("wildscope", "cannot open the screen: %s", err.what());
        return 1;
    }
    l->data = std::make_unique<PersistedFolder>(dataDirectory(o.dataDir));
    e.addRenderHook([s = l->screen.get()] { s->render(); });
    // Driven steps are the fixed frames of a headless run; the page's own frames go on besides.
    auto step = [&e] { e.frame(1.0f / 60.0f); };
    l->driver = std::make_unique<Driver>(e, step, 1.0f / 60.0f);
    addScreenCommands(*l->driver, e, step);
    loop = l;
    // 0: the browser's own frame rate (requestAnimationFrame); no simulated endless loop, as the
    // engine already lives on the heap.
    emscripten_set_main_loop_arg(browserFrame, l, 0, false);
    return 0;
}

}  // namespace ws

#endif
