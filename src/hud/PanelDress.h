// The dressing of a result panel: at the panel's first showing, its advert slot and the objects
// listed with it come on. successPanelDress and failPanelDress are this dressing, one for each
// result panel.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class PanelDress : public Component {
  public:
    template <class T>
    static void reflectDress(TypeBuilder<T>& t) {
        t.field("ADS", &T::ADS).field("ItemstoDisable", &T::ItemstoDisable);
    }

    Ref<SceneObject> ADS;
    std::vector<Ref<SceneObject>> ItemstoDisable;  // switched on, whatever the name says

    void onBegin() override;
};

}  // namespace ws
