#include "hud/register_types.h"

#include "hud/GamePlay_UI_Handler_B.h"
#include "hud/TypingText.h"
#include "platform/core/registry.h"

namespace ws {

void registerHudTypes(Registry& r) {
    r.add<GamePlay_UI_Handler_B>("GamePlay_UI_Handler_B");
    r.add<TypingText>("TypingText");
}

}  // namespace ws
