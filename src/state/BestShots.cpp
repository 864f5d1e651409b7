/*
 * Keeps the longest shots as a JSON array in one preference string, sorted by falling distance and
 * cut to a fixed number. Adding a shot loads the whole list, inserts the new record and writes
 * everything back. If the saved text cannot be read, it is set aside under a second key and the
 * list starts again empty.
 */
#include "state/BestShots.h"

#include <algorithm>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"

namespace ws::BestShots {

namespace {

Json toJson(const ShotRecord& s) {
    return {{"distance", s.distance},     {"zone", s.zone},   {"organ", s.organ},
            {"rifle", s.rifle},           {"zoom", s.zoom},   {"drop", s.drop},
            {"flightTime", s.flightTime}, {"coins", s.coins}, {"animal", s.animal}};
}

// A missing field or a wrong type throws, so a single bad record makes the whole list count as
// unreadable.
ShotRecord fromJson(const Json& j) {
    ShotRecord s;
    s.distance = j.at("distance").get<float>();
    s.zone = j.at("zone").get<std::string>();
    s.organ = j.at("organ").get<std::string>();
    s.rifle = j.at("rifle").get<std::string>();
    s.zoom = j.at("zoom").get<float>();
    s.drop = j.at("drop").get<float>();
    s.flightTime = j.at("flightTime").get<float>();
    s.coins = j.at("coins").get<int>();
    s.animal = j.at("animal").get<std::string>();
    return s;
}

}  // namespace

std::vector<ShotRecord> load() {
    const std::string text = prefs().getString(SavedKeys::BestShots);
    if (text.empty()) return {};
    std::vector<ShotRecord> list;
    try {
        const Json j = Json::parse(text);
        if (!j.is_array()) throw std::runtime_error("not a list");
        for (const Json& e : j) list.push_back(fromJson(e));
    } catch (const std::exception& e) {
        logWarning("prefs", "the saved value of \"%s\" cannot be read (%s); it is kept under \"%s\"",
                   SavedKeys::BestShots, e.what(), SavedKeys::BestShotsUnreadable);
        // The copy is made before the main key is emptied, and later loads then return early on
        // the empty string instead of warning again.
        prefs().setString(SavedKeys::BestShotsUnreadable, text);
        prefs().setString(SavedKeys::BestShots, "");
        return {};
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const ShotRecord& a, const ShotRecord& b) { return a.distance > b.distance; });
    if (list.size() > kKept) list.resize(kKept);
    return list;
}

void add(const ShotRecord& shot) {
    std::vector<ShotRecord> list = load();
    // Finds the first strictly shorter shot, so a tie goes after the older record: adding 200 to
    // 300, 200, 150 puts it third. A shot shorter than all goes last, and the resize drops it if
    // the list was already full.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const ShotRecord& s) { return s.distance < shot.distance; });
    list.insert(at, shot);
    if (list.size() > kKept) list.resize(kKept);
    Json j = Json::array();
    for (const ShotRecord& s : list) j.push_back(toJson(s));
    prefs().setString(SavedKeys::BestShots, j.dump());
}

}  // namespace ws::BestShots
