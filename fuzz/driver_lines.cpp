// Fuzz target: the automation driver's line handler, on the real engine with the demo scene. Each
// input is a few request lines; every one must get an answer, whatever it holds. Stepping is held
// to a budget of frames per input so a request for hours of play is answered (with an error)
// instead of running for hours.
#include <sstream>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/host/app_main.h"
#include "platform/host/driver.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ws;
    const std::filesystem::path& dir = fuzz::setUp();
    static int budget = 0;
    static Engine* engine = nullptr;
    static Driver* driver = [&] {
        engine = new Engine;
        HostOptions o;
        o.headless = o.mute = true;
        o.dataDir = (dir / "data").string();
        installPlatform(*engine, o);
        engine->setService<PrefStore>(std::make_shared<MemoryPrefStore>());  // no disk in the loop
        SceneLoader::get().loadNow("Demo");
        return new Driver(
            *engine,
            [] {
                if (--budget < 0) throw std::runtime_error("frame budget of the fuzz input spent");
                engine->frame(1.0f / 60.0f);
            },
            1.0f / 60.0f);
    }();
    budget = 120;
    std::istringstream lines(fuzz::text(data, size));
    for (std::string line; std::getline(lines, line);)
        if (driver->handle(line).empty()) __builtin_trap();  // every request is answered
    return 0;
}
