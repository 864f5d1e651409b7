/*
 * Builds short sound effects out of filtered noise, sine sweeps and a buzzing sawtooth.
 * generateSound looks up the maker named by "gen"; the maker opens a Synth of a fixed or requested
 * length, and its calls to burst, tone and voice add layers into that one buffer. done comes last:
 * it scales the mix, joins the ends of a loop and moves the buffer out, so the Synth is spent
 * afterwards. The noisy layers draw from one shared generator, so the seed and the order of the
 * calls together decide the samples.
 */
#include "platform/content/sounds.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/content/noise.h"

namespace ws {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundData::kRate);

struct Synth {
    std::vector<float> out;
    noise::Rng rng;
    explicit Synth(float seconds, uint64_t seed)
        : out(static_cast<size_t>(seconds * kRate), 0.0f), rng(seed) {}
    float white() { return rng.uniform() * 2 - 1; }
    // Turns seconds into a sample index held within the buffer: negative times give 0 and late
    // ones the end. The layer loops rely on this, since a layer that runs past the end is cut off
    // instead of writing outside the buffer.
    size_t at(float t) const { return std::min(out.size(), static_cast<size_t>(std::max(0.0f, t) * kRate)); }

    // Noise through a one-pole low-pass, with an exponential decay, starting at t0.
    void burst(float t0, float len, float gain, float decay, float cutoffHz) {
        // The share of the remaining difference that the filter covers per sample. A 1200 Hz
        // cut-off gives 1 - exp(-0.171), about 0.157. It stays below or at 1 however high the
        // cut-off, so a large pitch cannot make the filter overshoot.
        const float a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
        float y = 0;
        for (size_t i = at(t0), e = at(t0 + len); i < e; ++i) {
            const float t = static_cast<float>(i) / kRate - t0;
            y += a * (white() - y);
            out[i] += gain * y * std::exp(-t * decay);
        }
    }
    // A sine sweep from f0 to f1 Hz with an attack and exponential decay.
    void tone(float t0, float len, float gain, float f0, float f1, float decay, float attack = 0.005f) {
        // The phase is summed step by step, because sin(2 * pi * f * t) with a changing f would
        // sweep at the wrong rate.
        float phase = 0;
        for (size_t i = at(t0), e = at(t0 + len); i < e; ++i) {
            const float t = static_cast<float>(i) / kRate - t0, f = f0 + (f1 - f0) * t / len;
            phase += 2 * kPi * f / kRate;
            // The attack ramp starts the tone from zero, which avoids a click at t0.
            out[i] += gain * std::sin(phase) * std::min(1.0f, t / attack) * std::exp(-t * decay);
        }
    }
    // A buzzy voice (growls, roars, barks): a sawtooth with vibrato through a low-pass.
    void voice(float t0, float len, float gain, float f0, float f1, float roughness, float cutoffHz) {
        const float a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
        // Here the phase counts cycles, not radians as in tone, so its fraction is directly the
        // position within one sawtooth period.
        float phase = 0, y = 0;
        for (size_t i = at(t0), e = at(t0 + len); i < e; ++i) {
            const float t = static_cast<float>(i) / kRate - t0, u = t / len;
            const float f = (f0 + (f1 - f0) * u) * (1 + 0.03f * std::sin(2 * kPi * 6 * t)) *
                            (1 + roughness * 0.2f * white());
            phase += f / kRate;
            const float saw = 2 * (phase - std::floor(phase)) - 1;
            y += a * (saw + roughness * white() * 0.5f - y);
            // The half sine over u brings the voice back to zero at its end, so it needs no decay;
            // the extra 20 ms ramp softens the start further.
            out[i] += gain * y * std::sin(kPi * u) * std::min(1.0f, t / 0.02f);
        }
    }
    SoundData done(bool loop = false, float peak = 0.9f) {
        // Starting from a tiny value instead of 0 keeps the division below defined for a silent
        // buffer.
        float m = 1e-6f;
        for (float s : out) m = std::max(m, std::abs(s));
        for (float& s : out) s *= peak / m;
        if (loop) {
            // Cross-fade the last 50 ms into the start so the loop has no seam.
            const size_t n = std::min(out.size() / 4, static_cast<size_t>(0.05f * kRate));
            for (size_t i = 0; i < n; ++i) {
                const float w = static_cast<float>(i) / static_cast<float>(n);
                // At i = 0 the weight is 0, so the first sample becomes the one that used to
                // follow the new last sample, and the loop continues without a step. The weights
                // add up to 1, so the fade cannot exceed the peak set above.
                out[i] = out[i] * w + out[out.size() - n + i] * (1 - w);
            }
            out.resize(out.size() - n);
        }
        return {std::move(out), loop};
    }
};

uint64_t seedOf(const Params& p) {
    return static_cast<uint64_t>(p.get("seed", 1));
}

SoundData gunshot(const Params& p) {
    const float pitch = p.get("pitch", 1.0f, 0.05f, 20.0f), len = p.get("length", 1.2f, 0.01f, 60.0f);
    Synth s(len, seedOf(p));
    s.burst(0, 0.03f, 1.0f, 60, 9000 * pitch);                 // the crack
    // Dividing by len makes the boom fall to exp(-6), about 0.25% of its level, by the end at
    // whatever length.
    s.burst(0, len, 0.8f, 6 / len, 1200 * pitch);              // the boom rolling away
    s.tone(0, 0.25f, 0.6f, 90 * pitch, 45 * pitch, 14);        // the thump in the chest
    // With a length below 0.18 s both ends of this layer land on the end of the buffer, and the
    // echo is simply left out.
    s.burst(0.18f, len - 0.18f, 0.25f, 4 / len, 500 * pitch);  // echo off the hills
    return s.done();
}

SoundData bolt(const Params& p) {
    Synth s(0.8f, seedOf(p));
    for (float t : {0.0f, 0.15f, 0.42f, 0.6f}) {  // lift, draw, push, lock
        s.burst(t, 0.05f, 0.8f, 90, 6000);
        s.tone(t, 0.04f, 0.4f, 2400, 1800, 120);
    }
    s.burst(0.2f, 0.2f, 0.15f, 10, 2500);  // the slide
    return s.done();
}

SoundData reload(const Params& p) {
    Synth s(1.6f, seedOf(p));
    s.burst(0.05f, 0.06f, 0.7f, 70, 5000);  // magazine release
    s.burst(0.35f, 0.2f, 0.3f, 12, 1500);   // magazine out
    s.burst(1.15f, 0.08f, 1.0f, 60, 4000);  // fresh magazine seated
    s.tone(1.15f, 0.06f, 0.4f, 1600, 1200, 80);
    return s.done();
}

SoundData hit(const Params& p) {
    Synth s(0.35f, seedOf(p));
    s.burst(0, 0.35f, 1.0f, 18, 900);  // a dull thud into flesh
    s.tone(0, 0.2f, 0.7f, 140, 70, 20);
    return s.done();
}

SoundData death(const Params& p) {
    const float pitch = p.get("pitch", 1.0f, 0.05f, 20.0f);
    Synth s(1.4f, seedOf(p));
    s.voice(0, 1.2f, 1.0f, 260 * pitch, 120 * pitch, 0.5f, 1800);  // a falling bellow
    // Starts 0.2 s before the bellow ends, when the half-sine envelope is down to about half, so
    // the two overlap.
    s.burst(1.0f, 0.4f, 0.5f, 10, 400);                            // the body hitting the ground
    return s.done();
}

SoundData roar(const Params& p) {
    const float pitch = p.get("pitch", 1.0f, 0.05f, 20.0f);
    Synth s(2.0f, seedOf(p));
    s.voice(0, 1.9f, 1.0f, 110 * pitch, 80 * pitch, 0.9f, 1200);
    s.voice(0.05f, 1.8f, 0.5f, 220 * pitch, 150 * pitch, 0.7f, 2400);
    return s.done();
}

SoundData bark(const Params& p) {
    const float pitch = p.get("pitch", 1.0f, 0.05f, 20.0f);
    Synth s(2.0f, seedOf(p));
    // The barks end at 1.38 s and the first starts at 0.1 s, so the cross-fade in done falls on
    // silence and leaves them untouched.
    for (float t : {0.1f, 0.45f, 1.2f}) s.voice(t, 0.18f, 1.0f, 520 * pitch, 380 * pitch, 0.6f, 3000);
    return s.done(true);
}

SoundData footsteps(const Params& p) {
    Synth s(1.0f, seedOf(p));
    for (float t : {0.0f, 0.5f}) {  // two steps a second, crunching
        s.burst(t, 0.18f, 1.0f, 30, 2500);
        s.burst(t + 0.02f, 0.1f, 0.4f, 50, 7000);
    }
    return s.done(true, 0.6f);
}

SoundData click(const Params& p) {
    Synth s(0.06f, seedOf(p));
    // The shorter attack matters here: the default 5 ms would swallow much of the start of a tone
    // that decays this fast.
    s.tone(0, 0.05f, 1.0f, 1800, 1500, 90, 0.001f);
    s.burst(0, 0.01f, 0.5f, 300, 8000);
    return s.done();
}

// The beeps start at 0, 0.35 and 0.7 s from 880, 730 and 580 Hz, each lasting 0.3 s, which leaves
// 50 ms of silence between them.
SoundData timeUp(const Params& p) {
    Synth s(1.2f, seedOf(p));
    // Three falling beeps.
    for (int k = 0; k < 3; ++k) s.tone(0.35f * k, 0.3f, 1.0f, 880 - 150 * k, 860 - 150 * k, 6);
    return s.done();
}

SoundData ambience(const Params& p) {
    const std::string kind = p.need<std::string>("kind");
    if (kind != "forest" && kind != "desert" && kind != "snow")
        p.fail("kind", "\"forest\", \"desert\" or \"snow\"");
    const float len = p.get("length", 8.0f, 0.01f, 60.0f);
    // The extra 50 ms is what done removes when it cross-fades, so a length of 8 yields a loop of
    // about 8 s that matches the period of the swell below.
    Synth s(len + 0.05f, seedOf(p));
    // Wind: low-passed noise whose loudness swells slowly; desert and snow winds blow harder.
    const float strength = kind == "forest" ? 0.3f : 0.8f, cutoff = kind == "snow"     ? 700.0f
                                                                    : kind == "desert" ? 1100.0f
                                                                                       : 500.0f;
    const float a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    float y = 0;
    for (size_t i = 0; i < s.out.size(); ++i) {
        // The swell moves between 0.2 and 1. Both sines complete whole cycles in len, one and two,
        // so the loudness at the end of the loop meets that at its start.
        const float t = static_cast<float>(i) / kRate;
        y += a * (s.white() - y);
        s.out[i] += strength * y *
                    (0.6f + 0.4f * std::sin(2 * kPi * t / len + 1.3f * std::sin(2 * kPi * 2 * t / len)));
    }
    if (kind == "forest") {
        // Birds: short chirps and trills at random times.
        for (int k = 0; k < static_cast<int>(len * 1.5f); ++k) {
            // Stopping 0.5 s before the end leaves room for the trill: a fifth note would start
            // 0.36 s after t and end at 0.43 s.
            const float t = s.rng.range(0.0f, len - 0.5f), f = s.rng.range(2500.0f, 4500.0f);
            const int notes = s.rng.range(1, 5);
            for (int n = 0; n < notes; ++n)
                s.tone(t + 0.09f * n, 0.07f, 0.12f, f, f * s.rng.range(0.8f, 1.3f), 30);
        }
    }
    return s.done(true, 0.5f);
}

using Maker = SoundData (*)(const Params&);
const std::unordered_map<std::string, Maker>& makers() {
    static const std::unordered_map<std::string, Maker> m = {
        {"gunshot", gunshot}, {"bolt", bolt},     {"reload", reload},    {"hit", hit},
        {"death", death},     {"roar", roar},     {"bark", bark},        {"footsteps", footsteps},
        {"click", click},     {"timeUp", timeUp}, {"ambience", ambience}};
    return m;
}

}  // namespace

SoundData generateSound(const Params& desc) {
    const std::string gen = desc.need<std::string>("gen");
    auto it = makers().find(gen);
    // fail must not return, as the lookup result is used right below. The list in its message is
    // written by hand and has to follow the table in makers.
    if (it == makers().end())
        desc.fail("gen",
                  "a sound (gunshot, bolt, reload, hit, death, roar, bark, footsteps, click, timeUp, "
                  "ambience), got \"" +
                      gen + "\"");
    return it->second(desc);
}

// The names come in the order of the hash table, which is unspecified, so callers that need a
// stable order must sort them.
std::vector<std::string> soundGeneratorNames() {
    std::vector<std::string> n;
    for (const auto& [k, v] : makers()) n.push_back(k);
    return n;
}

}  // namespace ws
