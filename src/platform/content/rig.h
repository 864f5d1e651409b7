// Plain skeletons and keyframe clips as the generators make them. The scene turns bones into child
// transforms (a bone's path names the object: "Root/Hips/Spine") and clips into the animation
// player's clips; nothing here depends on either.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ws {

struct Bone {
    std::string name;
    int parent = -1;   // index of the parent bone, -1 for the root; parents come first
    vec3 position{0};  // bind pose, local to the parent, metres
    quat rotation{1, 0, 0, 0};
    vec3 scale{1};
};

struct Skeleton {
    std::vector<Bone> bones;
    int find(const std::string& name) const;  // -1 when absent
    // "Root/Hips/Spine": the names from the root down to bone i.
    std::string path(int i) const;
    // Bind pose of bone i in model space; its inverse is the skinning bind matrix.
    mat4 bindWorld(int i) const;
};

// One animated property of one object: times in seconds from the clip start, ascending.
struct KeyTrack {
    enum class Property { Position, Rotation };
    std::string path;  // object path below the model root ("Root/Hips", "Bolt")
    Property property = Property::Rotation;
    std::vector<float> times;
    std::vector<vec4> values;  // position: xyz; rotation: quaternion as (x, y, z, w)
};

struct Clip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<KeyTrack> tracks;
};

// Builds a track by sampling f at `keys` evenly spaced times over [0, length] (both ends).
template <class F>
KeyTrack sampleTrack(std::string path, KeyTrack::Property property, float length, int keys, F f) {
    KeyTrack t{std::move(path), property, {}, {}};
    for (int k = 0; k < keys; ++k) {
        const float time = length * static_cast<float>(k) / static_cast<float>(keys - 1);
        t.times.push_back(time);
        t.values.push_back(f(time));
    }
    return t;
}

inline vec4 rotationKey(const quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline vec4 positionKey(const vec3& p) {
    return {p, 0};
}

}  // namespace ws
