// The menu's best-shots panel: the ten longest clean kills from the save store, one line each
// (children Row0 to Row9 with a Text), refreshed every time the panel opens. The child Empty shows
// while the list is empty.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class BestShotsPanel : public Component {
  public:
    static void reflect(TypeBuilder<BestShotsPanel>& t);
    void onActivate() override;
};

}  // namespace ws
