// The failure panel's dressing.
#pragma once

#include "hud/PanelDress.h"

namespace ws {

class failPanelDress : public PanelDress {
  public:
    static void reflect(TypeBuilder<failPanelDress>& t) { reflectDress(t); }
};

}  // namespace ws
