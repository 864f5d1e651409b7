// What each level index means to the rules: hunt levels 0 to 14, mission levels 15 to 29, and
// the two positions that are won only through an organ. A mission's position is its index minus
// 15, so missions 28 and 29 carry the zone rules of hunt levels 13 and 14.
#pragma once

namespace ws::levels {

inline constexpr int kFirstMission = 15;   // levels from here on are missions
inline constexpr int kHuntLevels = 15;     // hunt levels 0 to 14
inline constexpr int kMissionLevels = 15;  // mission levels 15 to 29
inline constexpr int kLastLevel = 29;      // Next after this one leads back to the menu
inline constexpr int kBrainPosition = 13;  // won only with a pure brain shot
inline constexpr int kHeartPosition = 14;  // won only with a heart shot

inline constexpr bool isMission(int level) {
    return level >= kFirstMission;
}
inline constexpr bool isLevel(int level) {
    return level >= 0 && level <= kLastLevel;
}
// Hunt levels 13 and 14 offer the timed infrared view and dress their animals for it.
inline constexpr bool isInfraredLevel(int level) {
    return level == kBrainPosition || level == kHeartPosition;
}
// The level's place within its own kind: the index for hunts, index − 15 for missions.
inline constexpr int position(int level) {
    return isMission(level) ? level - kFirstMission : level;
}
// The zone tag a level must be won with, or nullptr when any kill counts.
inline constexpr const char* requiredZone(int level) {
    const int p = position(level);
    return p == kBrainPosition ? "Brain" : p == kHeartPosition ? "Heart" : nullptr;
}

}  // namespace ws::levels
