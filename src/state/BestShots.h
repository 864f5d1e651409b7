// What one scoring shot was, as the shot report card tells it, and the list of the ten longest
// clean kills kept in the save store under "BestShots".
#pragma once

#include <string>
#include <vector>

namespace ws {

struct ShotRecord {
    float distance = 0;    // metres from the muzzle to the strike
    std::string zone;      // "Head" or "Body": the part of the animal struck
    std::string organ;     // "Brain", "Heart", "Lungs", or "" when no organ was reached
    std::string rifle;     // the rifle's name
    float zoom = 1;        // scope magnification at the moment of the shot (1 without the scope)
    float drop = 0;        // metres the strike lay below the line of aim
    float flightTime = 0;  // seconds of game time from the muzzle to the strike
    int coins = 0;         // coins the shot paid, the kill's reward included once it killed
    std::string animal;    // the struck animal's name
};

namespace BestShots {

inline constexpr size_t kKept = 10;

// The kept list, longest first. A saved value that cannot be read is reported, copied to
// "BestShotsUnreadable" so nothing is lost, and read as an empty list.
std::vector<ShotRecord> load();
// Puts `shot` in its place by distance and keeps the ten longest; saved at once.
void add(const ShotRecord& shot);

}  // namespace BestShots

}  // namespace ws
