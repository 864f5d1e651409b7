// A live scene with the platform's loaders and the content generators installed, for checks on
// instantiated templates (no window: the renderer has no device and draws nothing).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/content/register_types.h"
#include "platform/nav/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"
#include "platform/ui/register_types.h"
#include "support/test_scene.h"

namespace ws::test {

// Puts the component types of these modules into the process-wide registry, once however many
// tests ask for it.
inline void registerContentTestTypes() {
    static const bool done = [] {
        Registry& r = Registry::global();
        registerPhysicsTypes(r);
        registerAnimTypes(r);
        registerAudioTypes(r);
        registerRenderTypes(r);
        registerUiTypes(r);
        registerNavTypes(r);
        registerContentTypes(r);
        return true;
    }();
    (void)done;
}

class ContentScene : public ::testing::Test {
  protected:
    // Registration comes first because templates name component types by text. The install calls
    // work on one engine, so they are repeated for each test's new scene.
    void SetUp() override {
        registerContentTestTypes();
        scene_ = std::make_unique<TestScene>(R"({"objects": []})", [](Engine& e) {
            installScene(e);
            installPhysics(e);
            installAnim(e);
            installAudio(e, true);
            installRender(e);
            installContent(e);
        });
    }
    // Instantiates a fresh object from the named template. No scene is passed in, so this relies
    // on the one SetUp made still being alive.
    SceneObject& copy(const std::string& name) { return instantiate(*loadTemplate(name)); }
    TestScene& scene() { return *scene_; }

    std::unique_ptr<TestScene> scene_;
};

}  // namespace ws::test
