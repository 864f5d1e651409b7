// The desert level list ("Unlocked2").
#pragma once

#include "menus/LevelList.h"

namespace ws {

class LevelSelection2_B2 : public LevelList {
  public:
    static void reflect(TypeBuilder<LevelSelection2_B2>& t);

    static std::string AnimalName;  // the selected level's animal; nothing reads it

    Ref<SceneObject> firstscrollbar;

    LevelSelection2_B2();
    void LevelSelected();
    void Environmen_Sel(bool forest);

  protected:
    void startExtra() override;
};

}  // namespace ws
