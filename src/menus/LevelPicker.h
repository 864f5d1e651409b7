// A plain level picker for the menu scene: an environment, a level from 0 to 29 and Play. It
// writes the same game-wide choices as the real level lists and opens the level the same way.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ws {

class LevelPicker : public Component {
  public:
    static void reflect(TypeBuilder<LevelPicker>& t);

    int environment = 0;                         // 0 forest, 1 snow, 2 desert
    int level = 0;                               // 0 to 29
    std::vector<Ref<Image>> environmentButtons;  // one per environment, in that order
    std::vector<Ref<Image>> levelButtons;        // one per level index
    Ref<Text> summary;                           // "Level 4 hunt · Forest"
    Colour normalColour = Colour(0.16f, 0.2f, 0.24f, 0.9f);
    Colour selectedColour = Colour(0.95f, 0.7f, 0.24f, 1.0f);

    void onBegin() override;

    void SelectEnvironment(int index);
    void SelectLevel(int index);
    // Writes the choices and loads "Game_Play_B", as starting a level from a level list does.
    void Play();

  private:
    void refresh();
};

}  // namespace ws
