// Synthesised sounds: mono PCM at 44100 Hz in [-1, 1]. A sound is described by a JSON object whose
// "gen" names it, e.g. {"gen": "gunshot", "pitch": 0.9, "length": 1.4}; content/sounds/sounds.json
// lists the game's sounds. The audio module turns SoundData into its clips.
#pragma once

#include <string>
#include <vector>

#include "platform/core/params.h"

namespace ws {

struct SoundData {
    static constexpr int kRate = 44100;
    std::vector<float> samples;
    bool loop = false;  // made to loop without a click (ambience, the bark loop)
    float seconds() const { return static_cast<float>(samples.size()) / kRate; }
};

// gunshot, bolt, reload, hit, death, roar, bark, footsteps, click, timeUp, ambience (with "kind":
// forest, desert or snow).
SoundData generateSound(const Params& desc);
std::vector<std::string> soundGeneratorNames();

}  // namespace ws
