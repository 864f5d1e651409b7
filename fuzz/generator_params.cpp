// Fuzz target: the parameter readers of the content generators. The first line of an input names
// the reader (ground, site, animal, rifle), the rest is the parameter file. The ground and site
// readers only read; the animal and rifle generators read while they build, so they build too. A
// ContentError is the right answer to a bad input; anything else is a fault.
#include "fuzz_support.h"
#include "platform/content/ground.h"
#include "platform/content/quadruped.h"
#include "platform/content/rifle.h"
#include "platform/content/site.h"
#include "platform/core/params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ws;
    fuzz::setUp();
    const std::string input = fuzz::text(data, size);
    const size_t eol = input.find('\n');
    if (eol == std::string::npos) return 0;
    const std::string kind = input.substr(0, eol);
    try {
        const Json j = parseJson(input.substr(eol + 1), "fuzz.json");
        const Params p(j, ReadContext("fuzz.json"));
        if (kind == "ground")
            readGroundParams(p);
        else if (kind == "site")
            readSiteParams(p);
        else if (kind == "animal")
            generateQuadruped(p, 1);
        else if (kind == "rifle")
            generateRifle(p, 1);
    } catch (const ContentError&) {
    }
    return 0;
}
