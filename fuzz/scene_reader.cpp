// Fuzz target: the scene and template reader. An input with "objects" is a scene file, built into
// a scene that is not live; anything else is a template file, written into the content folder and
// loaded the way a scene's "template:" reference loads it. A ContentError is the right answer to a
// bad input; any other exception, a crash or a sanitizer report is a fault.
#include <fstream>

#include "fuzz_support.h"
#include "platform/audio/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ws;
    const std::filesystem::path& dir = fuzz::setUp();
    static Engine* engine = [] {
        auto* e = new Engine;
        installScene(*e);
        installAudio(*e, /*mute=*/true);
        installRender(*e);
        return e;
    }();
    // Each template input has a name of its own, so the asset cache never answers for an earlier
    // input; the cache is emptied now and then to keep memory flat.
    static unsigned long count = 0;
    if (++count % 500 == 0) AssetLibrary::global().clearCache();
    const std::string input = fuzz::text(data, size);
    try {
        const Json j = parseJson(input, "fuzz.json");
        if (j.is_object() && j.contains("objects")) {
            auto scene = engine->makeScene("Fuzz");
            buildSceneFile(*scene, j, "fuzz.json");
            scene->prepareSystems();
        } else {
            const std::string name = "fuzz/input" + std::to_string(count);
            std::filesystem::create_directories(dir / "content/templates/fuzz");
            std::ofstream(dir / ("content/templates/" + name + ".json"), std::ios::binary) << input;
            loadTemplate(name);
            std::filesystem::remove(dir / ("content/templates/" + name + ".json"));
        }
    } catch (const ContentError&) {
    }
    return 0;
}
