// The base of widgets the player presses: an interactable flag and the tint of a target graphic
// that shows whether the widget is pressed or disabled.
#pragma once

#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace ws {

class Selectable : public Component, public PointerHandler {
  public:
    static void reflect(TypeBuilder<Selectable>& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // default: the graphic on the same object
    Colour normalColour = colours::white;
    Colour pressedColour{0.78f, 0.78f, 0.78f, 1.0f};
    Colour disabledColour{0.78f, 0.78f, 0.78f, 0.5f};

    // Held by at least one finger (and interactable).
    bool pressed() const { return interactable && !fingers_.empty(); }

    void onCreate() override;
    void onLateFrame() override;
    void onDeactivate() override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

  protected:
    Selectable() = default;
    std::unordered_set<int> fingers_;  // fingers holding the widget down
};

}  // namespace ws
