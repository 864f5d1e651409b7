/*
 * Adds the HUD component types to the registry, each under a string equal to its class name. A new
 * component needs both its header included above and a line in the function below.
 */
#include "hud/register_types.h"

#include "hud/AutoType.h"
#include "hud/ControlLayout.h"
#include "hud/FramePace.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "hud/LiveScene.h"
#include "hud/ShotReport.h"
#include "hud/ShowThenHide.h"
#include "hud/TypingText.h"
#include "hud/failPanelDress.h"
#include "hud/fillerimg.h"
#include "hud/fillimage.h"
#include "hud/nativeFollow.h"
#include "hud/successPanelDress.h"
#include "platform/core/registry.h"

namespace ws {

void registerHudTypes(Registry& r) {
    r.add<GamePlay_UI_Handler_B>("GamePlay_UI_Handler_B");
    r.add<TypingText>("TypingText");
    r.add<fillimage>("fillimage");
    r.add<fillerimg>("fillerimg");
    r.add<ShowThenHide>("ShowThenHide");
    r.add<ShotReport>("ShotReport");
    r.add<ControlLayout>("ControlLayout");
    r.add<FramePace>("FramePace");
    r.add<AutoType>("AutoType");
    r.add<LiveScene>("LiveScene");
    r.add<nativeFollow>("nativeFollow");
    // The two panel dresses are registered as separate types; their shared base PanelDress has no
    // entry of its own.
    r.add<successPanelDress>("successPanelDress");
    r.add<failPanelDress>("failPanelDress");
}

}  // namespace ws
