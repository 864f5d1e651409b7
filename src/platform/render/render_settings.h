// Scene-wide look: fog, ambient light and the sky, and the directional light.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ws {

template <class T>
class TypeBuilder;
class Material;

struct RenderSettings {
    bool fog = false;
    Colour fogColour{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // exponential squared: visibility exp(-(density x metres)^2)
    Colour ambientLight{0.35f, 0.35f, 0.38f, 1};
    std::shared_ptr<Material> skybox;  // null: cameras clear to their background colour

    // The running scene's settings (each scene starts from the defaults, or from its
    // RenderSettings component); a program-wide fallback when no scene renders.
    static RenderSettings& current();
};

// Sets the scene's RenderSettings from a scene file when it is created.
class SceneRenderSettings : public Component, public RenderSettings {
  public:
    static void reflect(TypeBuilder<SceneRenderSettings>& t);
    void onCreate() override;
};

// A directional light shining along its object's forward axis. The first active one lights the
// scene; without one a soft light from above is used.
class Light : public Component {
  public:
    Colour colour = colours::white;
    float intensity = 1.0f;

    static void reflect(TypeBuilder<Light>& t);
    void onActivate() override;
    void onDeactivate() override;

  private:
    friend class Renderer;
    int rosterIndex_ = -1;
};

}  // namespace ws
