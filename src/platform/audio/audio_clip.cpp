/*
 * Makes audio clips from JSON descriptions by way of named generators, and defines one that makes
 * a sine tone. loadAudioClip() looks up the generator named by "gen", calls it with the whole
 * description and checks the clip it returns. Generators read their numbers through clipParam(),
 * whose exceptions the loader turns into content errors.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/json.h"

namespace ws {
namespace {

struct Generators {
    std::mutex mutex;
    std::unordered_map<std::string, ClipGenerator> byName;
};
// A function static is built on first use, so generators can be registered during static
// initialization in any order.
Generators& generators() {
    static Generators g;
    return g;
}

}  // namespace

void registerClipGenerator(const std::string& name, ClipGenerator generator) {
    std::lock_guard lock(generators().mutex);
    // Registering a name again replaces its generator.
    generators().byName[name] = std::move(generator);
}

// A missing key gives the fallback, which is not checked against the range; both limits are
// allowed values. The exception text says what was expected, to fit the messages of
// loadAudioClip().
float clipParam(const Json& params, const char* key, float fallback, float min, float max) {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    if (!it->is_number() || it->get<double>() < min || it->get<double>() > max)
        throw std::invalid_argument(std::string("\"") + key + "\" as a number from " + std::to_string(min) +
                                    " to " + std::to_string(max) + ", got " + it->dump());
    return it->get<float>();
}

std::shared_ptr<AudioClip> addAudioClip(AudioClip clip) {
    auto c = std::make_shared<AudioClip>(std::move(clip));
    AssetLibrary::global().put(AudioClip::assetKind, c->name, c);
    return c;
}

std::shared_ptr<void> loadAudioClip(const Json& desc, ReadContext& ctx) {
    // Named clips are found in the library's cache before the loader is asked.
    if (desc.is_string())
        ctx.fail("an audio clip made by code; none is named \"" + desc.get<std::string>() + "\"");
    auto g = desc.find("gen");
    if (g == desc.end() || !g->is_string())
        ctx.fail("{\"gen\": \"<generator name>\", ...} describing an audio clip");
    const std::string gen = g->get<std::string>();
    ClipGenerator make;
    {
        // The generator is copied out and called after the lock is released, so a slow one does
        // not hold up other threads and one that registers a generator does not deadlock.
        std::lock_guard lock(generators().mutex);
        auto it = generators().byName.find(gen);
        if (it != generators().byName.end()) make = it->second;
    }
    if (!make) {
        ReadContext::Scope s(ctx, "gen");
        ctx.fail("the name of an audio clip generator; \"" + gen + "\" is not one");
    }
    AudioClip clip;
    try {
        clip = make(desc);
    } catch (const ContentError&) {
        // Already a content error, so it passes unchanged; this handler must stay ahead of the
        // general one.
        throw;
    } catch (const std::exception& e) {
        ctx.fail(gen + " parameters: " + e.what());
    }
    if (clip.sampleRate <= 0 || clip.samples.empty())
        ctx.fail(gen + " parameters that give at least one sample");
    // A name set by the generator is kept; otherwise the description's "name" is used, then the
    // generator's own name.
    if (clip.name.empty()) clip.name = desc.value("name", gen);
    return std::make_shared<AudioClip>(std::move(clip));
}

AudioClip makeTone(const Json& params) {
    const float frequency = clipParam(params, "frequency", 440.0f, 1.0f, 20000.0f);
    const float seconds = clipParam(params, "seconds", 0.25f, 0.001f, 60.0f);
    const float volume = clipParam(params, "volume", 0.5f, 0.0f, 1.0f);
    const int rate = static_cast<int>(clipParam(params, "sampleRate", 22050.0f, 8000.0f, 96000.0f));
    AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    // The default 0.25 s at 22050 gives 5512.5, rounded to 5513 samples.
    const size_t n =
        std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))));
    c.samples.resize(n);
    // Five-millisecond fades so the start and end do not click.
    const float fade = std::min(0.005f * static_cast<float>(rate), static_cast<float>(n) / 2.0f);
    const double step = 2.0 * M_PI * frequency / rate;
    for (size_t i = 0; i < n; ++i) {
        // Distance to the nearer end, so the first and last samples are silent. For 8 samples the
        // envelope is 0, 0.25, 0.5, 0.75 and then the same backwards.
        const float edge = std::min(static_cast<float>(i), static_cast<float>(n - 1 - i));
        const float env = fade > 0 ? std::min(1.0f, edge / fade) : 1.0f;
        c.samples[i] =
            AudioClip::sample(volume * env * static_cast<float>(std::sin(step * static_cast<double>(i))));
    }
    return c;
}

}  // namespace ws
