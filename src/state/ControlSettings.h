// How the player wants the on-screen controls: the left-handed layout, their size and opacity,
// the look sensitivity and whether the aiming mark changes shape as well as colour on a zone.
// Kept in the save store; every screen reads them each frame, so a change applies at once.
#pragma once

namespace ws {

struct ControlSettings {
    bool leftHanded = false;  // fire, scope and zoom on the left, the stick on the right
    int size = 100;           // percent of each control's normal size, 60 to 150
    int opacity = 100;        // percent of each control's normal opacity, 20 to 100
    int sensitivity = 100;    // percent of the rifle's look speed, 25 to 300
    bool markShape = true;    // the aiming mark takes another shape on a zone

    bool operator==(const ControlSettings&) const = default;

    // The saved settings, each kept within its range; absent keys read as the defaults above.
    static ControlSettings saved();
    // Saves `s`, each value brought within its range first.
    static void save(const ControlSettings& s);
};

}  // namespace ws
