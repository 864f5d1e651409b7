// Full-screen effects on a camera: components on the camera's object, applied in component order
// while enabled. The infrared view turns the tint on; the bullet camera turns the blur on.
#pragma once

#include "platform/core/component.h"
#include "platform/render/render_device.h"

namespace ws {

template <class T>
class TypeBuilder;

class ImageEffect : public Component {
  public:
    virtual EffectPass pass() const = 0;
};

// The picture's brightness in `colour`, mixed in by `intensity` (0 none, 1 full).
class ColourTintEffect : public ImageEffect {
  public:
    Colour colour{1.0f, 0.45f, 0.1f, 1};
    float intensity = 1.0f;
    static void reflect(TypeBuilder<ColourTintEffect>& t);
    EffectPass pass() const override;
};

// Blurs what lies away from `focusDistance`, more with `strength` (0 sharp, 1 widest).
class FocusBlurEffect : public ImageEffect {
  public:
    float focusDistance = 10.0f;  // metres
    float strength = 0.5f;
    static void reflect(TypeBuilder<FocusBlurEffect>& t);
    EffectPass pass() const override;
};

}  // namespace ws
