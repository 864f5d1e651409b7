// What the three level lists share: one panel of level entries, unlocked from one progress key,
// the objective line of the selected level and the way on to the rifle shop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace ws {

class LevelList : public Component {
  public:
    // Each entry has a Button; child 1 is the lock mark, child 2 the open mark.
    std::vector<Ref<SceneObject>> Levels;
    std::vector<Ref<SceneObject>> LevelSelectors;  // one highlight per entry
    Ref<Button> Start_button;                      // shown only for a playable selection
    Ref<Text> Obj_text;
    Ref<SceneObject> BackMain;
    Ref<SceneObject> GunSelectionPanel;  // the rifle shop
    Ref<SceneObject> GunsModels;
    int32_t UnlockedLevels = 0;  // the progress value read when the list opened

    void onActivate() override;
    void onDeactivate() override;

    void Start_();
    void SelectLevel(int index);
    void SelectLevelAnimal(std::string name);
    void Select_Env();
    void Start_Game();
    void Backtomain();
    void backtoLevel();

    // The objective line of a level index; nullptr from 15 on, where the line is left as it is.
    static const char* objectiveLine(int index);

  protected:
    LevelList(const char* progressKey, std::string* animalName)
        : progressKey_(progressKey), animalName_(animalName) {}
    // The fields and operations every list has, with its own name for the progress value.
    template <class T>
    static void reflectList(TypeBuilder<T>& t, const char* unlockedName);
    // What a list does first on opening, before the common steps.
    virtual void startExtra() {}

  private:
    const char* progressKey_;
    std::string* animalName_;
};

template <class T>
void LevelList::reflectList(TypeBuilder<T>& t, const char* unlockedName) {
    t.field("Levels", &LevelList::Levels)
        .field("LevelSelectors", &LevelList::LevelSelectors)
        .field("Start_button", &LevelList::Start_button)
        .field("Obj_text", &LevelList::Obj_text)
        .field("BackMain", &LevelList::BackMain)
        .field("GunSelectionPanel", &LevelList::GunSelectionPanel)
        .field("GunsModels", &LevelList::GunsModels)
        .field(unlockedName, &LevelList::UnlockedLevels)
        .op("Start_", &LevelList::Start_)
        .op("SelectLevel", &LevelList::SelectLevel)
        .op("SelectLevelAnimal", &LevelList::SelectLevelAnimal)
        .op("Select_Env", &LevelList::Select_Env)
        .op("Start_Game", &LevelList::Start_Game)
        .op("Backtomain", &LevelList::Backtomain)
        .op("backtoLevel", &LevelList::backtoLevel);
}

}  // namespace ws
