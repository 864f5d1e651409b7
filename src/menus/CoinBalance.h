// The coin balance on a menu screen: "$ " and the saved "Coins", in the first Text below it,
// each time the screen opens.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class CoinBalance : public Component {
  public:
    static void reflect(TypeBuilder<CoinBalance>&) {}
    void onActivate() override;
};

}  // namespace ws
