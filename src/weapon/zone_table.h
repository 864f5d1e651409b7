// The five zone tags of an animal's hit colliders and what the aiming ray and the strike handler
// show and pay for each.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace ws {

struct ZoneInfo {
    const char* tag;
    const char* aimText;    // named under the crosshair
    int hudChild;           // zone label child of the HUD's hitText
    const char* scoreText;  // shown by the HUD
    int coins;
};

// Paid for every kill, besides the zones of its shots.
inline constexpr int kKillCoins = 200;

// In the order the strike handler tests them.
inline constexpr ZoneInfo kZones[] = {
    {"Head", "HEAD", 1, "$100", 100},   {"Brain", "BRAIN", 2, "$200", 200},
    {"Heart", "HEART", 3, "$150", 150}, {"Lungs", "LUNGS", 4, "$150", 150},
    {"Body", "BODY", 0, "$50", 50},
};

inline const ZoneInfo* zoneByTag(const std::string& tag) {
    for (const ZoneInfo& z : kZones)
        if (tag == z.tag) return &z;
    return nullptr;
}

// The tag of the last entry of an all-hits cast: the first collider the ray leaves, so the
// innermost zone of the first animal it meets, not the ground behind; "" when it crosses nothing.
std::string lastHitTag(const vec3& from, const vec3& dir, float distance);

}  // namespace ws
