// Every key the game keeps in the save store. Keys are case-sensitive and never deleted; an absent
// integer reads 0 and an absent string "".
#pragma once

#include <climits>

#include "platform/store/pref_store.h"

namespace ws::SavedKeys {

inline constexpr const char* Coins = "Coins";  // the coin balance
// Owned flags of rifles 1 to 9 (1 = owned); rifle 0 is always owned and has no key.
inline constexpr const char* Gun1 = "Gun1";
inline constexpr const char* Gun2 = "Gun2";
inline constexpr const char* Gun3 = "Gun3";
inline constexpr const char* Gun4 = "Gun4";
inline constexpr const char* Gun5 = "Gun5";
inline constexpr const char* Gun6 = "Gun6";
inline constexpr const char* Gun7 = "Gun7";
inline constexpr const char* Gun8 = "Gun8";
inline constexpr const char* Gun9 = "Gun9";
// Highest unlocked entry of each environment's level list.
inline constexpr const char* Unlocked = "Unlocked";    // forest
inline constexpr const char* Unlocked1 = "Unlocked1";  // snow
inline constexpr const char* Unlocked2 = "Unlocked2";  // desert
inline constexpr const char* Tutorial = "Tutorial";    // 1 = shown to the end
inline constexpr const char* Selection = "Selection";  // player body
inline constexpr const char* GameId = "GameId";        // string: the advertising service's id
inline constexpr const char* Pressed = "Pressed";
inline constexpr const char* CurrentMission = "CurrentMission";
inline constexpr const char* Reward = "Reward";
inline constexpr const char* ModeOpen = "ModeOpen";  // kept within 1 to 3

// Keys of our own, beside the ones above.
// String: the ten longest clean kills as a JSON list, longest first (state/BestShots.h).
inline constexpr const char* BestShots = "BestShots";
// String: a "BestShots" value that could not be read, kept as it was found.
inline constexpr const char* BestShotsUnreadable = "BestShotsUnreadable";
// The on-screen controls (state/ControlSettings.h); absent keys read as the defaults there.
inline constexpr const char* LeftHanded = "LeftHanded";            // 1 = fire and scope on the left
inline constexpr const char* ControlSize = "ControlSize";          // percent of the normal size
inline constexpr const char* ControlOpacity = "ControlOpacity";    // percent of full opacity
inline constexpr const char* LookSensitivity = "LookSensitivity";  // percent of the normal speed
inline constexpr const char* AimMarkShape = "AimMarkShape";        // 1 = the mark changes shape too

// "Gun1".."Gun9" by rifle index; nullptr for rifle 0, which has no key.
inline const char* gunKey(int index) {
    static constexpr const char* keys[] = {nullptr, Gun1, Gun2, Gun3, Gun4, Gun5, Gun6, Gun7, Gun8, Gun9};
    return index >= 1 && index <= 9 ? keys[index] : nullptr;
}

// Adds `amount` (negative to spend) to "Coins": a read followed by a write. The balance stops at
// the ends of the integer range instead of wrapping round.
inline void addCoins(int amount) {
    const long long sum = static_cast<long long>(prefs().getInt(Coins)) + amount;
    prefs().setInt(Coins, static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum));
}

}  // namespace ws::SavedKeys
