// An animal's own health bar, fed from its behaviour component's health values.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"

namespace ws {

class Change_Health_Bar : public Component {
  public:
    static void reflect(TypeBuilder<Change_Health_Bar>& t);

    Ref<Image> Healthbar;  // its parent is the bar frame
    float currentHelth = 0;
    float TotalHealth = 0;

    void onBegin() override;
    // The behaviour component sends it whenever the animal's health changes.
    void ChangeHealthBar();

  private:
    void read();
};

}  // namespace ws
