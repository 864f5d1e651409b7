/*
 * Connects scene components to the scene's Renderer, which holds the live settings and the list of
 * lights. Without a Renderer the components do nothing, and current() hands out a shared fallback
 * instead.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace ws {

RenderSettings& RenderSettings::current() {
    if (Engine::exists() && Engine::current().hasScene())
        if (auto* r = Engine::current().scene().system<Renderer>()) return r->settings();
    static RenderSettings fallback;
    return fallback;
}

void SceneRenderSettings::reflect(TypeBuilder<SceneRenderSettings>& t) {
    t.field("fog", &RenderSettings::fog)
        .field("fogColour", &RenderSettings::fogColour)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("ambientLight", &RenderSettings::ambientLight)
        .field("skybox", &RenderSettings::skybox);
}

void SceneRenderSettings::onCreate() {
    // The cast picks out the RenderSettings part, so the whole set is replaced, including fields
    // the scene file left at their defaults. It is a copy: later edits to this component do not
    // reach the renderer.
    if (auto* r = scene().system<Renderer>()) r->settings() = static_cast<const RenderSettings&>(*this);
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("colour", &Light::colour).field("intensity", &Light::intensity);
}
void Light::onActivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, true);
}
void Light::onDeactivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, false);
}

}  // namespace ws
