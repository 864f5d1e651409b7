// The rifle shop's game-wide selection. The shop screen itself arrives with the menu scene; the
// class-wide values exist from the start, since the gameplay screen reads the chosen rifle.
#pragma once

#include <cstdint>

namespace ws {

class Registry;

class Guns_Selection_GZ1 {
  public:
    static int32_t g_no;      // index of the selected rifle, 0 to 9
    static bool isnextClick;  // reserved

    static void registerType(Registry& r);
};

}  // namespace ws
