// The game's identifier for the advertising service, kept where the service looks for it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class GameId : public Component {
  public:
    static void reflect(TypeBuilder<GameId>& t);

    std::string gameid;

    void onCreate() override;
};

}  // namespace ws
