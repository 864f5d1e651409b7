// The x-ray of the bullet camera's last metres: once the followed bullet is within Metres of an
// animal's hit zone, the animal turns translucent and the markers of its organs show, so the
// player sees where the bullet goes in. The animal looks itself again once the bullet has struck
// or gone (a killed one is swapped for its dead body anyway).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class Material;
class RenderComponent;

class XRayView : public Component {
  public:
    static void reflect(TypeBuilder<XRayView>& t);

    float Metres = 15.0f;            // how far ahead of the bullet the animal shows through
    std::shared_ptr<Material> Skin;  // the translucent look of the animal's body
    bool Showing = false;            // an animal is shown through now

    void onLateFrame() override;
    void onDeactivate() override;

  private:
    void show(SceneObject& animal);
    void restore();
    struct Saved {
        Ref<RenderComponent> renderer;
        std::vector<std::shared_ptr<Material>> materials;
    };
    Ref<SceneObject> animal_;
    std::vector<Saved> saved_;
    std::vector<Ref<SceneObject>> markers_;  // organ markers this view turned on
};

}  // namespace ws
