/*
 * Treats the saved ControlSettings as the single source and keeps no copy of its own. Each handler
 * loads the settings, changes its part, saves the whole and calls show, which reads them back and
 * refreshes the sliders and labels. So the panel displays what was saved, not what a control was
 * last set to.
 */
#include "menus/ControlsPanel.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "state/ControlSettings.h"

namespace ws {

void ControlsPanel::reflect(TypeBuilder<ControlsPanel>& t) {
    t.field("SizeSlider", &ControlsPanel::SizeSlider)
        .field("OpacitySlider", &ControlsPanel::OpacitySlider)
        .field("SensitivitySlider", &ControlsPanel::SensitivitySlider)
        .field("HandText", &ControlsPanel::HandText)
        .field("MarkText", &ControlsPanel::MarkText)
        .field("SizeValue", &ControlsPanel::SizeValue)
        .field("OpacityValue", &ControlsPanel::OpacityValue)
        .field("SensitivityValue", &ControlsPanel::SensitivityValue)
        .op("HandFun", &ControlsPanel::HandFun)
        .op("MarkShapeFun", &ControlsPanel::MarkShapeFun)
        .op("SlidersFun", &ControlsPanel::SlidersFun);
}

void ControlsPanel::onActivate() {
    show();
}

void ControlsPanel::show() {
    const ControlSettings s = ControlSettings::saved();
    // Set without notifying, so that refreshing a slider does not count as the player moving it
    // and start another save.
    if (SizeSlider) SizeSlider->setValueWithoutNotify(float(s.size));
    if (OpacitySlider) OpacitySlider->setValueWithoutNotify(float(s.opacity));
    if (SensitivitySlider) SensitivitySlider->setValueWithoutNotify(float(s.sensitivity));
    if (HandText) HandText->text = s.leftHanded ? "LEFT-HANDED" : "RIGHT-HANDED";
    if (MarkText) MarkText->text = s.markShape ? "MARK: SHAPE AND COLOUR" : "MARK: COLOUR ONLY";
    auto percent = [](const Ref<Text>& t, int v) {
        if (t) t->text = std::to_string(v) + "%";
    };
    percent(SizeValue, s.size);
    percent(OpacityValue, s.opacity);
    percent(SensitivityValue, s.sensitivity);
}

void ControlsPanel::HandFun() {
    ControlSettings s = ControlSettings::saved();
    s.leftHanded = !s.leftHanded;
    ControlSettings::save(s);
    show();
}

void ControlsPanel::MarkShapeFun() {
    ControlSettings s = ControlSettings::saved();
    s.markShape = !s.markShape;
    ControlSettings::save(s);
    show();
}

void ControlsPanel::SlidersFun() {
    // Loaded first so that the hand and mark choices, which the sliders don't carry, survive the
    // save; a missing slider likewise leaves its value as stored.
    ControlSettings s = ControlSettings::saved();
    // Settings are whole percents: 87.6 is stored as 88.
    if (SizeSlider) s.size = int(std::lround(SizeSlider->value()));
    if (OpacitySlider) s.opacity = int(std::lround(OpacitySlider->value()));
    if (SensitivitySlider) s.sensitivity = int(std::lround(SensitivitySlider->value()));
    ControlSettings::save(s);
    show();
}

}  // namespace ws
