/*
 * Publishes the fields of the two effects by name and packs their current settings into an
 * EffectPass of the matching kind.
 */
#include "platform/render/image_effects.h"

#include "platform/core/registry.h"

namespace ws {

void ColourTintEffect::reflect(TypeBuilder<ColourTintEffect>& t) {
    t.field("colour", &ColourTintEffect::colour).field("intensity", &ColourTintEffect::intensity);
}

EffectPass ColourTintEffect::pass() const {
    EffectPass p;
    p.kind = EffectPass::Kind::Tint;
    p.colour = colour;
    // Limited on the way out, so an intensity set to 1.5 stays 1.5 in the component but is passed
    // on as 1.
    p.intensity = std::clamp(intensity, 0.0f, 1.0f);
    return p;
}

void FocusBlurEffect::reflect(TypeBuilder<FocusBlurEffect>& t) {
    t.field("focusDistance", &FocusBlurEffect::focusDistance).field("strength", &FocusBlurEffect::strength);
}

EffectPass FocusBlurEffect::pass() const {
    EffectPass p;
    p.kind = EffectPass::Kind::FocusBlur;
    p.focusDistance = focusDistance;
    p.strength = std::clamp(strength, 0.0f, 1.0f);
    return p;
}

}  // namespace ws
