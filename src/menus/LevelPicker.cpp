/*
 * Keeps one environment and one level number, and repaints the buttons and the summary line after
 * each pick. Play copies both numbers into the game-wide statics before it loads the gameplay
 * scene, and onBegin reads the same statics back. The pick methods clamp before they store,
 * because refresh uses the environment as an index into a table of three names.
 */
#include "menus/LevelPicker.h"

#include <algorithm>

#include "level/Game_Controller_GZ1.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_loader.h"
#include "state/GlobalScripts.h"

namespace ws {

namespace {
const char* const kEnvironmentNames[] = {"Forest", "Snow", "Desert"};
}

void LevelPicker::reflect(TypeBuilder<LevelPicker>& t) {
    t.field("environment", &LevelPicker::environment)
        .field("level", &LevelPicker::level)
        .field("environmentButtons", &LevelPicker::environmentButtons)
        .field("levelButtons", &LevelPicker::levelButtons)
        .field("summary", &LevelPicker::summary)
        .field("normalColour", &LevelPicker::normalColour)
        .field("selectedColour", &LevelPicker::selectedColour)
        .op("SelectEnvironment", &LevelPicker::SelectEnvironment)
        .op("SelectLevel", &LevelPicker::SelectLevel)
        .op("Play", &LevelPicker::Play);
}

void LevelPicker::onBegin() {
    // Coming back from a level, the picker shows what was played last.
    if (Game_Controller_GZ1::Snow) environment = 1;
    if (Game_Controller_GZ1::Desert) environment = 2;
    // The flags are tested in turn and the last match wins, so forest beats desert and desert
    // beats snow; with no flag set, the field keeps its value.
    if (Game_Controller_GZ1::Forest) environment = 0;
    level = std::clamp(static_cast<int>(GlobalScripts::CurrLevelIndex), 0, 29);
    refresh();
}

void LevelPicker::SelectEnvironment(int index) {
    environment = std::clamp(index, 0, 2);
    refresh();
}

void LevelPicker::SelectLevel(int index) {
    level = std::clamp(index, 0, 29);
    refresh();
}

void LevelPicker::Play() {
    GlobalScripts::CurrLevelIndex = level;
    // For 0, 1 or 2 exactly one flag ends up true: environment 1 gives false, true, false.
    Game_Controller_GZ1::Forest = environment == 0;
    Game_Controller_GZ1::Snow = environment == 1;
    Game_Controller_GZ1::Desert = environment == 2;
    // The level's dresser resumes the sound once the scene is up.
    AudioListener::setPaused(true);
    SceneLoader::get().load("Game_Play_B");
}

void LevelPicker::refresh() {
    auto paint = [this](std::vector<Ref<Image>>& images, int selected) {
        for (size_t k = 0; k < images.size(); ++k)
            if (images[k])
                images[k]->colour = static_cast<int>(k) == selected ? selectedColour : normalColour;
    };
    paint(environmentButtons, environment);
    paint(levelButtons, level);
    if (summary) {
        // The index is shown as stored, counting from 0: 14 reads as a hunt, 15 as a mission.
        summary->text = "Level " + std::to_string(level) + (level < 15 ? " hunt" : " mission") + "  ·  " +
                        kEnvironmentNames[environment];
    }
}

}  // namespace ws
