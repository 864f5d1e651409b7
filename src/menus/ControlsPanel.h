// The controls part of the settings: the left-handed layout, control size and opacity, look
// sensitivity and the aiming mark's shape. Every change is saved at once; the gameplay screen lays
// its controls out from the saved values on its next frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class Slider;
class Text;

class ControlsPanel : public Component {
  public:
    static void reflect(TypeBuilder<ControlsPanel>& t);

    Ref<Slider> SizeSlider;                               // percent, 60 to 150
    Ref<Slider> OpacitySlider;                            // percent, 20 to 100
    Ref<Slider> SensitivitySlider;                        // percent, 25 to 300
    Ref<Text> HandText;                                   // "RIGHT-HANDED" or "LEFT-HANDED"
    Ref<Text> MarkText;                                   // "MARK: SHAPE AND COLOUR" or "MARK: COLOUR ONLY"
    Ref<Text> SizeValue, OpacityValue, SensitivityValue;  // the sliders' percents

    void onActivate() override;

    void HandFun();       // swaps the layout's hand
    void MarkShapeFun();  // turns the mark's shape change on or off
    void SlidersFun();    // saves the three sliders

  private:
    void show();
};

}  // namespace ws
