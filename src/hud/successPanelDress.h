// The success panel's dressing.
#pragma once

#include "hud/PanelDress.h"

namespace ws {

class successPanelDress : public PanelDress {
  public:
    static void reflect(TypeBuilder<successPanelDress>& t) { reflectDress(t); }
};

}  // namespace ws
