/*
 * Moves the control settings between the save store and a plain struct. Both directions hold the
 * percentages to the same ranges, so an out-of-range stored number never reaches a caller.
 */
#include "state/ControlSettings.h"

#include <algorithm>

#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"

namespace ws {

namespace {

// A percent key: its default when absent, else the saved value kept within lo to hi.
int percent(const char* key, int normal, int lo, int hi) {
    // Absence is tested first because a missing integer reads 0, which the clamp would raise to
    // the low end: a missing size would give 60 instead of 100.
    PrefStore& p = prefs();
    return p.hasKey(key) ? std::clamp(p.getInt(key), lo, hi) : normal;
}

}  // namespace

ControlSettings ControlSettings::saved() {
    const ControlSettings d;
    ControlSettings s;
    s.leftHanded = prefs().getInt(SavedKeys::LeftHanded) == 1;
    s.size = percent(SavedKeys::ControlSize, d.size, 60, 150);
    s.opacity = percent(SavedKeys::ControlOpacity, d.opacity, 20, 100);
    s.sensitivity = percent(SavedKeys::LookSensitivity, d.sensitivity, 25, 300);
    // Read through percent so that an absent key gives 1, true; a plain read would give false.
    s.markShape = percent(SavedKeys::AimMarkShape, 1, 0, 1) == 1;
    return s;
}

void ControlSettings::save(const ControlSettings& s) {
    PrefStore& p = prefs();
    p.setInt(SavedKeys::LeftHanded, s.leftHanded ? 1 : 0);
    p.setInt(SavedKeys::ControlSize, std::clamp(s.size, 60, 150));
    p.setInt(SavedKeys::ControlOpacity, std::clamp(s.opacity, 20, 100));
    p.setInt(SavedKeys::LookSensitivity, std::clamp(s.sensitivity, 25, 300));
    p.setInt(SavedKeys::AimMarkShape, s.markShape ? 1 : 0);
}

}  // namespace ws
