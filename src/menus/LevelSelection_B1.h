// The forest level list ("Unlocked").
#pragma once

#include "menus/LevelList.h"

namespace ws {

class LevelSelection_B1 : public LevelList {
  public:
    static void reflect(TypeBuilder<LevelSelection_B1>& t);

    static std::string AnimalName;  // the selected level's animal; nothing reads it

    Ref<SceneObject> firstscrollbar;

    LevelSelection_B1();
    void LevelSelected();
    void Environmen_Sel(bool forest);

  protected:
    void startExtra() override;
};

}  // namespace ws
