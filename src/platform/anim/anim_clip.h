// Animation clips: keyframed local transforms and active flags of an object's children, plus timed
// events that call operations by name.
//
// A clip is an asset of kind "animclip". Fields take "animclip:<name>" (made by code with
// AssetLibrary::put, or else read from content/anims/<name>.json) or the clip itself inline:
//
//   {
//     "name": "Bolt",                // required inline; a file's name defaults to its file name
//     "length": 0.8,                 // seconds; defaults to the last key or event time
//     "wrap": "once",                // "once" (default), "loop" or "clampForever"
//     "curves": [
//       {"path": "Bolt", "property": "localPosition", "smooth": true,
//        "keys": [[0, [0, 0, 0]], [0.3, [0, 0, -0.08]], [0.8, [0, 0, 0]]]},
//       {"path": "Body/Leg_FL", "property": "localRotation",     // Euler degrees, slerped
//        "keys": [[0, [20, 0, 0]], [0.4, [-20, 0, 0]]]},
//       {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]]]},  // "" is the object itself
//       {"path": "Shell", "property": "active", "keys": [[0, false], [0.35, true]]}
//     ],
//     "events": [{"time": 0.35, "op": "EjectShell"}, {"time": 0.7, "op": "PlaySound", "arg": "bolt"}]
//   }
//
// A key is [time in seconds, value]; keys of a curve are in rising time order. Between keys values
// are interpolated linearly, or along a smoothstep when "smooth" is set; "active" steps. An event
// calls the operation `op` on every component of the animated object that has it (sendMessage),
// with `arg` (a number, string or boolean) when given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/codec.h"
#include "platform/core/math.h"

namespace ws {

enum class WrapMode { Once, Loop, ClampForever };
template <>
struct EnumNames<WrapMode> {
    static constexpr const char* names[] = {"once", "loop", "clampForever"};
    static constexpr int count = 3;
};

enum class ClipProperty { LocalPosition, LocalRotation, LocalScale, Active };

struct ClipKey {
    float time = 0;  // seconds
    vec3 v{0.0f};    // position, scale, or x = 1/0 for active
    quat q{1, 0, 0, 0};
};

struct ClipCurve {
    std::string path;  // child path from the animated object, '/' separated; "" = the object
    ClipProperty property = ClipProperty::LocalPosition;
    bool smooth = false;
    std::vector<ClipKey> keys;  // rising time, at least one

    vec3 sampleVec(float seconds) const;
    quat sampleRotation(float seconds) const;
    bool sampleActive(float seconds) const;
};

struct ClipEvent {
    float time = 0;  // seconds
    std::string op;
    Arg arg;
};

class AnimationClip {
  public:
    static constexpr const char* assetKind = "animclip";

    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // rising time

    // Reads the JSON form above; failures name ctx's file and the JSON pointer.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, ReadContext& ctx);
};

// The "animclip" loader: names come from AssetLibrary::put or content/anims/<name>.json; objects are
// inline clips.
std::shared_ptr<void> loadAnimationClip(const Json& spec, ReadContext& ctx);

}  // namespace ws
