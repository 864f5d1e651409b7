// The snow level list ("Unlocked1"), which also holds the environment chooser the three cards
// call: it picks the environment flags and opens that environment's list panel.
#pragma once

#include "menus/LevelList.h"

namespace ws {

class LevelSelection1_B1 : public LevelList {
  public:
    static void reflect(TypeBuilder<LevelSelection1_B1>& t);

    static std::string AnimalName;  // the selected level's animal; nothing reads it

    std::vector<Ref<SceneObject>> borders;  // card highlights: 0 forest, 1 snow, 2 desert
    Ref<SceneObject> Mission1Levels;        // the forest list panel
    Ref<SceneObject> Mission2Levels;        // snow
    Ref<SceneObject> Mission3Levels;        // desert
    Ref<SceneObject> Modescrollview;        // the cards
    // Reserved.
    Ref<SceneObject> LevelsSelectionPanel;
    std::vector<Ref<SceneObject>> lookAtArray;
    Ref<SceneObject> MainCamera;
    int32_t unlocklevel = 0;

    LevelSelection1_B1();
    void Environmen_SelForest();
    void Environmen_SelSnow();
    void Desert_Selection();
    void OnBackButton();
    void MissionsSliderOff();
    void AllBordersoff();
    void LevelSelected();

  protected:
    void startExtra() override;

  private:
    enum Env { Forest = 0, Snow = 1, Desert = 2 };
    void choose(Env env);
};

}  // namespace ws
