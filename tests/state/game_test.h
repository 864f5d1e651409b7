// What the game's controller tests share: every type registered once, the game-wide values back
// at their program-start values, and a content folder of the test's own (build list, scenes,
// templates) so scene loads and template copies read files the test wrote.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "animals/DamageManager.h"
#include "game_types.h"
#include "level/Game_Controller_GZ1.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/register_types.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/host/platform_setup.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_loader.h"
#include "state/GlobalScripts.h"
#include "support/content_folder.h"
#include "weapon/bulletRayHit.h"

namespace ws::test {

inline void registerAllTypes() {
    static const bool done = [] {
        registerPlatformTypes(Registry::global());
        registerGameTypes(Registry::global());
        return true;
    }();
    (void)done;
}

// Class-wide values as a fresh run of the program has them.
inline void resetGameState() {
    Registry::global().resetClassWideValues();
}

// Installs the scene loader, the audio output (silent without a device) and the renderer's asset
// loaders and systems (no device: nothing is drawn, but materials, textures and the scene's fog
// and sky are real).
inline void installForGame(Engine& e) {
    installScene(e);
    installAudio(e, /*mute=*/true);
    installRender(e);
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerAllTypes();
        resetGameState();
        content_ = std::make_unique<ContentFolder>();
        write("build.json", R"({"scenes": [{"name": "Game_Play_B", "file": "scenes/gameplay.json"},
                                           {"name": "MainMenu_B", "file": "scenes/menu.json"},
                                           {"name": "MainMenu", "file": "scenes/menu.json"}]})");
        write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    }
    void TearDown() override {
        resetGameState();
        content_.reset();
    }
    void write(const std::string& rel, const std::string& text) { content_->write(rel, text); }
    // A template "name" holding one object named `objectName`, with `body` spliced into its node.
    void writeTemplate(const std::string& name, const std::string& objectName, const std::string& body = "") {
        write("templates/" + name + ".json",
              R"({"object": {"name": ")" + objectName + "\"" + (body.empty() ? "" : ", " + body) + "}}");
    }

    std::unique_ptr<ContentFolder> content_;
};

}  // namespace ws::test
